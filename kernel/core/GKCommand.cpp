#include "kernel/core/GKCommand.h"

#include "kernel/core/GKCommandReport.h"

GKCommand::GKCommand() = default;

GKCommand::GKCommand(const GKCommand& other) = default;

GKCommand& GKCommand::operator=(const GKCommand& other) = default;

GKCommand::~GKCommand() = default;

GKCommandReport* GKCommand::init(GKModel* newModel)
{
    model = newModel;
    return nullptr;
}

bool GKCommand::isEqual(GKCommand* other) const
{
    return false;
}

void GKCommand::merge(GKCommand* other)
{
}

void GKCommand::setDone(bool value)
{
    done = value;
}

void GKCommand::commandToBeDone()
{
}

void GKCommand::commandDone()
{
}

void GKCommand::commandToBeUndoed()
{
}

void GKCommand::commandUndoed()
{
}

void GKCommand::setName(const QString& value)
{
    name = value;
}

void GKCommand::setModel(GKModel* value)
{
    model = value;
}

void GKCommand::setUndoable(bool value)
{
    undoable = value;
}
