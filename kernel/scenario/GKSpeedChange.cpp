#include "kernel/scenario/GKSpeedChange.h"

#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/storage/GKDataStream.h"

VRX_DECLARE_TYPE(GKSpeedChange)

GKSpeedChange::GKSpeedChange()
    : speed(QStringLiteral("0.0"))
{
    setLaneAndSegmentRange(-1);
}

GKSpeedChange::~GKSpeedChange() = default;

void GKSpeedChange::store(GKDataStream& stream)
{
    GKSectionChange::store(stream);
    stream << speed;
}

void GKSpeedChange::restore(GKDataStream& stream)
{
    const unsigned int version = stream.getTypeVersion(QStringLiteral("GKSpeedChange"));
    GKSectionChange::restore(stream);
    stream >> speed;
    if (version <= 1000)
        setLaneAndSegmentRange(-1);
}

void GKSpeedChange::adjust()
{
    if (getFromLane() >= 0)
        GKSectionChange::adjust();
}

GKObject* GKSpeedChangeFactory(GKModel*, GKType*)
{
    return new GKSpeedChange();
}
