#include "plugins/micro/dialog/GTulvexSimAnimator.h"

#include "gui/mainwindow/GGui.h"
#include "kernel/core/GKModel.h"
#include "microkernel/api/QKIApi.h"
#include "plugins/micro/vehicles/GVemoraRunVehicles.h"

GTulvexSimAnimator::GTulvexSimAnimator() = default;

GKModel* GTulvexSimAnimator::getModel() const
{
    return simulator ? simulator->getModel() : nullptr;
}

double GTulvexSimAnimator::getSimulationStep() const
{
    return QKIGetSimulationStepTime();
}

void GTulvexSimAnimator::setFastForward(bool on)
{
    const bool leaving = fastForwardOn && !on;
    fastForwardOn = on;
    if (leaving)
        drawSubStep();
}

bool GTulvexSimAnimator::advance(bool skipDraw)
{
    if (!simulator)
        return true;
    const bool finished = !simulator->simulationStep();
    if (!fastForwardOn && !skipDraw)
        drawSubStep();
    return finished;
}

QDateTime GTulvexSimAnimator::getDisplayTime() const
{
    return simulator ? simulator->getSimTime() : QDateTime();
}

double GTulvexSimAnimator::getVirtualTime() const
{
    return simulator ? simulator->getRelativeSimTime() : 0.0;
}

void GTulvexSimAnimator::releaseSimulator(bool unfinished)
{
    GVemoraRunVehicles* run = simulator;
    simulator = nullptr;
    if (!run)
        return;
    if (unfinished)
        run->cancelSimulation();
    run->removeAllSimVehiclesAndTrafficLights();
    if (unfinished)
        run->postSimulate();
    run->simControlDeleted();
}

void GTulvexSimAnimator::resumeSimulation()
{
    if (simulator)
        simulator->resumeSimulation();
}

void GTulvexSimAnimator::pauseSimulation()
{
    if (simulator)
        simulator->pauseSimulation();
}

void GTulvexSimAnimator::postSimulate()
{
    if (simulator)
        simulator->postSimulate();
}

void GTulvexSimAnimator::forceDrawCars()
{
    if (simulator)
        simulator->forceDrawCars();
}

void GTulvexSimAnimator::setDrawVehicles(bool on)
{
    if (simulator)
        simulator->setDrawVehicles(on);
}

void GTulvexSimAnimator::restartRun()
{
    if (simulator)
        simulator->restart();
}

void GTulvexSimAnimator::drawSubStep()
{
    GKModel* model = getModel();
    if (model && model->getGui())
        model->getGui()->invalidateViews(false);
}
