#include "kernel/commands/GKObjectDelMultipleCmd.h"

#include "kernel/commands/GKObjectDelCmd.h"

GKObjectDelMultipleCmd::GKObjectDelMultipleCmd()
{
    setName(tr("Delete Selection"));
}

GKObjectDelMultipleCmd::~GKObjectDelMultipleCmd()
{
    qDeleteAll(commands);
}

void GKObjectDelMultipleCmd::add(GKObjectDelCmd* command)
{
    if (!command)
        return;
    for (const GKObjectDelCmd* held : commands) {
        if (held->getObject() == command->getObject())
            return;
    }
    commands.append(command);
    if (!command->isUndoable())
        setUndoable(false);
}

void GKObjectDelMultipleCmd::doit()
{
    for (GKObjectDelCmd* command : commands)
        command->doit();
}

void GKObjectDelMultipleCmd::undoit()
{
    for (int i = commands.size() - 1; i >= 0; --i)
        commands.at(i)->undoit();
}

void GKObjectDelMultipleCmd::setDone(bool done)
{
    GKCommand::setDone(done);
    // Each deletion owns its object while it is done.
    for (GKObjectDelCmd* command : commands)
        command->setDone(done);
}
