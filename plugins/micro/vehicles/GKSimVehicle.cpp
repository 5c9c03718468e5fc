#include "plugins/micro/vehicles/GKSimVehicle.h"

#include "kernel/core/GKModel.h"
#include "kernel/core/GKType.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/network/GKSection.h"
#include "kernel/scenario/GKReplication.h"
#include "kernel/scenario/GKTimeSerie.h"
#include "kernel/scene/GKMobileAgent.h"
#include "microkernel/api/QKIApi.h"
#include "microkernel/behaviour/veh.h"
#include "microkernel/demand/centroide.h"
#include "plugins/micro/vehicles/GKSimVehicleDelCmd.h"
#include "plugins/micro/vehicles/GVemoraRunVehicles.h"

#include <QHash>
#include <QObject>

#include <new>

VRX_DECLARE_TYPE(GKSimVehicle)

namespace {

QHash<const GKModel*, GKSimVehicleColumns>& columnsByModel()
{
    static QHash<const GKModel*, GKSimVehicleColumns> byModel;
    return byModel;
}

/// The model's entry, dropped when the type goes with its model.
GKSimVehicleColumns& registerColumns(GKModel* model, GKType* type)
{
    QObject::connect(type, &QObject::destroyed, [model]() { columnsByModel().remove(model); });
    return columnsByModel()[model];
}

const veh* kernelVehicle(const void* vehicle)
{
    return static_cast<const veh*>(vehicle);
}

veh* mutableKernelVehicle(void* vehicle)
{
    return static_cast<veh*>(vehicle);
}

int extraKind(const veh* vehicle)
{
    return vehicle && vehicle->extraInf ? vehicle->extraInf->GetExtraInfType() : 0;
}

const VehODInf* odInfo(const veh* vehicle)
{
    return extraKind(vehicle) == VehExtraInf::eOD ? static_cast<const VehODInf*>(vehicle->extraInf) : nullptr;
}

/// A model lane for a kernel lane: kernel lanes count from the other side of the section.
int modelLane(int kernelLane, const GKSection* section)
{
    if (kernelLane < 0 || !section)
        return -1;
    return int(section->getNbLanes()) - kernelLane;
}

GKColumn* addFixedColumn(
    GKType* type, const char* name, const QString& user, GKColumn::Type valueType, bool dynamic)
{
    GKColumn* column = type->addColumn(QLatin1String(name), user, valueType, GKColumn::eInternal, dynamic);
    column->setEditable(false);
    return column;
}

const QString& emptyString()
{
    static const QString empty;
    return empty;
}

} // namespace

GKSimVehicle::GKSimVehicle() = default;

GKSimVehicle::~GKSimVehicle() = default;

const GKSimVehicleColumns& GKSimVehicle::getColumns(const GKModel* model)
{
    static const GKSimVehicleColumns none;
    const auto found = columnsByModel().constFind(model);
    return found == columnsByModel().constEnd() ? none : found.value();
}

unsigned int GKSimVehicle::getVemoraId() const
{
    const veh* vehicle = kernelVehicle(vemoraVehicle);
    return vehicle ? unsigned(vehicle->idVeh) : 0u;
}

double GKSimVehicle::getLength() const
{
    const veh* vehicle = kernelVehicle(vemoraVehicle);
    return vehicle ? vehicle->length : 0.0;
}

double GKSimVehicle::getWidth() const
{
    const veh* vehicle = kernelVehicle(vemoraVehicle);
    return vehicle ? vehicle->width : 0.0;
}

double GKSimVehicle::getTotalDistance() const
{
    const veh* vehicle = kernelVehicle(vemoraVehicle);
    return vehicle ? vehicle->totalDistance : 0.0;
}

double GKSimVehicle::getSpeedKmh() const
{
    const veh* vehicle = kernelVehicle(vemoraVehicle);
    return vehicle ? vehicle->speed * double(3.6f) : 0.0;
}

