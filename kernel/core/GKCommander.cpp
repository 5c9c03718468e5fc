#include "kernel/core/GKCommander.h"

#include "kernel/core/GKCommand.h"
#include "kernel/core/GKCommandReport.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSystem.h"

GKCommander::GKCommander() = default;

GKCommander::~GKCommander()
{
    deepClear(undoList);
    deepClear(redoList);
}

void GKCommander::setModel(GKModel* value)
{
    model = value;
}

GKCommandReport* GKCommander::addCommand(GKCommand* command)
{
    if (!command) {
        deepClear(undoList);
        deepClear(redoList);
        emit commanderChanged(this);
        return nullptr;
    }

    GKCommandReport* report = command->init(model);
    if (report && report->getCode() != 0) {
        if (report->getCode() > 0) {
            GKLog& log = model ? model->getLog() : GKSystem::getSystem().getLog();
            log.addError(report->getMessage());
        }
        delete command;
        return report;
    }

    deepClear(redoList);

    if (mergesWithLast(command)) {
        GKCommand* last = undoList.first();
        last->merge(command);
        command->commandToBeDone();
        command->doit();
        command->commandDone();
        last->setDone(true);
        emit commandMerged();
        delete command;
    } else {
        redoList.prepend(command);
        realDoCommand(false);
        if (!command->isUndoable()) {
            deepClear(undoList);
            deepClear(redoList);
            emit commanderChanged(this);
        }
    }

    markModelModified();
    return report;
}

void GKCommander::addDoneCommand(GKCommand* command)
{
    if (!command) {
        markModelModified();
        deepClear(undoList);
        deepClear(redoList);
        emit commanderChanged(this);
        return;
    }

    deepClear(redoList);

    if (mergesWithLast(command)) {
        undoList.first()->merge(command);
        emit commandMerged();
        delete command;
    } else {
        redoList.prepend(command);
        realDoCommand(true);
        if (!command->isUndoable()) {
            deepClear(undoList);
            deepClear(redoList);
            emit commanderChanged(this);
        }
    }

    markModelModified();
}

void GKCommander::notUndoableOperationDone()
{
    markModelModified();
    deepClear(undoList);
    deepClear(redoList);
    emit commanderChanged(this);
}

void GKCommander::clear()
{
    deepClear(undoList);
    deepClear(redoList);
    emit commanderChanged(this);
}

QString GKCommander::undoName() const
{
    if (undoList.isEmpty() || !undoList.first())
        return QString();
    const QString& name = undoList.first()->getName();
    return name.isEmpty() ? QStringLiteral(" ") : name;
}

QString GKCommander::redoName() const
{
    if (redoList.isEmpty() || !redoList.first())
        return QString();
    const QString& name = redoList.first()->getName();
    return name.isEmpty() ? QStringLiteral(" ") : name;
}

void GKCommander::doCommand()
{
    realDoCommand(false);
}

void GKCommander::undoCommand()
{
    if (undoList.isEmpty())
        return;
    GKCommand* command = undoList.first();
    if (!command)
        return;
    redoList.prepend(command);
    undoList.removeFirst();
    command->commandToBeUndoed();
    command->undoit();
    command->commandUndoed();
    command->setDone(false);
    emit commanderChanged(this);
    markModelModified();
}

void GKCommander::realDoCommand(bool alreadyDone)
{
    if (redoList.isEmpty())
        return;
    GKCommand* command = redoList.first();
    if (!command)
        return;
    redoList.removeOne(command);
    undoList.prepend(command);
    if (!alreadyDone) {
        command->commandToBeDone();
        command->doit();
    }
    command->commandDone();
    command->setDone(true);
    emit commanderChanged(this);
    markModelModified();
}

void GKCommander::deepClear(QList<GKCommand*>& list)
{
    // Emptied first: a command's destructor must not find itself still listed.
    const QList<GKCommand*> commands = list;
    list.clear();
    for (GKCommand* command : commands)
        delete command;
}

bool GKCommander::mergesWithLast(GKCommand* command) const
{
    return !undoList.isEmpty() && undoList.first() && undoList.first()->isEqual(command);
}

void GKCommander::markModelModified()
{
    if (model)
        model->setStatus(GKObject::eModified);
}
