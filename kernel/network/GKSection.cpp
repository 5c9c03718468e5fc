#include "kernel/network/GKSection.h"

#include "kernel/commands/network/GKSectionCutCmd.h"
#include "kernel/commands/network/GKSectionDelCmd.h"
#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/commands/shapes/GKBezierCurveDeleteVertexCmd.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKCommandReport.h"
#include "kernel/core/GKCommander.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKType.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/demand/GKFunctionCost.h"
#include "kernel/demand/GKVehicle.h"
#include "kernel/geometry/GKColumnChecks.h"
#include "kernel/network/GKLaneType.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKPedestrianCrossing.h"
#include "kernel/network/GKRoadType.h"
#include "kernel/network/GKTurning.h"
#include "kernel/network/GKVolumeDelayFunctions.h"
#include "kernel/storage/GKDataStream.h"

#include <QDebug>
#include <QtMath>

VRX_DECLARE_TYPE(GKSection)

const unsigned int GKSection::gcMaxNumberOfLanes = 20;
const double GKSection::gcMinSpeed = 0.0;
const double GKSection::gcMaxSpeed = 1200.0;
const double GKSection::gcMinCapacity = 0.0;
const double GKSection::gcMaxCapacity = 6000.0;
const double GKSection::gcMinZone = 0.0;
const double GKSection::gcMaxZone = 3600.0;
const double GKSection::gcMinVisibility = 0.0;
const double GKSection::gcMaxVisibility = 1000.0;
const double GKSection::gcMinLookAheadDistance = 0.0;
const double GKSection::gcMaxLookAheadDistance = 100000.0;
const double GKSection::gcMinLaneWidth = 0.2;
const double GKSection::gcMaxLaneWidth = 20.0;
const double GKSection::gcMinJamDensity = 0.0;
const double GKSection::gcMaxJamDensity = 1000.0;
const double GKSection::gcMinLineAngle = -M_PI / 3.0;
const double GKSection::gcMaxLineAngle = M_PI / 3.0;

const QColor GKSection::gkDefaultSectionColor = QColor(Qt::lightGray);
const QColor GKSection::gkDefaultSectionHullColor = QColor(Qt::black);
const QColor GKSection::gkDefaultSectionReservedColor = QColor(Qt::darkGray);
const QColor GKSection::gkDefaultSectionLanesColor = QColor(Qt::white);
const QColor GKSection::gkDefaultSectionSignColor = QColor(Qt::red);
const QColor GKSection::gkDefaultArrowColor = QColor(Qt::white);
const QColor GKSection::gkDefaultTurnColor = QColor(Qt::lightGray);
const QColor GKSection::gkDefaultSectionTurnColor = QColor(220, 135, 92);

GKColumn* GKSection::originNodeAtt = nullptr;
GKColumn* GKSection::destinationNodeAtt = nullptr;
GKColumn* GKSection::nblanesAtt = nullptr;
GKColumn* GKSection::nbFullLanesAtt = nullptr;
GKColumn* GKSection::speedAtt = nullptr;
GKColumn* GKSection::laneWidthAtt = nullptr;
GKColumn* GKSection::capacityAtt = nullptr;
GKColumn* GKSection::distanceZone1Att = nullptr;
GKColumn* GKSection::distanceZone2Att = nullptr;
GKColumn* GKSection::distanceOnRampAtt = nullptr;
GKColumn* GKSection::yellowBoxSpeedAtt = nullptr;
GKColumn* GKSection::visibilityDistanceAtt = nullptr;
GKColumn* GKSection::userDefinedCostAtt = nullptr;
GKColumn* GKSection::userDefinedCost2Att = nullptr;
GKColumn* GKSection::userDefinedCost3Att = nullptr;
GKColumn* GKSection::additionalVolumeAtt = nullptr;
GKColumn* GKSection::maxGivewayTimeVarAtt = nullptr;
GKColumn* GKSection::vdfAtt = nullptr;
GKColumn* GKSection::roadTypeAtt = nullptr;
GKColumn* GKSection::inherentSpeedAtt = nullptr;
GKColumn* GKSection::reactionTimeVariationAtt = nullptr;
GKColumn* GKSection::jamDensityAtt = nullptr;
GKColumn* GKSection::reactionTimeFactorAtt = nullptr;
GKColumn* GKSection::compulsoryLookaheadAtt = nullptr;
GKColumn* GKSection::useLocalLookaheadAtt = nullptr;
GKColumn* GKSection::localLookaheadAtt = nullptr;
GKColumn* GKSection::rightExtraWidthAtt = nullptr;
GKColumn* GKSection::leftExtraWidthAtt = nullptr;
GKColumn* GKSection::rightExtraTypeAtt = nullptr;
GKColumn* GKSection::leftExtraTypeAtt = nullptr;
GKColumn* GKSection::rightParkingSizeAtt = nullptr;
GKColumn* GKSection::leftParkingSizeAtt = nullptr;
GKColumn* GKSection::rightParkingAngleAtt = nullptr;
GKColumn* GKSection::leftParkingAngleAtt = nullptr;
GKColumn* GKSection::hasDetailedSpeedAtt = nullptr;

namespace {
const char* const lookaheadDistanceName = "GKSection::lookaheadDistanceAtt";
const char* const attractivenessName = "GKSection::attractivenessAtt";
const char* const useCapacityMacroName = "GKSection::usecapacityMacroAtt";
} // namespace