double GKSimVehicle::getAcceleration() const
{
    const veh* vehicle = kernelVehicle(vemoraVehicle);
    const double step = QKIGetSimulationStepTime();
    if (!vehicle || step <= 0.0)
        return 0.0;
    const double previous = vehicle->speedHistory ? vehicle->speedHistory[0] : vehicle->speed;
    return (vehicle->speed - previous) / step;
}

bool GKSimVehicle::isDoingAStop() const
{
    // Stops of public-transport and fleet vehicles are not simulated by the kernel yet.
    return false;
}

void GKSimVehicle::setPosition(const GKPoint& front, double backX, double backY, double backZ)
{
    lastPosition = getPosition();
    backPosition = GKPoint(backX, backY, backZ);
    GKDPoint::setPosition(front);
}

void GKSimVehicle::calcCurrentMidPos()
{
    const GKPoint& front = getPosition();
    midPosition = GKPoint(
        (front.x + backPosition.x) / 2.0, (front.y + backPosition.y) / 2.0, (front.z + backPosition.z) / 2.0);
}

void GKSimVehicle::setGKLane(int kernelLane, GKSection* section)
{
    lane = modelLane(kernelLane, section);
}

void GKSimVehicle::setNextGKSection(GKSection* section, int kernelLane)
{
    nextSection = section;
    nextLane = modelLane(kernelLane, section);
}

void GKSimVehicle::setNextNextGKSection(GKSection* section, int kernelLane)
{
    nextNextSection = section;
    nextNextLane = modelLane(kernelLane, section);
}

unsigned int GKSimVehicle::getOriginCentroid() const
{
    const VehODInf* od = odInfo(kernelVehicle(vemoraVehicle));
    return od && od->origin ? unsigned(od->origin->id) : 0u;
}

unsigned int GKSimVehicle::getDestinationCentroid() const
{
    const VehODInf* od = odInfo(kernelVehicle(vemoraVehicle));
    return od && od->destination ? unsigned(od->destination->id) : 0u;
}

bool GKSimVehicle::isLost() const
{
    // The kernel keeps no lost mark on its O/D records yet.
    return false;
}

bool GKSimVehicle::isPublicTransport() const
{
    return extraKind(kernelVehicle(vemoraVehicle)) == VehExtraInf::ePT;
}

bool GKSimVehicle::isFleetVehicle() const
{
    return extraKind(kernelVehicle(vemoraVehicle)) == VehExtraInf::eFleet;
}

bool GKSimVehicle::isEnRouted() const
{
    return vemoraVehicle && QKIVehIsEnRouteEnabled(mutableKernelVehicle(vemoraVehicle));
}

bool GKSimVehicle::isEquipped() const
{
    return vemoraVehicle && QKIVehIsEquipped(mutableKernelVehicle(vemoraVehicle));
}

bool GKSimVehicle::isTracked() const
{
    return vemoraVehicle && QKIVehIsTracked(mutableKernelVehicle(vemoraVehicle));
}

int GKSimVehicle::getPathType() const
{
    return vemoraVehicle ? QKIVehPathType(mutableKernelVehicle(vemoraVehicle)) : -1;
}

void GKSimVehicle::setStopped(bool value)
{
    if (value == stopped)
        return;
    if (stopped)
        lastStopped = true;
    stopped = value;
    increaseTick();
}

bool GKSimVehicle::isInsideBusTerminus() const
{
    // Bus terminals are not simulated by the kernel yet.
    return false;
}

// ---- attribute values ----

const QString& GKSimVehicle::getDataValueString(const GKColumn* column, const GKContext& context) const
{
    if (!column)
        return emptyString();
    if (column->getStoreType() == GKColumn::eInternal && column == columns().vehicleTypeAtt)
        return vehicleType ? vehicleType->getName() : emptyString();
    return GKObject::getDataValueString(column, context);
}

bool GKSimVehicle::getDataValueBool(const GKColumn* column, const GKContext& context) const
{
    if (!column)
        return false;
    if (column->getStoreType() == GKColumn::eInternal) {
        const GKSimVehicleColumns& c = columns();
        if (column == c.lostAtt)
            return isLost();
        if (column == c.publicTransportAtt)
            return isPublicTransport();
        if (column == c.enroutedAtt)
            return isEnRouted();
        if (column == c.equippedAtt)
            return isEquipped();
        if (column == c.trackedAtt)
            return isTracked();
        if (column == c.fleetAtt)
            return isFleetVehicle();
    }
    return GKObject::getDataValueBool(column, context);
}

