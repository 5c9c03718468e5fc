#include "kernel/commands/network/GKControllerConnectionCmds.h"

#include "kernel/control/GKController.h"

GKControllerDelConnectionCmd::GKControllerDelConnectionCmd() = default;
GKControllerDelConnectionCmd::~GKControllerDelConnectionCmd() = default;

void GKControllerDelConnectionCmd::doit()
{
    GKObjectConnectionDelCmd::doit();
    auto* controller = dynamic_cast<GKController*>(getOwner());
    if (!controller)
        return;
    groupSignals.clear();
    for (const GKControllerSignalGroup* group : controller->getSignalGroups())
        groupSignals.append(group->getSignals());
    detectorObjects.clear();
    detectorLines.clear();
    for (const GKControllerDetector* detector : controller->getDetectors()) {
        detectorObjects.append(detector->getDetector());
        detectorLines.append(detector->getLines());
    }
    walkCrossings.clear();
    for (const GKControllerPedestrianWalk* walk : controller->getPedestrianWalks())
        walkCrossings.append(walk->getPedestrianCrossings());
    controller->nonCommandObjectRemoved(getRemoved());
}

void GKControllerDelConnectionCmd::undoit()
{
    GKObjectConnectionDelCmd::undoit();
    auto* controller = dynamic_cast<GKController*>(getOwner());
    if (!controller)
        return;
    // The records are the same objects as at doit: the lists go back in place.
    const auto& groups = controller->getSignalGroups();
    for (int i = 0; i < groups.size() && i < groupSignals.size(); ++i)
        groups.at(i)->setSignals(groupSignals.at(i));
    const auto& detectors = controller->getDetectors();
    for (int i = 0; i < detectors.size() && i < detectorObjects.size(); ++i) {
        detectors.at(i)->setDetector(detectorObjects.at(i));
        detectors.at(i)->setLines(detectorLines.at(i));
    }
    const auto& walks = controller->getPedestrianWalks();
    for (int i = 0; i < walks.size() && i < walkCrossings.size(); ++i)
        walks.at(i)->setPedestrianCrossings(walkCrossings.at(i));
    controller->registerSignalConnections();
    controller->registerDetectorConnections();
    controller->registerPedestrianWalksConnections();
    controller->increaseTick();
}