GKSection::GKSection()
    : origin(nullptr)
    , destination(nullptr)
    , laneWidth(3.0f)
    , speed(50.0f)
    , roadType(nullptr)
    , entranceLineAngle(0.0)
    , exitLineAngle(0.0)
    , detailLevel(eMicroscopicLevel)
    , autoIntermediateHeight(true)
    , inherentSpeed(0.0)
    , rightExtraType(eExtraNone)
    , leftExtraType(eExtraNone)
    , rightExtraWidth(0.0f)
    , leftExtraWidth(0.0f)
    , rightParkingSize(0.0f)
    , rightParkingAngle(0.0f)
    , leftParkingSize(0.0f)
    , leftParkingAngle(0.0f)
    , externallyAdded(false)
{
}

GKSection::~GKSection() = default;

// ---- columns ----

GKColumn* GKSection::column(GKColumn* staticColumn, const char* internalName) const
{
    return GKModelColumn(this, staticColumn, internalName);
}

double GKSection::columnDouble(GKColumn* staticColumn, const char* internalName) const
{
    GKColumn* found = column(staticColumn, internalName);
    return found ? getDataValueDouble(found) : 0.0;
}

void GKSection::setColumnValue(GKColumn* staticColumn, const char* internalName, const QVariant& value)
{
    if (GKColumn* found = column(staticColumn, internalName))
        setDataValue(found, value);
}

void GKSection::init()
{
    GKBezierCurve::init();
    const struct
    {
        GKColumn* pointer;
        const char* name;
        QVariant value;
    } defaults[] = {
        { speedAtt, "GKSection::speedAtt", 50.0 },
        { laneWidthAtt, "GKSection::laneWidthAtt", 3.0 },
        { capacityAtt, "GKSection::capacityAtt", 900.0 },
        { nullptr, attractivenessName, 900.0 },
        { nullptr, useCapacityMacroName, false },
        { distanceZone1Att, "GKSection::distanceZone1Att", 15.0 },
        { distanceZone2Att, "GKSection::distanceZone2Att", 5.0 },
        { distanceOnRampAtt, "GKSection::distanceOnRampAtt", 5.0 },
        { yellowBoxSpeedAtt, "GKSection::yellowBoxSpeedAtt", 14.4 },
        { visibilityDistanceAtt, "GKSection::visibilityDistanceAtt", 25.0 },
        { userDefinedCostAtt, "GKSection::userDefinedCostAtt", 0.0 },
        { userDefinedCost2Att, "GKSection::userDefinedCost2Att", 0.0 },
        { userDefinedCost3Att, "GKSection::userDefinedCost3Att", 0.0 },
        { additionalVolumeAtt, "GKSection::additionalVolumeAtt", 0.0 },
        { maxGivewayTimeVarAtt, "GKSection::maxGivewayTimeAtt", 0.0 },
        { jamDensityAtt, "GKSection::jamDensityAtt", 200.0 },
        { reactionTimeFactorAtt, "GKSection::reactionTimeFactorAtt", 1.0 },
        { compulsoryLookaheadAtt, "GKSection::compulsoryLookaheadAtt", false },
        { useLocalLookaheadAtt, "GKSection::useLocalLookaheadAtt", false },
        { localLookaheadAtt, "GKSection::localLookaheadAtt", 2 },
        { nullptr, lookaheadDistanceName, 500.0 },
        { inherentSpeedAtt, "GKSection::inherentSpeedAtt", 0.0 },
        { reactionTimeVariationAtt, "GKSection::reactionTimeVariationAtt", 0.0 },
        { rightExtraWidthAtt, "GKSection::rightExtraWidthAtt", 3.0 },
        { leftExtraWidthAtt, "GKSection::leftExtraWidthAtt", 3.0 },
        { rightExtraTypeAtt, "GKSection::rightExtraTypeAtt", 0 },
        { leftExtraTypeAtt, "GKSection::leftExtraTypeAtt", 0 },
        { rightParkingSizeAtt, "GKSection::rightParkingSizeAtt", 4.0 },
        { rightParkingAngleAtt, "GKSection::rightParkingAngleAtt", 0.0 },
        { leftParkingSizeAtt, "GKSection::leftParkingSizeAtt", 4.0 },
        { leftParkingAngleAtt, "GKSection::leftParkingAngleAtt", 0.0 },
    };
    for (const auto& entry : defaults)
        setColumnValue(entry.pointer, entry.name, entry.value);
    if (GKColumn* vdf = column(vdfAtt, "GKSection::vdfAtt"))
        setDataValueObject(vdf, GKFirstVolumeDelayFunction(getModel()));
}

// ---- plain access ----

void GKSection::setEntranceLineAngle(double value)
{
    entranceLineAngle = value;
    increaseTick();
}

void GKSection::setExitLineAngle(double value)
{
    exitLineAngle = value;
    increaseTick();
}

unsigned int GKSection::getNbFullLanes() const
{
    unsigned int count = 0;
    for (const GKSectionLane& lane : lanes)
        count += lane.isFullLane() ? 1 : 0;
    return count;
}

GKSectionLane::GKSectionLaneFlowDirection GKSection::getFlowDirection() const
{
    if (lanes.isEmpty())
        return GKSectionLane::eFlowDirectionDefault;
    const GKSectionLane::GKSectionLaneFlowDirection first = lanes.first().getFlowDirection();
    for (const GKSectionLane& lane : lanes) {
        if (lane.getFlowDirection() != first)
            return GKSectionLane::eFlowDirectionMixed;
    }
    return first;
}

double GKSection::getEntranceHeight() const
{
    return points.isEmpty() ? 0.0 : points.first().z;
}

double GKSection::getExitHeight() const
{
    return points.isEmpty() ? 0.0 : points.last().z;
}

void GKSection::unselectAllSolidLines()
{
    for (GKSectionLane& lane : lanes)
        lane.unselectAllSolidLines();
}

void GKSection::selected(bool value)
{
    if (value == isSelected())
        return;
    GKBezierCurve::selected(value);
    unselectAllSolidLines();
}

