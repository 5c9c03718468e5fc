#include "kernel/scenario/GKSimulationEvent.h"

#include "kernel/scenario/GKTrigger.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKReferenceList.h"

GKSimulationEvent::GKSimulationEvent()
    : activationType(ActivationAlways)
    , startTrigger(nullptr)
    , stopTrigger(nullptr)
{
}

GKSimulationEvent::~GKSimulationEvent() = default;

bool GKSimulationEvent::activate(void*, const QDateTime&)
{
    return false;
}

bool GKSimulationEvent::desactivate(void*, const QDateTime&)
{
    return false;
}

void GKSimulationEvent::storeActivation(GKDataStream& stream) const
{
    stream << qint32(activationType);
    switch (activationType) {
    case ActivationTime:
        stream << fromTime << duration;
        break;
    case ActivationTrigger:
        stream.storeReference(startTrigger, GKDataStream::eReferencedObject);
        stream.storeReference(stopTrigger, GKDataStream::eReferencedObject);
        break;
    case ActivationAtTime:
        stream << fromTime;
        break;
    case ActivationPeriodic:
        stream << fromTime << cycle;
        break;
    default:
        break;
    }
}

void GKSimulationEvent::restoreActivation(GKDataStream& stream, bool withTimeOfDayKinds)
{
    qint32 type = ActivationAlways;
    stream >> type;
    if (stream.status() != QDataStream::Ok)
        return;
    activationType = type >= ActivationAlways && type <= ActivationPeriodic
        ? GKSimulationEventActivationType(type)
        : ActivationAlways;
    if (activationType == ActivationTime) {
        stream >> fromTime >> duration;
    } else if (activationType == ActivationTrigger) {
        startTrigger = GKReadValidReference<GKTrigger>(stream);
        stopTrigger = GKReadValidReference<GKTrigger>(stream);
    } else if (withTimeOfDayKinds && activationType == ActivationAtTime) {
        stream >> fromTime;
    } else if (withTimeOfDayKinds && activationType == ActivationPeriodic) {
        stream >> fromTime >> cycle;
    }
}

void GKSimulationEvent::store(GKDataStream& stream)
{
    GKObject::store(stream);
    storeActivation(stream);
}

void GKSimulationEvent::restore(GKDataStream& stream)
{
    GKObject::restore(stream);
    const unsigned int version = stream.getTypeVersion(QStringLiteral("GKSimulationEvent"));
    if (version >= 1001)
        restoreActivation(stream, version >= 1002);
}