int GKSimVehicle::getDataValueInt(const GKColumn* column, const GKContext& context) const
{
    if (!column)
        return 0;
    if (column->getStoreType() == GKColumn::eInternal) {
        const GKSimVehicleColumns& c = columns();
        if (column == c.originCentroidAtt)
            return int(getOriginCentroid());
        if (column == c.destinationCentroidAtt)
            return int(getDestinationCentroid());
        if (column == c.turnAreaAtt)
            return turnArea;
        if (column == c.vemoraIdAtt)
            return int(getVemoraId());
        if (column == c.pathTypeAtt)
            return getPathType();
        // The kernel counts no lost turnings per vehicle yet.
        if (column == c.nbLostTurningsAtt || column == c.firstLostWhereAtt)
            return 0;
    }
    return GKGeoObject::getDataValueInt(column, context);
}

double GKSimVehicle::getDataValueDouble(const GKColumn* column, const GKContext& context) const
{
    if (!column)
        return 0.0;
    if (column->getStoreType() == GKColumn::eInternal) {
        const GKSimVehicleColumns& c = columns();
        const veh* vehicle = kernelVehicle(vemoraVehicle);
        if (column == c.speedAtt)
            return getSpeedKmh();
        if (column == c.accelerationAtt)
            return getAcceleration();
        if (column == c.distanceAtt)
            return getTotalDistance();
        if (column == c.systemTimeAtt)
            return vehicle ? vehicle->systemEntranceTime : 0.0;
        if (column == c.reactionTimeAtt)
            return vehicle ? vehicle->reactionTime : 0.0;
        if (column == c.reactionTimeAtStopAtt)
            return vehicle ? vehicle->reactionTimeAtStop : 0.0;
        if (column == c.reactionTimeAtTrafficLightAtt)
            return vehicle ? vehicle->reactionTimeAtTrafficLight : 0.0;
        if (column == c.lengthAtt)
            return getLength();
        if (column == c.widthAtt)
            return getWidth();
    }
    return GKGeoObject::getDataValueDouble(column, context);
}

QString GKSimVehicle::getToolTipString() const
{
    return GKGeoObject::getToolTipString() + tr("\nVEMORA Id: %1").arg(getVemoraId());
}

GKBBox GKSimVehicle::getBBox() const
{
    const GKPoint& front = getPosition();
    GKBBox box;
    if (front.x == backPosition.x && front.y == backPosition.y && front.z == backPosition.z)
        return box;
    box.expand3D(front);
    box.expand3D(GKPoint(backPosition.x, backPosition.y, front.z));
    return box;
}

GKObjectDelCmd* GKSimVehicle::getDelCmd()
{
    auto* command = new GKSimVehicleDelCmd();
    command->init(this);
    return command;
}

// ---- time series ----

void GKSimVehicle::initColumns()
{
    GKModel* model = getModel();
    GKType* own = model ? model->getType(QStringLiteral("GKSimVehicle")) : nullptr;
    if (!own || !columnsByModel().contains(model))
        return;
    GKSimVehicleColumns& c = columnsByModel()[model];
    if (c.distanceTSAtt && c.speedTSAtt && c.accelerationTSAtt)
        return;
    // On the base type, so that every kind of simulated vehicle has them.
    struct Series
    {
        GKColumn** slot;
        const char* name;
        QString user;
        GKColumn::GKColumnConversion conversion;
    };
    const Series series[] = {
        { &c.distanceTSAtt, "GKSimVehicle::distanceTSAtt", tr("Distance"), GKColumn::eLengthConversion },
        { &c.speedTSAtt, "GKSimVehicle::speedTSAtt", tr("TS Speed"), GKColumn::eSpeedConversion },
        { &c.accelerationTSAtt, "GKSimVehicle::accelerationTSAtt", tr("TS Acceleration"),
            GKColumn::eAccelerationConversion },
    };
    const QString typeName = getType() ? getType()->getName() : QString();
    for (const Series& s : series) {
        GKColumn* column = own->getColumn(QLatin1String(s.name), GKType::eOnlyThisType);
        if (!column)
            column = own->addColumn(
                QLatin1String(s.name), s.user, GKColumn::TimeSerie, GKColumn::eTemporal, true);
        column->setConversion(s.conversion);
        if (simulator)
            column->setOriginator(simulator->getReplication());
        column->setContentName(QStringList() << s.user << typeName);
        column->setContentNameDescription(QStringList() << tr("Variable") << tr("Vehicle Type"));
        *s.slot = column;
    }
}

