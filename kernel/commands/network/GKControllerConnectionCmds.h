#pragma once
// Removal of what a controller's records name when that object is deleted (a node with its signals and
// crossings, a detector, a public line, a signal, a crossing); undo gives every record its lists back.

#include "kernel/commands/objects/GKObjectConnectionDelCmd.h"
#include "kernel/vrxkernel_export.h"

#include <QVector>

class GKControlPlanSignal;
class GKDetector;
class GKPedestrianCrossing;
class GKPublicLine;

class VRXKERNEL_EXPORT GKControllerDelConnectionCmd : public GKObjectConnectionDelCmd
{
public:
    GKControllerDelConnectionCmd();
    ~GKControllerDelConnectionCmd() override;

    void doit() override;
    void undoit() override;

private:
    QVector<QVector<GKControlPlanSignal*>> groupSignals;
    QVector<GKDetector*> detectorObjects;
    QVector<QVector<GKPublicLine*>> detectorLines;
    QVector<QVector<const GKPedestrianCrossing*>> walkCrossings;
};

class VRXKERNEL_EXPORT GKControllerDelNodeConnectionCmd : public GKControllerDelConnectionCmd
{
};

class VRXKERNEL_EXPORT GKControllerDelDetectorConnectionCmd : public GKControllerDelConnectionCmd
{
};

class VRXKERNEL_EXPORT GKControllerDelPublicLineConnectionCmd : public GKControllerDelConnectionCmd
{
};
