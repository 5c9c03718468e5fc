#pragma once
// Advances an animated run for the simulation control dialog, one tick at a time. Runs are shown at
// one sub-step per kernel step: every tick is a kernel step and the picture follows the kernel.

#include "plugins/micro/vemoramicro_export.h"

#include <QDateTime>

class GKModel;
class GKSimVehicle;
class GVemoraRunVehicles;

class VEMORAMICRO_EXPORT GTulvexSimAnimator
{
public:
    GTulvexSimAnimator();

    void setSimulator(GVemoraRunVehicles* value) { simulator = value; }
    bool hasSimulator() const { return simulator != nullptr; }
    GVemoraRunVehicles* getSimulator() const { return simulator; }
    GKModel* getModel() const;
    /// The kernel's simulation step, s.
    double getSimulationStep() const;
    int getNbSubSteps() const { return 1; }
    /// Sub-steps need the vehicles' in-between positions; the picture keeps one per kernel step.
    void setNumberOfSubSteps(int) { }
    bool isFastForward() const { return fastForwardOn; }
    void setFastForward(bool on);
    /// One tick: a kernel step, then the vehicles drawn unless skipDraw; true when the run ended.
    bool advance(bool skipDraw);
    QDateTime getDisplayTime() const;
    /// Seconds since the start of the warm-up, for the extensions' virtual step.
    double getVirtualTime() const;
    /// No vehicle drawer is hidden at one sub-step: nothing to forget.
    void vehicleDeleted(GKSimVehicle*) { }
    /// Detaches the run; an unfinished one is cancelled and post-processed.
    void releaseSimulator(bool unfinished);

    void resumeSimulation();
    void pauseSimulation();
    void postSimulate();
    void forceDrawCars();
    void setDrawVehicles(bool on);
    void restartRun();

private:
    void drawSubStep();

    GVemoraRunVehicles* simulator = nullptr;
    bool fastForwardOn = false;
};