void GKSection::increaseTickOnlySection()
{
    GKGeoObject::increaseTick();
}

void GKSection::increaseTick()
{
    GKGeoObject::increaseTick();
    if (origin) {
        for (GKTurning* turning : origin->getTurnings()) {
            if (!turning || turning->getDestination() != this)
                continue;
            turning->increaseTick();
            // Only the feeding section's own tick, so that the notification stops there.
            if (GKSection* feeding = turning->getOrigin())
                feeding->increaseTickOnlySection();
        }
    }
    if (destination) {
        for (GKTurning* turning : destination->getTurnings()) {
            if (turning && turning->getOrigin() == this)
                turning->increaseTick();
        }
    }
}

// ---- attributes in one call ----

double GKSection::getCapacity() const
{
    return columnDouble(capacityAtt, "GKSection::capacityAtt");
}

void GKSection::setCapacity(double value)
{
    setColumnValue(capacityAtt, "GKSection::capacityAtt", value);
}

double GKSection::getAttractiveness() const
{
    return columnDouble(nullptr, attractivenessName);
}

void GKSection::setAttractiveness(double value)
{
    setColumnValue(nullptr, attractivenessName, value);
}

GKFunctionCost* GKSection::getCostFunction() const
{
    GKColumn* vdf = column(vdfAtt, "GKSection::vdfAtt");
    if (auto* own = dynamic_cast<GKFunctionCost*>(vdf ? GKObject::getDataValueObject(vdf) : nullptr))
        return own;
    if (!roadType)
        return nullptr;
    GKColumn* roadVdf = GKModelColumn(roadType, GKRoadType::vdfAtt, "GKRoadType::vdf-Att");
    return dynamic_cast<GKFunctionCost*>(roadVdf ? roadType->getDataValueObject(roadVdf) : nullptr);
}

double GKSection::getVDFValue(double volume, double capacityValue) const
{
    GKFunctionCost* function = getCostFunction();
    if (!function)
        return 0.0;
    return function->evaluateFunctionMacro(volume, length2D(0) / 1000.0,
        columnDouble(additionalVolumeAtt, "GKSection::additionalVolumeAtt"), double(lanes.size()),
        capacityValue, columnDouble(userDefinedCostAtt, "GKSection::userDefinedCostAtt"),
        columnDouble(speedAtt, "GKSection::speedAtt"),
        columnDouble(userDefinedCost2Att, "GKSection::userDefinedCost2Att"),
        columnDouble(userDefinedCost3Att, "GKSection::userDefinedCost3Att"));
}

double GKSection::getCapacityForVehicle(const GKVehicle* vehicle) const
{
    const double capacity = getCapacity();
    if (!vehicle)
        return capacity;
    const double perLane = capacity / double(getNbFullLanes());
    double allowed = 0.0;
    double reserved = 0.0;
    bool anyReserved = false;
    for (const GKSectionLane& lane : lanes) {
        if (!lane.isFullLane() || !lane.canUseVehicle(const_cast<GKVehicle*>(vehicle)))
            continue;
        allowed += perLane;
        const GKLaneType* type = lane.getLaneType();
        const GKLaneType::GKLaneTypeType kind
            = type ? type->getTypeForVehicle(vehicle) : GKLaneType::eNotReserved;
        if (kind == GKLaneType::eReservedCompulsory || kind == GKLaneType::eReservedOther) {
            reserved += perLane;
            anyReserved = true;
        }
    }
    return anyReserved ? reserved : allowed;
}

bool GKSection::canUse(GKVehicleClass* vehicleClass) const
{
    for (const GKSectionLane& lane : lanes) {
        if (lane.canUse(vehicleClass))
            return true;
    }
    return false;
}

bool GKSection::canUseVehicle(GKVehicle* vehicle) const
{
    for (const GKSectionLane& lane : lanes) {
        if (lane.canUseVehicle(vehicle))
            return true;
    }
    return false;
}

// ---- detailed speeds ----

void GKSection::setSpeedDetailed(int segment, int lane, float value)
{
    if ((segment < 0 && lane < 0) || segment >= int(getNbSegments()) || lane >= lanes.size())
        return;
    if (speedDetailed) {
        for (GKSectionSpeedDetailed& entry : *speedDetailed) {
            if (entry.segment == segment && entry.lane == lane) {
                entry.speed = value;
                return;
            }
        }
    }
    if (value <= -1.0f)
        return;
    if (!speedDetailed)
        speedDetailed.reset(new QVector<GKSectionSpeedDetailed>());
    speedDetailed->append(GKSectionSpeedDetailed { segment, lane, value });
}

float GKSection::getSpeedDetailed(int segment, int lane) const
{
    float result = -1.0f;
    if (!speedDetailed)
        return result;
    for (const GKSectionSpeedDetailed& entry : *speedDetailed) {
        if ((entry.segment == -1 || entry.segment == segment) && (entry.lane == -1 || entry.lane == lane))
            result = entry.speed;
    }
    return result;
}

void GKSection::clearSpeedDetailed()
{
    if (speedDetailed)
        speedDetailed->clear();
}

// ---- road type ----

