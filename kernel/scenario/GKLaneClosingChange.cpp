#include "kernel/scenario/GKLaneClosingChange.h"

#include "kernel/core/GKColumn.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKType.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKTurning.h"

#include <QCoreApplication>

#include <algorithm>

VRX_DECLARE_TYPE(GKLaneClosingChange)

GKColumn* GKLaneClosingChange::considerIn2LanesCFModelAtt = nullptr;

GKLaneClosingChange::GKLaneClosingChange()
{
    setLaneAndSegmentRange(-1);
}

GKLaneClosingChange::~GKLaneClosingChange() = default;

void GKLaneClosingChange::init()
{
    GKSectionChange::init();
    GKModel* owner = getModel();
    if (GKColumn* column = owner
            ? owner->getColumn(QStringLiteral("GKLaneClosingChange::considerIn2LanesCFModelAtt"))
            : nullptr)
        setDataValue(column, QVariant(true));
}

void GKLaneClosingChange::adjust()
{
    if (!getSection())
        return;
    const int lanes = int(getSection()->getNbLanes());
    const int from = std::max(-1, std::min(getFromLane(), lanes - 1));
    setFromLane(from);
    setToLane(from == -1 ? -1 : std::max(from, std::min(getToLane(), lanes - 1)));
}

bool GKLaneClosingChange::afected(const GKTurning* turning) const
{
    if (!turning || !getSection())
        return false;
    const bool leaves = turning->getOrigin() == getSection();
    if (!leaves && turning->getDestination() != getSection())
        return false;
    if (getFromLane() == -1)
        return true;
    const int first = int(leaves ? turning->getOriginFromLane() : turning->getDestinationFromLane());
    const int last = int(leaves ? turning->getOriginToLane() : turning->getDestinationToLane());
    return getFromLane() <= first && last <= getToLane();
}

void GKLaneClosingChangeInitType(GKModel*, GKType* type)
{
    if (!type)
        return;
    GKLaneClosingChange::considerIn2LanesCFModelAtt
        = type->addColumn(QStringLiteral("GKLaneClosingChange::considerIn2LanesCFModelAtt"),
            QCoreApplication::translate("GKLaneClosingChange", "Consider in 2-Lanes Car Following model"),
            GKColumn::Bool, GKColumn::eExternal, false);
}

GKObject* GKLaneClosingChangeFactory(GKModel*, GKType*)
{
    return new GKLaneClosingChange();
}
