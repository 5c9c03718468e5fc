#include "kernel/core/GKCommander.h"

#include "kernel/core/GKCommand.h"
#include "kernel/core/GKCommandReport.h"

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
    delete command;
    return nullptr;
}

void GKCommander::addDoneCommand(GKCommand* command)
{
    delete command;
}

void GKCommander::notUndoableOperationDone()
{
}

void GKCommander::clear()
{
    deepClear(undoList);
    deepClear(redoList);
    emit commanderChanged(this);
}

QString GKCommander::undoName() const
{
    return QString();
}

QString GKCommander::redoName() const
{
    return QString();
}

void GKCommander::doCommand()
{
    realDoCommand(false);
}

void GKCommander::undoCommand()
{
}

void GKCommander::realDoCommand(bool alreadyDone)
{
}

void GKCommander::deepClear(QList<GKCommand*>& list)
{
    const QList<GKCommand*> commands = list;
    list.clear();
    for (GKCommand* command : commands)
        delete command;
}

bool GKCommander::mergesWithLast(GKCommand* command) const
{
    return false;
}

void GKCommander::markModelModified()
{
}