void GKSection::setRoadType(const GKRoadType* road, bool copyAttributes)
{
    if (!roadType && road && copyAttributes) {
        const auto roadValue = [road](GKColumn* staticColumn, const char* name) -> QVariant {
            GKColumn* found = GKModelColumn(road, staticColumn, name);
            if (!found)
                return QVariant();
            switch (found->getColumnType()) {
            case GKColumn::Bool:
                return road->getDataValueBool(found);
            case GKColumn::Int:
            case GKColumn::UInt:
            case GKColumn::Enum:
                return road->getDataValueInt(found);
            default:
                return road->getDataValueDouble(found);
            }
        };
        const double full = double(getNbFullLanes());
        const double laneCapacity
            = roadValue(GKRoadType::laneCapacityAtt, "GKRoadType::laneCapacityAtt").toDouble();
        setColumnValue(
            speedAtt, "GKSection::speedAtt", roadValue(GKRoadType::speedAtt, "GKRoadType::speedAtt"));
        setColumnValue(capacityAtt, "GKSection::capacityAtt", laneCapacity * full);
        setColumnValue(nullptr, attractivenessName, laneCapacity * full);
        const struct
        {
            GKColumn* sectionColumn;
            const char* sectionName;
            GKColumn* roadColumn;
            const char* roadName;
        } copies[] = {
            { distanceZone1Att, "GKSection::distanceZone1Att", GKRoadType::distanceZone1Att,
                "GKRoadType::distanceZone1Att" },
            { distanceZone2Att, "GKSection::distanceZone2Att", GKRoadType::distanceZone2Att,
                "GKRoadType::distanceZone2Att" },
            { distanceOnRampAtt, "GKSection::distanceOnRampAtt", GKRoadType::distanceOnRampAtt,
                "GKRoadType::distanceOnRampAtt" },
            { yellowBoxSpeedAtt, "GKSection::yellowBoxSpeedAtt", GKRoadType::yellowBoxSpeedAtt,
                "GKRoadType::yellowBoxSpeedAtt" },
            { nullptr, nullptr, nullptr, nullptr }, // lane width, assigned to the member
            { inherentSpeedAtt, "GKSection::inherentSpeedAtt", GKRoadType::inherentSpeedAtt,
                "GKRoadType::inherentSpeedAtt" },
            { visibilityDistanceAtt, "GKSection::visibilityDistanceAtt", GKRoadType::visibilityDistanceAtt,
                "GKRoadType::visibilityDistanceAtt" },
            { userDefinedCostAtt, "GKSection::userDefinedCostAtt", GKRoadType::userDefinedCostAtt,
                "GKRoadType::userDefinedCostAtt" },
            { userDefinedCost2Att, "GKSection::userDefinedCost2Att", GKRoadType::userDefinedCost2Att,
                "GKRoadType::userDefinedCost2Att" },
            { userDefinedCost3Att, "GKSection::userDefinedCost3Att", GKRoadType::userDefinedCost3Att,
                "GKRoadType::userDefinedCost3Att" },
            { additionalVolumeAtt, "GKSection::additionalVolumeAtt", GKRoadType::additionalVolumeAtt,
                "GKRoadType::additionalVolumeAtt" },
            { maxGivewayTimeVarAtt, "GKSection::maxGivewayTimeAtt", GKRoadType::maxGiveWayTimeVarAtt,
                "GKRoadType::maxGiveWayTimeVarAtt" },
            { nullptr, nullptr, nullptr, nullptr }, // volume-delay function, an object
            { reactionTimeVariationAtt, "GKSection::reactionTimeVariationAtt",
                GKRoadType::reactionTimeVariationAtt, "GKRoadType::reactionTimeVariationAtt" },
            { jamDensityAtt, "GKSection::jamDensityAtt", GKRoadType::jamDensityAtt,
                "GKRoadType::jamDensityAtt" },
            { reactionTimeFactorAtt, "GKSection::reactionTimeFactorAtt", GKRoadType::reactionTimeFactorAtt,
                "GKRoadType::reactionTimeFactorAtt" },
            { compulsoryLookaheadAtt, "GKSection::compulsoryLookaheadAtt", GKRoadType::compulsoryLookaheadAtt,
                "GKRoadType::compulsoryLookaheadAtt" },
            { nullptr, nullptr, nullptr, nullptr }, // look-ahead distance, when both models have it
            { rightExtraWidthAtt, "GKSection::rightExtraWidthAtt", GKRoadType::rightExtraWidthAtt,
                "GKRoadType::rightExtraWidthAtt" },
            { leftExtraWidthAtt, "GKSection::leftExtraWidthAtt", GKRoadType::leftExtraWidthAtt,
                "GKRoadType::leftExtraWidthAtt" },
            { rightExtraTypeAtt, "GKSection::rightExtraTypeAtt", GKRoadType::rightExtraTypeAtt,
                "GKRoadType::rightExtraTypeAtt" },
            { leftExtraTypeAtt, "GKSection::leftExtraTypeAtt", GKRoadType::leftExtraTypeAtt,
                "GKRoadType::leftExtraTypeAtt" },
            { rightParkingSizeAtt, "GKSection::rightParkingSizeAtt", GKRoadType::rightParkingSizeAtt,
                "GKRoadType::rightParkingSizeAtt" },
            { rightParkingAngleAtt, "GKSection::rightParkingAngleAtt", GKRoadType::rightParkingAngleAtt,
                "GKRoadType::rightParkingAngleAtt" },
            { leftParkingSizeAtt, "GKSection::leftParkingSizeAtt", GKRoadType::leftParkingSizeAtt,
                "GKRoadType::leftParkingSizeAtt" },
            { leftParkingAngleAtt, "GKSection::leftParkingAngleAtt", GKRoadType::leftParkingAngleAtt,
                "GKRoadType::leftParkingAngleAtt" },
        };
        for (const auto& copy : copies) {
            if (copy.sectionName) {
                const QVariant value = roadValue(copy.roadColumn, copy.roadName);
                if (value.isValid())
                    setColumnValue(copy.sectionColumn, copy.sectionName, value);
                continue;
            }
            if (&copy == &copies[4]) {
                laneWidth = roadValue(GKRoadType::laneWidthVarAtt, "GKRoadType::laneWidthVarAtt").toFloat();
            } else if (&copy == &copies[12]) {
                GKColumn* roadVdf = GKModelColumn(road, GKRoadType::vdfAtt, "GKRoadType::vdf-Att");
                if (GKColumn* vdf = column(vdfAtt, "GKSection::vdfAtt"))
                    setDataValueObject(vdf, roadVdf ? road->getDataValueObject(roadVdf) : nullptr);
            } else {
                GKColumn* own = column(nullptr, lookaheadDistanceName);
                GKColumn* roads = GKModelColumn(road, nullptr, "GKRoadType::lookaheadDistanceAtt");
                if (own && roads)
                    setDataValue(own, road->getDataValueDouble(roads));
            }
        }
    }
    roadType = const_cast<GKRoadType*>(road);
}

