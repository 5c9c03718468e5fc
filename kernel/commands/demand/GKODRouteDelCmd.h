#pragma once
// Undoable deletion of an O/D route: its percentages leave the configuration's matrices and come back on
// undo.

#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/vrxkernel_export.h"

#include <QPair>
#include <QVector>

class GKCentroidConfiguration;
class GKODMatrix;

class VRXKERNEL_EXPORT GKODRouteDelCmd : public GKObjectDelCmd
{
public:
    GKODRouteDelCmd();
    ~GKODRouteDelCmd() override;

    bool init(GKObject* object) override;
    using GKObjectDelCmd::init;
    void doit() override;
    void undoit() override;

private:
    const GKCentroidConfiguration* configuration = nullptr;
    QVector<QPair<GKODMatrix*, float>> percentages;
};
