#include "kernel/commands/objects/GRenameCmd.h"

#include "kernel/core/GKObject.h"

GRenameCmd::GRenameCmd() = default;

GRenameCmd::~GRenameCmd() = default;

void GRenameCmd::apply(bool forward)
{
    for (const auto& entry : qAsConst(entries)) {
        if (!entry.second)
            continue;
        entry.second->setName(forward ? newName : entry.first);
        entry.second->setStatus(GKObject::eModified);
    }
}

void GRenameCmd::doit()
{
    apply(true);
}

void GRenameCmd::undoit()
{
    apply(false);
}

void GRenameCmd::setName(GKObject* object, const QString& previousName, const QString& name)
{
    GKCommand::setName(tr("Object Renamed"));
    entries.append(qMakePair(previousName, object));
    newName = name;
}

void GRenameCmd::setName(const QList<GKObject*>* objects, const QString& name)
{
    GKCommand::setName(tr("Selection Renamed"));
    if (objects) {
        for (GKObject* object : *objects) {
            if (object)
                entries.append(qMakePair(object->getName(), object));
        }
    }
    newName = name;
}