void GKSimVehicle::appendTSValues()
{
    if (!simulator)
        return;
    const GKSimVehicleColumns& c = columns();
    if (c.speedTSAtt)
        setDataValueInTS(c.speedTSAtt, -1, getSpeedKmh(), 0.0, simulator->getVehicleSpeedTSDescription(), 0);
    if (c.distanceTSAtt)
        setDataValueInTS(
            c.distanceTSAtt, -1, getTotalDistance(), 0.0, simulator->getVehicleDistanceTSDescription(), 0);
    if (c.accelerationTSAtt)
        setDataValueInTS(c.accelerationTSAtt, -1, getAcceleration(), 0.0,
            simulator->getVehicleAccelerationTSDescription(), 0);
}

void GKSimVehicle::setCollectTS(bool value)
{
    if (value == collectTS)
        return;
    collectTS = value;
    if (value) {
        startTimeCollectTS = simulator ? simulator->getSimTime() : QDateTime();
        appendTSValues();
        return;
    }
    const GKSimVehicleColumns& c = columns();
    for (GKColumn* column : { c.distanceTSAtt, c.speedTSAtt, c.accelerationTSAtt })
        if (GKTimeSerie* serie = column ? getDataValueTS(column) : nullptr)
            serie->clear();
}

// ---- type ----

