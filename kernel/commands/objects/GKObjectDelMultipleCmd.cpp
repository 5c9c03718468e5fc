#include "kernel/commands/objects/GKObjectDelMultipleCmd.h"

#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/core/GKGuiWidget.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKTask.h"

namespace {
// Progress of a long deletion; its window shows only after 250 ms. The system keeps the ended task.
GKTask* startTask(GKModel* model, const QString& name, int steps)
{
    GKTask* task = GKSystem::getSystem().createTask(model, model ? GKGuiWidget(model->getGui()) : nullptr);
    if (!task)
        return task;
    task->setName(name);
    task->setTotalSteps(steps);
    task->setStepsUpdate(0);
    task->setCancelable(false);
    task->start(nullptr, 250);
    return task;
}
} // namespace

GKObjectDelMultipleCmd::GKObjectDelMultipleCmd()
{
    setName(tr("Delete Selection"));
}

GKObjectDelMultipleCmd::~GKObjectDelMultipleCmd()
{
    qDeleteAll(commands);
}

bool GKObjectDelMultipleCmd::contains(GKObject* object) const
{
    if (!object)
        return false;
    for (const GKObjectDelCmd* held : commands) {
        if (held->getObject() == object)
            return true;
    }
    return false;
}

void GKObjectDelMultipleCmd::add(GKObjectDelCmd* command)
{
    if (!command || contains(command->getObject()))
        return;
    commands.append(command);
    if (!command->isUndoable())
        setUndoable(false);
}

void GKObjectDelMultipleCmd::doit()
{
    GKTask* task = startTask(getModel(), tr("Deleting Selection"), commands.size());
    for (int i = 0; i < commands.size(); ++i) {
        commands.at(i)->doit();
        if (task)
            task->stepTask(i, -1.0);
    }
    if (task)
        task->end(GKTask::eKeep);
}

void GKObjectDelMultipleCmd::undoit()
{
    GKTask* task = startTask(getModel(), tr("Undoing Delete"), commands.size());
    for (int i = commands.size() - 1, step = 0; i >= 0; --i, ++step) {
        commands.at(i)->undoit();
        if (task)
            task->stepTask(step, -1.0);
    }
    if (task)
        task->end(GKTask::eKeep);
}

void GKObjectDelMultipleCmd::setDone(bool done)
{
    GKCommand::setDone(done);
    // Each deletion owns its object while it is done.
    for (GKObjectDelCmd* command : commands)
        command->setDone(done);
}

void GKObjectDelMultipleCmd::commandToBeDone()
{
    for (GKObjectDelCmd* command : commands)
        command->commandToBeDone();
}

void GKObjectDelMultipleCmd::commandDone()
{
    for (GKObjectDelCmd* command : commands)
        command->commandDone();
}

void GKObjectDelMultipleCmd::commandToBeUndoed()
{
    for (GKObjectDelCmd* command : commands)
        command->commandToBeUndoed();
}

void GKObjectDelMultipleCmd::commandUndoed()
{
    for (GKObjectDelCmd* command : commands)
        command->commandUndoed();
}
