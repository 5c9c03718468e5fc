#pragma once
// Undoable deletion of a road type: its sections move to a replacement road type, and the default moves
// with them when the deleted one was the default.

#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/vrxkernel_export.h"

#include <QVector>

class GKRoadType;
class GKSection;

class VRXKERNEL_EXPORT GKRoadTypeDelCmd : public GKObjectDelCmd
{
public:
    GKRoadTypeDelCmd();
    ~GKRoadTypeDelCmd() override;

    /// False when no other road type can replace the deleted one.
    bool init(GKObject* object) override;
    using GKObjectDelCmd::init;
    void doit() override;
    void undoit() override;

    GKRoadType* getReplacement() const { return replacement; }

private:
    GKRoadType* defaultRoadType;
    GKRoadType* replacement;
    QVector<GKSection*> sections;
};
