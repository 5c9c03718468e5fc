#pragma once
// Undoable deletion of a demand item: every traffic demand loses the item's schedule entries, given back on
// undo.

#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/demand/GKScheduleDemandItem.h"
#include "kernel/vrxkernel_export.h"

#include <QPair>
#include <QVector>

class GKTrafficDemand;

class VRXKERNEL_EXPORT GKTrafficDemandItemDelCmd : public GKObjectDelCmd
{
public:
    GKTrafficDemandItemDelCmd();
    ~GKTrafficDemandItemDelCmd() override;

    /// Collects the entries of the item in every traffic demand of the model.
    bool init(GKObject* object) override;
    using GKObjectDelCmd::init;
    void doit() override;
    void undoit() override;

private:
    QVector<QPair<GKTrafficDemand*, GKScheduleDemandItem>> entries;
};