// ---- attribute values ----

int GKSection::getDataValueInt(const GKColumn* col, const GKContext& context) const
{
    if (!col)
        return 0;
    if (GKIsInternalColumn(col)) {
        if (GKIsColumn(col, nblanesAtt, "GKSection::nblanesAtt"))
            return lanes.size();
        if (GKIsColumn(col, nbFullLanesAtt, "GKSection::nbFullLanesAtt"))
            return int(getNbFullLanes());
        if (GKIsColumn(col, rightExtraTypeAtt, "GKSection::rightExtraTypeAtt"))
            return int(rightExtraType);
        if (GKIsColumn(col, leftExtraTypeAtt, "GKSection::leftExtraTypeAtt"))
            return int(leftExtraType);
        if (GKIsColumn(col, roadTypeAtt, "GKSection::roadTypeAtt"))
            return roadType ? int(roadType->getId()) : -1;
        if (GKIsColumn(col, originNodeAtt, "GKSection::originNodeAtt"))
            return origin ? int(origin->getId()) : -1;
        if (GKIsColumn(col, destinationNodeAtt, "GKSection::destinationNodeAtt"))
            return destination ? int(destination->getId()) : -1;
    }
    return GKPolyline::getDataValueInt(col, context);
}

double GKSection::getDataValueDouble(const GKColumn* col, const GKContext& context) const
{
    if (!col)
        return 0.0;
    if (GKIsInternalColumn(col)) {
        const struct
        {
            GKColumn* pointer;
            const char* name;
            double value;
        } members[] = {
            { speedAtt, "GKSection::speedAtt", double(speed) },
            { nblanesAtt, "GKSection::nblanesAtt", double(lanes.size()) },
            { nbFullLanesAtt, "GKSection::nbFullLanesAtt", double(getNbFullLanes()) },
            { laneWidthAtt, "GKSection::laneWidthAtt", double(laneWidth) },
            { inherentSpeedAtt, "GKSection::inherentSpeedAtt", inherentSpeed },
            { rightExtraWidthAtt, "GKSection::rightExtraWidthAtt", double(rightExtraWidth) },
            { leftExtraWidthAtt, "GKSection::leftExtraWidthAtt", double(leftExtraWidth) },
            { rightParkingSizeAtt, "GKSection::rightParkingSizeAtt", double(rightParkingSize) },
            { leftParkingSizeAtt, "GKSection::leftParkingSizeAtt", double(leftParkingSize) },
            { rightParkingAngleAtt, "GKSection::rightParkingAngleAtt", double(rightParkingAngle) },
            { leftParkingAngleAtt, "GKSection::leftParkingAngleAtt", double(leftParkingAngle) },
        };
        for (const auto& member : members) {
            if (GKIsColumn(col, member.pointer, member.name))
                return member.value;
        }
    }
    return GKPolyline::getDataValueDouble(col, context);
}

bool GKSection::getDataValueBool(const GKColumn* col, const GKContext& context) const
{
    if (!col)
        return false;
    if (GKIsColumn(col, hasDetailedSpeedAtt, "GKSection::hasDetailedSpeedAtt"))
        return speedDetailed && !speedDetailed->isEmpty();
    return GKObject::getDataValueBool(col, context);
}

GKObject* GKSection::getDataValueObject(const GKColumn* col, const GKContext& context) const
{
    if (!col)
        return nullptr;
    if (GKIsColumn(col, roadTypeAtt, "GKSection::roadTypeAtt"))
        return roadType;
    if (GKIsColumn(col, originNodeAtt, "GKSection::originNodeAtt"))
        return origin;
    if (GKIsColumn(col, destinationNodeAtt, "GKSection::destinationNodeAtt"))
        return destination;
    return GKObject::getDataValueObject(col, context);
}

void GKSection::setExtras(GKSectionExtraType type, float width, float size, float angle, bool right)
{
    (right ? rightExtraType : leftExtraType) = type;
    (right ? rightExtraWidth : leftExtraWidth) = width;
    (right ? rightParkingSize : leftParkingSize) = size;
    (right ? rightParkingAngle : leftParkingAngle) = angle;
}

