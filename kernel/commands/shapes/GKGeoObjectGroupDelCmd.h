#pragma once
// Undoable deletion of a geo-object group: the members leave the group and stay in the map.

#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/vrxkernel_export.h"

#include <QVector>

class GKGeoObject;
class GKGeoObjectGroup;

class VRXKERNEL_EXPORT GKGeoObjectGroupDelCmd : public GKObjectDelCmd
{
public:
    GKGeoObjectGroupDelCmd();
    ~GKGeoObjectGroupDelCmd() override;

    void doit() override;
    void undoit() override;
    /// False unless the object is a group.
    bool init(GKObject* object) override;
    using GKObjectDelCmd::init;

private:
    GKGeoObjectGroup* group;
    QVector<GKGeoObject*> members;
};
