#include "kernel/commands/network/GKPedestrianCrossingDelCmd.h"

#include "kernel/control/GKControlPlanSignal.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKPedestrianCrossing.h"
#include "kernel/network/GKSection.h"

GKPedestrianCrossingDelCmd::GKPedestrianCrossingDelCmd() = default;
GKPedestrianCrossingDelCmd::~GKPedestrianCrossingDelCmd() = default;

void GKPedestrianCrossingDelCmd::doit()
{
    signalGroups.clear();
    auto* crossing = dynamic_cast<GKPedestrianCrossing*>(getObject());
    GKSection* section = crossing ? crossing->getSection() : nullptr;
    if (section) {
        // The groups are looked up at both ends: a crossing moved along its section may be listed at either.
        for (GKNode* node : { section->getOrigin(), section->getDestination() }) {
            if (!node)
                continue;
            for (GKControlPlanSignal* signal : node->getSignalsUsingPedestrianCrossing(crossing)) {
                if (!signalGroups.contains(signal)) {
                    signal->removePedestrianCrossing(crossing);
                    signalGroups.append(signal);
                }
            }
        }
    }
    GKSectionObjectDelCmd::doit();
}

void GKPedestrianCrossingDelCmd::undoit()
{
    GKSectionObjectDelCmd::undoit();
    auto* crossing = dynamic_cast<GKPedestrianCrossing*>(getObject());
    if (!crossing)
        return;
    for (GKControlPlanSignal* signal : signalGroups)
        signal->addPedestrianCrossing(crossing);
    signalGroups.clear();
}
