#pragma once
// Undoable deletion of a pedestrian crossing: it also leaves the signal groups of the nodes at its
// section's ends that list it, and returns to them on undo.

#include "kernel/commands/network/GKSectionObjectDelCmd.h"
#include "kernel/vrxkernel_export.h"

#include <QVector>

class GKControlPlanSignal;

class VRXKERNEL_EXPORT GKPedestrianCrossingDelCmd : public GKSectionObjectDelCmd
{
public:
    GKPedestrianCrossingDelCmd();
    ~GKPedestrianCrossingDelCmd() override;

    void doit() override;
    void undoit() override;

private:
    QVector<GKControlPlanSignal*> signalGroups;
};