void GKSection::setDataValue(const GKColumn* col, const QVariant& value)
{
    if (!col)
        return;
    if (!GKIsInternalColumn(col)) {
        GKBezierCurve::setDataValue(col, value);
        return;
    }
    if (GKIsColumn(col, nblanesAtt, "GKSection::nblanesAtt")) {
        const int count = value.toInt();
        lanes.resize(count > 0 ? count : 1);
    } else if (GKIsColumn(col, nbFullLanesAtt, "GKSection::nbFullLanesAtt")
        || GKIsColumn(col, originNodeAtt, "GKSection::originNodeAtt")
        || GKIsColumn(col, destinationNodeAtt, "GKSection::destinationNodeAtt")) {
        return;
    } else if (GKIsColumn(col, speedAtt, "GKSection::speedAtt")) {
        speed = value.toFloat();
        setStatus(eModified);
        return;
    } else if (GKIsColumn(col, roadTypeAtt, "GKSection::roadTypeAtt")) {
        GKModel* owner = getModel();
        GKObject* found = owner ? owner->getCatalog().find(value.toUInt()) : nullptr;
        setRoadType(dynamic_cast<GKRoadType*>(found), false);
        setStatus(eModified);
        return;
    } else if (GKIsColumn(col, laneWidthAtt, "GKSection::laneWidthAtt")) {
        laneWidth = value.toFloat();
    } else if (GKIsColumn(col, inherentSpeedAtt, "GKSection::inherentSpeedAtt")) {
        inherentSpeed = value.toDouble();
    } else if (GKIsColumn(col, rightExtraWidthAtt, "GKSection::rightExtraWidthAtt")) {
        rightExtraWidth = value.toFloat();
    } else if (GKIsColumn(col, leftExtraWidthAtt, "GKSection::leftExtraWidthAtt")) {
        leftExtraWidth = value.toFloat();
    } else if (GKIsColumn(col, rightParkingSizeAtt, "GKSection::rightParkingSizeAtt")) {
        rightParkingSize = value.toFloat();
    } else if (GKIsColumn(col, leftParkingSizeAtt, "GKSection::leftParkingSizeAtt")) {
        leftParkingSize = value.toFloat();
    } else if (GKIsColumn(col, rightParkingAngleAtt, "GKSection::rightParkingAngleAtt")) {
        rightParkingAngle = value.toFloat();
    } else if (GKIsColumn(col, leftParkingAngleAtt, "GKSection::leftParkingAngleAtt")) {
        leftParkingAngle = value.toFloat();
    } else if (GKIsColumn(col, rightExtraTypeAtt, "GKSection::rightExtraTypeAtt")
        || GKIsColumn(col, leftExtraTypeAtt, "GKSection::leftExtraTypeAtt")) {
        const int type = value.toInt();
        if (type < eExtraNone || type > eExtraShoulder)
            return;
        (GKIsColumn(col, rightExtraTypeAtt, "GKSection::rightExtraTypeAtt") ? rightExtraType : leftExtraType)
            = GKSectionExtraType(type);
    } else {
        GKBezierCurve::setDataValue(col, value);
        return;
    }
    increaseTick();
    setStatus(eModified);
}

// ---- after a load ----

bool GKSection::checkForValidity(GKDataStream& stream)
{
    const bool inherited = GKPolyline::checkForValidity(stream);
    if (inherited) {
        origin = dynamic_cast<GKNode*>(stream.isAnInvalidRestoredObject(origin));
        destination = dynamic_cast<GKNode*>(stream.isAnInvalidRestoredObject(destination));
    }
    return inherited && !lanes.isEmpty();
}

void GKSection::postRestore(GKDataStream& stream)
{
    GKColumn* vdf = column(vdfAtt, "GKSection::vdfAtt");
    GKObject* own = vdf ? GKObject::getDataValueObject(vdf) : nullptr;
    if (own && !GKIsVolumeDelayFunction(own))
        setDataValueObject(vdf, nullptr);
    // One crossing at each end: later ones found at the same end are deleted.
    QVector<GKPedestrianCrossing*> surplus;
    if (QVector<GKGeoObject*>* tops = getTopObjects()) {
        bool atEnd = false;
        bool atBeginning = false;
        for (GKGeoObject* top : *tops) {
            auto* crossing = dynamic_cast<GKPedestrianCrossing*>(top);
            if (!crossing)
                continue;
            bool& taken = crossing->isAtTheEnd() ? atEnd : atBeginning;
            if (taken)
                surplus.append(crossing);
            taken = true;
        }
    }
    GKModel* owner = getModel();
    for (GKPedestrianCrossing* crossing : surplus) {
        qDebug("Pedestrian Crossing %d Deleted at Section PostRestore", int(crossing->getId()));
        if (owner)
            delete owner->getCommander().addCommand(crossing->getDelCmd());
    }
    GKPolyline::postRestore(stream);
}

// ---- copy ----

GKObject* GKSection::clone() const
{
    GKObject* copy = GKBezierCurve::clone();
    auto* section = dynamic_cast<GKSection*>(copy);
    if (!section)
        return copy;
    section->origin = origin;
    section->destination = destination;
    section->laneWidth = laneWidth;
    section->speed = speed;
    section->lanes = lanes;
    section->roadType = roadType;
    section->entranceLineAngle = entranceLineAngle;
    section->exitLineAngle = exitLineAngle;
    section->detailLevel = detailLevel;
    section->autoIntermediateHeight = autoIntermediateHeight;
    section->speedDetailed.reset(
        speedDetailed ? new QVector<GKSectionSpeedDetailed>(*speedDetailed) : nullptr);
    const struct
    {
        GKColumn* pointer;
        const char* name;
        QVariant value;
    } extras[] = {
        { rightExtraTypeAtt, "GKSection::rightExtraTypeAtt", int(rightExtraType) },
        { rightExtraWidthAtt, "GKSection::rightExtraWidthAtt", double(rightExtraWidth) },
        { leftExtraTypeAtt, "GKSection::leftExtraTypeAtt", int(leftExtraType) },
        { leftExtraWidthAtt, "GKSection::leftExtraWidthAtt", double(leftExtraWidth) },
        { rightParkingSizeAtt, "GKSection::rightParkingSizeAtt", double(rightParkingSize) },
        { rightParkingAngleAtt, "GKSection::rightParkingAngleAtt", double(rightParkingAngle) },
        { leftParkingSizeAtt, "GKSection::leftParkingSizeAtt", double(leftParkingSize) },
        { leftParkingAngleAtt, "GKSection::leftParkingAngleAtt", double(leftParkingAngle) },
    };
    for (const auto& extra : extras)
        section->setColumnValue(extra.pointer, extra.name, extra.value);
    return copy;
}

