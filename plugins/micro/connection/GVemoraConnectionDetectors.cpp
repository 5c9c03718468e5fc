// Detectors handed to the kernel's network build.
#include "plugins/micro/connection/GVemoraConnection.h"

#include "kernel/core/GKLog.h"
#include "kernel/network/GKDetector.h"
#include "kernel/network/GKPedestrianCrossing.h"
#include "kernel/network/GKSection.h"
#include "microkernel/input/QKANetwork.h"
#include "microkernel/input/QKATurning.h"
#include "plugins/micro/connection/GVemoraConnectionSupport.h"
#include "plugins/micro/run/GVemoraSimulatorPrivate.h"

using namespace GVemoraConnectionSupport;

QKADetector* GVemoraConnection::createQKADetectorFromGKDetector(GKDetector* detector)
{
    auto* section = detector ? dynamic_cast<GKSection*>(detector->getBottomObject()) : nullptr;
    if (!section || !simulator || !simulator->isOn(section))
        return nullptr;
    QKADetector* record = own(new QKADetector());
    const GKPedestrianCrossing* crossing = section->getPedestrianCrossingAtBeginning();
    double a = crossing ? double(crossing->getLength()) : 0.0;
    const double position = detector->getPosition();
    const int parts = getNbMicroParts(section);
    for (int part = 0; part < parts; ++part) {
        const double end = a + getPartLength(section, part);
        if (position <= end) {
            auto flag = [detector](const GKColumn* column) {
                return column && detector->getDataValueBool(column, GKContext::anyContext);
            };
            record->name = detector->getName();
            record->measures = (flag(GKDetector::countAtt) ? QKADetector::eCount : 0)
                | (flag(GKDetector::presenceAtt) ? QKADetector::ePresence : 0)
                | (flag(GKDetector::speedAtt) ? QKADetector::eSpeed : 0)
                | (flag(GKDetector::occupancyAtt) ? QKADetector::eOccupancy : 0)
                | (flag(GKDetector::headwayAtt) ? QKADetector::eHeadway : 0)
                | (flag(GKDetector::densityAtt) ? QKADetector::eDensity : 0)
                | (flag(GKDetector::equippedAtt) ? QKADetector::eEquipped : 0);
            record->active = true;
            record->gatherStatistics = flag(GKDetector::gatherStatsAtt);
            record->toLane = getSectionLaneTulvexId(section, int(detector->getToLane()), part);
            record->fromLane = getSectionLaneTulvexId(section, int(detector->getFromLane()), part);
            record->position = position - a;
            record->length = detector->getLength()
                + (GKDetector::extendedLengthAtt
                        ? detector->getDataValueDouble(GKDetector::extendedLengthAtt, GKContext::anyContext)
                        : 0.0);
            record->section = int(getVemoraId(section, unsigned(part)));
            record->id = int(detector->getId());
            record->externalId = detector->getExternalId();
            return record;
        }
        a = end;
    }
    // Beyond the last part the record keeps no section; the kernel refuses it.
    return record;
}

void GVemoraConnection::setDetectors()
{
    if (!model)
        return;
    QKANetwork network;
    bool any = false;
    forEachOfType<GKDetector>(model, "GKDetector", [&](GKDetector* detector) {
        any = true;
        const QKADetector* record = createQKADetectorFromGKDetector(detector);
        if (record && network.setDetector(*record) != 0)
            model->getLog().addError(
                tr("Detector %1 has not been added to the simulation kernel")
                    .arg(objectLink(detector->getId(), QString::number(detector->getId()))));
    });
    if (any)
        network.endAddingDetectors();
}
