#include "kernel/control/GKControlPlanSignal.h"

#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/control/GKControlSupport.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/network/GKPedestrianCrossing.h"
#include "kernel/network/GKTurning.h"
#include "kernel/storage/GKReferenceList.h"

VRX_DECLARE_TYPE(GKControlPlanSignal)

GKControlPlanSignal::GKControlPlanSignal()
    : node(nullptr)
{
}

GKControlPlanSignal::~GKControlPlanSignal() = default;

void GKControlPlanSignal::addTurning(GKTurning* turning)
{
    if (turning && !turnings.contains(turning))
        turnings.append(turning);
}

void GKControlPlanSignal::removeTurning(GKTurning* turning)
{
    turnings.removeOne(turning);
}

bool GKControlPlanSignal::usedTurning(const GKTurning* turning) const
{
    return turnings.contains(const_cast<GKTurning*>(turning));
}

void GKControlPlanSignal::addPedestrianCrossing(GKPedestrianCrossing* crossing)
{
    if (crossing && !crossings.contains(crossing))
        crossings.append(crossing);
}

void GKControlPlanSignal::removePedestrianCrossing(GKPedestrianCrossing* crossing)
{
    crossings.removeOne(crossing);
}

bool GKControlPlanSignal::usedPedestrianCrossing(const GKPedestrianCrossing* crossing) const
{
    return crossings.contains(const_cast<GKPedestrianCrossing*>(crossing));
}

void GKControlPlanSignal::store(GKDataStream& stream)
{
    GKObject::store(stream);
    GKControlStream::writeReferences(stream, turnings);
    GKControlStream::writeReferences(stream, crossings);
}

void GKControlPlanSignal::restore(GKDataStream& stream)
{
    GKObject::restore(stream);
    GKReadReferenceList<GKTurning>(stream, [this](GKTurning* turning) { addTurning(turning); });
    if (stream.getTypeVersion(QStringLiteral("GKControlPlanSignal")) > 1000) {
        GKReadReferenceList<GKPedestrianCrossing>(
            stream, [this](GKPedestrianCrossing* crossing) { addPedestrianCrossing(crossing); });
    }
}

GKObject* GKControlPlanSignal::clone() const
{
    GKObject* copy = GKObject::clone();
    if (auto* signal = dynamic_cast<GKControlPlanSignal*>(copy)) {
        signal->setName(getName());
        signal->node = node;
        for (GKTurning* turning : turnings)
            signal->addTurning(turning);
        for (GKPedestrianCrossing* crossing : crossings)
            signal->addPedestrianCrossing(crossing);
    }
    return copy;
}

GKObjectDelCmd* GKControlPlanSignal::getDelCmd()
{
    auto* command = new GKObjectDelCmd();
    return GKObjectDelCmd::prepare(command, this);
}

GKObject* GKControlPlanSignalFactory(GKModel*, GKType*)
{
    return new GKControlPlanSignal();
}