// ---- computed columns ----

namespace {
int numberOfReservedLanes(const GKObject* object)
{
    const auto* section = dynamic_cast<const GKSection*>(object);
    if (!section)
        return 0;
    int count = 0;
    for (const GKSectionLane& lane : section->getLanes())
        count += lane.isReserved() ? 1 : 0;
    return count;
}

bool isInsideRoundabout(const GKObject* object)
{
    const auto* section = dynamic_cast<const GKSection*>(object);
    if (!section || !section->getOrigin() || !section->getDestination())
        return false;
    GKNode* role = section->getOrigin()->getRoundaboutRole();
    return role && role == section->getDestination()->getRoundaboutRole();
}
} // namespace

void GKSectionInitType(GKModel* model, GKType* type)
{
    if (!type)
        return;
    using C = GKColumn;
    const auto add = [type](GKColumn** pointer, const char* name, const char* userName, C::Type valueType,
                         C::GKColumnType storage) {
        GKColumn* added
            = type->addColumn(QLatin1String(name), GKSection::tr(userName), valueType, storage, false);
        if (pointer)
            *pointer = added;
        return added;
    };
    GKType* nodeType = model ? model->getType(QStringLiteral("GKNode")) : nullptr;
    GKType* roadType = model ? model->getType(QStringLiteral("GKRoadType")) : nullptr;
    GKType* functionType = model ? model->getType(QStringLiteral("GKFunctionCost")) : nullptr;

    GKColumn* c = add(&GKSection::originNodeAtt, "GKSection::originNodeAtt", QT_TR_NOOP("Origin Node"),
        C::Object, C::eInternal);
    c->setObjectType(nodeType);
    c->setEditable(false);
    c = add(&GKSection::destinationNodeAtt, "GKSection::destinationNodeAtt", QT_TR_NOOP("Destination Node"),
        C::Object, C::eInternal);
    c->setObjectType(nodeType);
    c->setEditable(false);
    add(&GKSection::nblanesAtt, "GKSection::nblanesAtt", QT_TR_NOOP("Number of Lanes"), C::Int, C::eInternal);
    add(&GKSection::nbFullLanesAtt, "GKSection::nbFullLanesAtt", QT_TR_NOOP("Number of Main Lanes"), C::Int,
        C::eInternal)
        ->setEditable(false);
    add(&GKSection::speedAtt, "GKSection::speedAtt", QT_TR_NOOP("Speed"), C::Double, C::eInternal)
        ->setConversion(C::eSpeedConversion);
    add(&GKSection::laneWidthAtt, "GKSection::laneWidthAtt", QT_TR_NOOP("Lane Width"), C::Double,
        C::eInternal)
        ->setConversion(C::eLengthConversion);
    add(&GKSection::capacityAtt, "GKSection::capacityAtt", QT_TR_NOOP("Capacity"), C::Double, C::eExternal);
    add(&GKSection::distanceZone1Att, "GKSection::distanceZone1Att", QT_TR_NOOP("Distance Zone 1"), C::Double,
        C::eExternal);
    add(&GKSection::distanceZone2Att, "GKSection::distanceZone2Att", QT_TR_NOOP("Distance Zone 2"), C::Double,
        C::eExternal);
    add(&GKSection::distanceOnRampAtt, "GKSection::distanceOnRampAtt", QT_TR_NOOP("On Ramp"), C::Double,
        C::eExternal);
    add(&GKSection::yellowBoxSpeedAtt, "GKSection::yellowBoxSpeedAtt", QT_TR_NOOP("Yellow Box Speed"),
        C::Double, C::eExternal)
        ->setConversion(C::eSpeedConversion);
    add(&GKSection::visibilityDistanceAtt, "GKSection::visibilityDistanceAtt",
        QT_TR_NOOP("Visibility Distance"), C::Double, C::eExternal)
        ->setConversion(C::eLengthConversion);
    add(&GKSection::userDefinedCostAtt, "GKSection::userDefinedCostAtt", QT_TR_NOOP("User Defined Cost"),
        C::Double, C::eExternal);
    add(&GKSection::userDefinedCost2Att, "GKSection::userDefinedCost2Att",
        QT_TR_NOOP("Second User Defined Cost"), C::Double, C::eExternal);
    add(&GKSection::userDefinedCost3Att, "GKSection::userDefinedCost3Att",
        QT_TR_NOOP("Third User Defined Cost"), C::Double, C::eExternal);
    add(&GKSection::additionalVolumeAtt, "GKSection::additionalVolumeAtt", QT_TR_NOOP("Additional Volume"),
        C::Double, C::eExternal);
    add(&GKSection::maxGivewayTimeVarAtt, "GKSection::maxGivewayTimeAtt",
        QT_TR_NOOP("Maximum Give Way Time Variation"), C::Double, C::eExternal);
    c = add(&GKSection::vdfAtt, "GKSection::vdfAtt", QT_TR_NOOP("Volume Delay Function"), C::Object,
        C::eExternal);
    c->setObjectType(functionType);
    c->setObjectCanBeNull(true);
    c->setNullObjectText(GKSection::tr("Use Road Type Function"));
    c->setObjectFilter(GKFunctionCostVDFFilterFunction);
    add(&GKSection::roadTypeAtt, "GKSection::roadTypeAtt", QT_TR_NOOP("Road Type"), C::Object, C::eInternal)
        ->setObjectType(roadType);
    add(&GKSection::inherentSpeedAtt, "GKSection::inherentSpeedAtt", QT_TR_NOOP("Inherent Speed"), C::Double,
        C::eInternal)
        ->setConversion(C::eSpeedConversion);
    add(&GKSection::reactionTimeVariationAtt, "GKSection::reactionTimeVariationAtt",
        QT_TR_NOOP("Reaction Time Variation"), C::Double, C::eExternal);
    add(&GKSection::jamDensityAtt, "GKSection::jamDensityAtt", QT_TR_NOOP("Jam Density"), C::Double,
        C::eExternal);
    add(&GKSection::reactionTimeFactorAtt, "GKSection::reactionTimeFactorAtt",
        QT_TR_NOOP("Reaction Time factor"), C::Double, C::eExternal);
    add(&GKSection::compulsoryLookaheadAtt, "GKSection::compulsoryLookaheadAtt",
        QT_TR_NOOP("Compulsory Look-ahead"), C::Bool, C::eExternal);
    add(&GKSection::useLocalLookaheadAtt, "GKSection::useLocalLookaheadAtt",
        QT_TR_NOOP("Local Look-ahead enabled"), C::Bool, C::eExternal);
    add(&GKSection::localLookaheadAtt, "GKSection::localLookaheadAtt", QT_TR_NOOP("Local Look-ahead"), C::Int,
        C::eExternal);
    add(nullptr, lookaheadDistanceName, QT_TR_NOOP("Look-ahead Distance"), C::Double, C::eExternal);
    add(&GKSection::rightExtraWidthAtt, "GKSection::rightExtraWidthAtt", QT_TR_NOOP("Right Extra Width"),
        C::Double, C::eInternal)
        ->setConversion(C::eLengthConversion);
    add(&GKSection::leftExtraWidthAtt, "GKSection::leftExtraWidthAtt", QT_TR_NOOP("Left Extra Width"),
        C::Double, C::eInternal)
        ->setConversion(C::eLengthConversion);
    for (GKColumn** extra : { &GKSection::rightExtraTypeAtt, &GKSection::leftExtraTypeAtt }) {
        const bool right = extra == &GKSection::rightExtraTypeAtt;
        c = add(extra, right ? "GKSection::rightExtraTypeAtt" : "GKSection::leftExtraTypeAtt",
            right ? QT_TR_NOOP("Right Extra Type") : QT_TR_NOOP("Left Extra Type"), C::Enum, C::eInternal);
        c->setEnumString(0, GKSection::tr("None"));
        c->setEnumString(1, GKSection::tr("Parking"));
        c->setEnumString(2, GKSection::tr("Shoulder"));
    }
    add(&GKSection::rightParkingSizeAtt, "GKSection::rightParkingSizeAtt", QT_TR_NOOP("Right Parking Size"),
        C::Double, C::eInternal)
        ->setConversion(C::eLengthConversion);
    add(&GKSection::leftParkingSizeAtt, "GKSection::leftParkingSizeAtt", QT_TR_NOOP("Left Parking Size"),
        C::Double, C::eInternal)
        ->setConversion(C::eLengthConversion);
    add(&GKSection::rightParkingAngleAtt, "GKSection::rightParkingAngleAtt",
        QT_TR_NOOP("Right Parking Angle"), C::Double, C::eInternal);
    add(&GKSection::leftParkingAngleAtt, "GKSection::leftParkingAngleAtt", QT_TR_NOOP("Left Parking Angle"),
        C::Double, C::eInternal);
    add(&GKSection::hasDetailedSpeedAtt, "GKSection::hasDetailedSpeedAtt", QT_TR_NOOP("Has Detailed Speed"),
        C::Bool, C::eInternal)
        ->setEditable(false);
    add(nullptr, "GKSection::numberOfReservedLanes", QT_TR_NOOP("Number of Reserved Lanes"), C::Int,
        C::eCFunction)
        ->setCFunction(&numberOfReservedLanes);
    // A Boolean computed column: the object answers through the function's own signature.
    add(nullptr, "GKSection::isInsideRondabout", QT_TR_NOOP("Is Inside a Roundabout"), C::Bool, C::eCFunction)
        ->setCFunction(reinterpret_cast<GKColumn::CFunction>(&isInsideRoundabout));
    add(nullptr, attractivenessName, QT_TR_NOOP("Attractiveness"), C::Double, C::eExternal);
    add(nullptr, useCapacityMacroName, QT_TR_NOOP("Use Attractiveness"), C::Bool, C::eExternal);
    for (const char* pen :
        { "GKPolyline::penSizeAttr", "GKPolyline::penStyleAttr", "GKPolyline::penColorAttr" }) {
        if (GKColumn* banned = model ? model->getColumn(QLatin1String(pen)) : nullptr)
            type->addBannedColumn(banned);
    }
}

GKObject* GKSectionFactory(GKModel*, GKType*)
{
    return new GKSection();
}

GKGeoObjectCutCmd* GKSection::getCutCmd(const GKPoint& a, const GKPoint& b, bool withNode)
{
    GKPoint crossing;
    GKPoint controlPoint;
    int segment = -1;
    // The line may cross anywhere over the carriageway: half its width is on the section.
    if (!GKBezierCurveCutCmd::locateCut(*this, a, b, getWidth() * 0.5, crossing, controlPoint, segment))
        return nullptr;
    auto* command = new GKSectionCutCmd();
    command->setCut(crossing, controlPoint, segment);
    if (!command->init(this, a, b, withNode)) {
        delete command;
        return nullptr;
    }
    return command;
}

GKObjectDelCmd* GKSection::getDelCmd()
{
    const unsigned int selectedCount = getNbSelPoints();
    if (selectedCount > 0 && selectedCount + 1 < nbPoints())
        return GKObjectDelCmd::prepare(new GKBezierCurveDeleteVertexCmd(), this);
    return GKObjectDelCmd::prepare(new GKSectionDelCmd(), this);
}