void GKSimVehicleInitType(GKModel* model, GKType* type)
{
    if (!model || !type)
        return;
    GKSimVehicleColumns& c = registerColumns(model, type);
    c.vehicleTypeAtt = addFixedColumn(
        type, "GKSimVehicle::vehicleTypeAtt", GKSimVehicle::tr("Vehicle Type"), GKColumn::String, false);
    c.originCentroidAtt = addFixedColumn(
        type, "GKSimVehicle::originCentroidAtt", GKSimVehicle::tr("Origin"), GKColumn::Object, false);
    c.originCentroidAtt->setObjectType(model->getType(QStringLiteral("GKCentroid")));
    c.destinationCentroidAtt = addFixedColumn(type, "GKSimVehicle::destinationCentroidAtt",
        GKSimVehicle::tr("Destination"), GKColumn::Object, false);
    c.destinationCentroidAtt->setObjectType(model->getType(QStringLiteral("GKCentroid")));
    c.speedAtt
        = addFixedColumn(type, "GKSimVehicle::speedAtt", GKSimVehicle::tr("Speed"), GKColumn::Double, true);
    c.speedAtt->setConversion(GKColumn::eSpeedConversion);
    c.accelerationAtt = addFixedColumn(
        type, "GKSimVehicle::accelerationAtt", GKSimVehicle::tr("Acceleration"), GKColumn::Double, true);
    c.accelerationAtt->setConversion(GKColumn::eAccelerationConversion);
    c.distanceAtt = addFixedColumn(
        type, "GKSimVehicle::distanceAtt", GKSimVehicle::tr("Distance"), GKColumn::Double, true);
    c.distanceAtt->setConversion(GKColumn::eLengthConversion);
    c.systemTimeAtt = addFixedColumn(
        type, "GKSimVehicle::systemTimeAtt", GKSimVehicle::tr("Entry Time"), GKColumn::Double, true);
    c.turnAreaAtt = addFixedColumn(
        type, "GKSimVehicle::turnAreaAtt", GKSimVehicle::tr("Turn Area"), GKColumn::Int, true);
    c.lostAtt = addFixedColumn(type, "GKSimVehicle::lostAtt", GKSimVehicle::tr("Lost"), GKColumn::Bool, true);
    c.publicTransportAtt = addFixedColumn(type, "GKSimVehicle::publicTransportAtt",
        GKSimVehicle::tr("Public Transport"), GKColumn::Bool, false);
    c.fleetAtt
        = addFixedColumn(type, "GKSimVehicle::fleetAtt", GKSimVehicle::tr("Fleet"), GKColumn::Bool, false);
    c.enroutedAtt = addFixedColumn(
        type, "GKSimVehicle::enroutedAtt", GKSimVehicle::tr("EnRouted"), GKColumn::Bool, true);
    c.equippedAtt = addFixedColumn(
        type, "GKSimVehicle::equippedAtt", GKSimVehicle::tr("Equipped"), GKColumn::Bool, false);
    c.trackedAtt
        = addFixedColumn(type, "GKSimVehicle::trackedAtt", GKSimVehicle::tr("Tracked"), GKColumn::Bool, true);
    c.vemoraIdAtt = addFixedColumn(
        type, "GKSimVehicle::vemoraIdAtt", GKSimVehicle::tr("Vemora ID"), GKColumn::Int, true);
    c.reactionTimeAtt = addFixedColumn(
        type, "GKSimVehicle::reactionTimeAtt", GKSimVehicle::tr("Reaction Time"), GKColumn::Double, true);
    c.reactionTimeAtStopAtt = addFixedColumn(type, "GKSimVehicle::reactionTimeAtStopAtt",
        GKSimVehicle::tr("Reaction Time At Stop"), GKColumn::Double, true);
    c.reactionTimeAtTrafficLightAtt = addFixedColumn(type, "GKSimVehicle::reactionTimeAtTrafficLightAtt",
        GKSimVehicle::tr("Reaction Time At Traffic Light"), GKColumn::Double, true);
    c.lengthAtt
        = addFixedColumn(type, "GKSimVehicle::lengthAtt", GKSimVehicle::tr("Length"), GKColumn::Double, true);
    c.lengthAtt->setConversion(GKColumn::eLengthConversion);
    c.widthAtt
        = addFixedColumn(type, "GKSimVehicle::widthAtt", GKSimVehicle::tr("Width"), GKColumn::Double, true);
    c.widthAtt->setConversion(GKColumn::eLengthConversion);
    c.pathTypeAtt = addFixedColumn(
        type, "GKSimVehicle::pathTypeAtt", GKSimVehicle::tr("Path Type"), GKColumn::Enum, true);
    // "No Path" (-1) has no key: the column's enumeration takes -1 as "next free key".
    c.pathTypeAtt->setEnumString(0, GKSimVehicle::tr("Route Choice Path"));
    c.pathTypeAtt->setEnumString(1, GKSimVehicle::tr("O/D Route"));
    c.pathTypeAtt->setEnumString(2, GKSimVehicle::tr("Path Assignment Results Path"));
    c.pathTypeAtt->setEnumString(3, GKSimVehicle::tr("Public Transport Route"));
    c.pathTypeAtt->setEnumString(4, GKSimVehicle::tr("Fleet Route"));
    c.nbLostTurningsAtt = addFixedColumn(type, "GKSimVehicle::nbLostTurningsAtt",
        GKSimVehicle::tr("Number of Lost Turnings"), GKColumn::Int, true);
    c.firstLostWhereAtt = addFixedColumn(type, "GKSimVehicle::firstLostWhereAtt",
        GKSimVehicle::tr("First Turning Lost Location"), GKColumn::Object, false);
    c.firstLostWhereAtt->setObjectType(model->getType(QStringLiteral("GKGeoObject")));
}

GKObject* GKSimVehicleFactory(GKModel*, GKType*)
{
    return new (std::nothrow) GKSimVehicle();
}

GKSimVehicleColumns& GKSimVehicle::columnsForType(GKModel* model, GKType* type)
{
    return registerColumns(model, type);
}
