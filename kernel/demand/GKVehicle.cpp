#include "kernel/demand/GKVehicle.h"

#include "kernel/commands/demand/GKVehicleDelCmd.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKType.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/demand/GKVehicleClass.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKReferenceList.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

VRX_DECLARE_TYPE(GKVehicle)

#define GK_VEHICLE_DISTRIBUTION(member)                                                                      \
    GKColumn* GKVehicle::member##Mean = nullptr;                                                             \
    GKColumn* GKVehicle::member##Dev = nullptr;                                                              \
    GKColumn* GKVehicle::member##Min = nullptr;                                                              \
    GKColumn* GKVehicle::member##Max = nullptr;
GK_VEHICLE_DISTRIBUTION(length)
GK_VEHICLE_DISTRIBUTION(width)
GK_VEHICLE_DISTRIBUTION(maxSpeed)
GK_VEHICLE_DISTRIBUTION(maxAccel)
GK_VEHICLE_DISTRIBUTION(normalDecel)
GK_VEHICLE_DISTRIBUTION(maxDecel)
GK_VEHICLE_DISTRIBUTION(speedAcceptance)
GK_VEHICLE_DISTRIBUTION(minDist)
GK_VEHICLE_DISTRIBUTION(giveWay)
GK_VEHICLE_DISTRIBUTION(guidance)
GK_VEHICLE_DISTRIBUTION(sensitivityFactor)
GK_VEHICLE_DISTRIBUTION(minimunHeadway)
#undef GK_VEHICLE_DISTRIBUTION
GKColumn* GKVehicle::equippedVehs = nullptr;
GKColumn* GKVehicle::pathAssignmentResultsPercentage = nullptr;
GKColumn* GKVehicle::ODRoutesPercentage = nullptr;
GKColumn* GKVehicle::enRoutePathAssignmentResultsPercentage = nullptr;
GKColumn* GKVehicle::enRouteODRoutesPercentage = nullptr;
GKColumn* GKVehicle::enRouteRouteChoiceModelsPercentage = nullptr;
GKColumn* GKVehicle::cruisingTolerance = nullptr;
GKColumn* GKVehicle::pcus = nullptr;
GKColumn* GKVehicle::keepFastLane = nullptr;
GKColumn* GKVehicle::overtakeNotLegacy = nullptr;
GKColumn* GKVehicle::imprudenceLaneChange = nullptr;
GKColumn* GKVehicle::sensitivityImprudenceLaneChange = nullptr;
GKColumn* GKVehicle::fiFuel = nullptr;
GKColumn* GKVehicle::c1Fuel = nullptr;
GKColumn* GKVehicle::c2Fuel = nullptr;
GKColumn* GKVehicle::f1Fuel = nullptr;
GKColumn* GKVehicle::f2Fuel = nullptr;
GKColumn* GKVehicle::fdFuel = nullptr;
GKColumn* GKVehicle::vmFuel = nullptr;
GKColumn* GKVehicle::maxCapacityAtt = nullptr;
GKColumn* GKVehicle::maxCapacityTypeAtt = nullptr;

namespace {

const char* const context = "GKVehicle";
const double notSet = std::nan("");

// One attribute drawn from a distribution: mean, deviation, minimum and maximum columns.
struct DistributionRow
{
    const char* name; // internal name without the suffix
    const char* userName; // user name without the suffix
    GKColumn** columns[4];
    GKColumn::GKColumnConversion conversion;
    double defaults[4];
};

// Declaration order is part of the type's column order.
const DistributionRow distributionRows[] = {
    { "GKVehicle::length", "Length",
        { &GKVehicle::lengthMean, &GKVehicle::lengthDev, &GKVehicle::lengthMin, &GKVehicle::lengthMax },
        GKColumn::eLengthConversion, { 4, 0, 4, 4 } },
    { "GKVehicle::width", "Width",
        { &GKVehicle::widthMean, &GKVehicle::widthDev, &GKVehicle::widthMin, &GKVehicle::widthMax },
        GKColumn::eLengthConversion, { 2, 0, 2, 2 } },
    { "GKVehicle::maxSpeed", "Max Desired Speed",
        { &GKVehicle::maxSpeedMean, &GKVehicle::maxSpeedDev, &GKVehicle::maxSpeedMin,
            &GKVehicle::maxSpeedMax },
        GKColumn::eSpeedConversion, { 80, 0, 80, 80 } },
    { "GKVehicle::maxAccel", "Max Acceleration",
        { &GKVehicle::maxAccelMean, &GKVehicle::maxAccelDev, &GKVehicle::maxAccelMin,
            &GKVehicle::maxAccelMax },
        GKColumn::eAccelerationConversion, { 3, 0, 3, 3 } },
    { "GKVehicle::normalAccel", "Normal Deceleration",
        { &GKVehicle::normalDecelMean, &GKVehicle::normalDecelDev, &GKVehicle::normalDecelMin,
            &GKVehicle::normalDecelMax },
        GKColumn::eAccelerationConversion, { 4, 0, 4, 4 } },
    { "GKVehicle::maxDecel", "Max Deceleration",
        { &GKVehicle::maxDecelMean, &GKVehicle::maxDecelDev, &GKVehicle::maxDecelMin,
            &GKVehicle::maxDecelMax },
        GKColumn::eAccelerationConversion, { 6, 0, 6, 6 } },
    { "GKVehicle::speedAcceptance", "Speed Acceptance",
        { &GKVehicle::speedAcceptanceMean, &GKVehicle::speedAcceptanceDev, &GKVehicle::speedAcceptanceMin,
            &GKVehicle::speedAcceptanceMax },
        GKColumn::eNoConversion, { 1, 0, 1, 1 } },
    { "GKVehicle::minDist", "Min Distance Veh.",
        { &GKVehicle::minDistMean, &GKVehicle::minDistDev, &GKVehicle::minDistMin, &GKVehicle::minDistMax },
        GKColumn::eLengthConversion, { 1, 0, 1, 1 } },
    // No static pointers: found by name.
    { "GKVehicle::minimumSafetyDistance", "Minimum Safety Distance", { nullptr, nullptr, nullptr, nullptr },
        GKColumn::eLengthConversion, { 0, 0, 0, 0 } },
    { "GKVehicle::giveWay", "Give Way Time",
        { &GKVehicle::giveWayMean, &GKVehicle::giveWayDev, &GKVehicle::giveWayMin, &GKVehicle::giveWayMax },
        GKColumn::eNoConversion, { 30, 0, 30, 30 } },
    { "GKVehicle::guidance", "Guidance Acceptance",
        { &GKVehicle::guidanceMean, &GKVehicle::guidanceDev, &GKVehicle::guidanceMin,
            &GKVehicle::guidanceMax },
        GKColumn::eNoConversion, { 100, 0, 100, 100 } },
    { "GKVehicle::sensitivityFactor", "Sensitivity Factor",
        { &GKVehicle::sensitivityFactorMean, &GKVehicle::sensitivityFactorDev,
            &GKVehicle::sensitivityFactorMin, &GKVehicle::sensitivityFactorMax },
        GKColumn::eNoConversion, { 1, 0, 1, 1 } },
    { "GKVehicle::minimunHeadway", "Minimum Headway",
        { &GKVehicle::minimunHeadwayMean, &GKVehicle::minimunHeadwayDev, &GKVehicle::minimunHeadwayMin,
            &GKVehicle::minimunHeadwayMax },
        GKColumn::eNoConversion, { 0, 0, 0, 0 } },
};

const char* const distributionSuffixes[4] = { "Mean", "Dev", "Min", "Max" };

QString distributionName(const DistributionRow& row, int part)
{
    return QLatin1String(row.name) + QLatin1String(distributionSuffixes[part]);
}

QString distributionUserName(const DistributionRow& row, int part)
{
    static const char* const userSuffixes[4] = { " Mean", " Dev.", " Min", " Max" };
    // The safety distance's minimum keeps the point its users know it by.
    const char* suffix = part == 2 && row.columns[2] == nullptr ? ". Min" : userSuffixes[part];
    return QCoreApplication::translate(
        context, (QLatin1String(row.userName) + QLatin1String(suffix)).toLatin1());
}

struct SingleRow
{
    const char* name;
    const char* userName;
    GKColumn** column;
    double defaultValue; // NaN: left unset
    bool behaviour; // compared by operator==
};

const SingleRow singleRows[] = {
    { "GKVehicle::equippedVehs", QT_TRANSLATE_NOOP("GKVehicle", "Equipped Vehicles"),
        &GKVehicle::equippedVehs, 0, true },
    { "GKVehicle::pathAssignmentResultsPercentage",
        QT_TRANSLATE_NOOP("GKVehicle", "Following Path Assignment Results"),
        &GKVehicle::pathAssignmentResultsPercentage, 100, true },
    { "GKVehicle::ODRoutesPercentage", QT_TRANSLATE_NOOP("GKVehicle", "Following O/D Routes"),
        &GKVehicle::ODRoutesPercentage, 100, true },
    { "GKVehicle::enRoutePathAssignmentResultsPercentage",
        QT_TRANSLATE_NOOP("GKVehicle", "En-Route following Path Assignment Results"),
        &GKVehicle::enRoutePathAssignmentResultsPercentage, 100, true },
    { "GKVehicle::enRouteODRoutesPercentage", QT_TRANSLATE_NOOP("GKVehicle", "En-Route following O/D Routes"),
        &GKVehicle::enRouteODRoutesPercentage, 0, true },
    { "GKVehicle::enRouteRouteChoiceModelsPercentage",
        QT_TRANSLATE_NOOP("GKVehicle", "En-Route following Route Choice Models"),
        &GKVehicle::enRouteRouteChoiceModelsPercentage, 100, true },
    { "GKVehicle::cruisingTolerance", QT_TRANSLATE_NOOP("GKVehicle", "Cruising"),
        &GKVehicle::cruisingTolerance, 0, true },
    { "GKVehicle::pcus", QT_TRANSLATE_NOOP("GKVehicle", "PCUs"), &GKVehicle::pcus, 1, true },
    { "GKVehicle::keepFastLane", QT_TRANSLATE_NOOP("GKVehicle", "Probability to Keep Fast Lane"),
        &GKVehicle::keepFastLane, 0, true },
    { "GKVehicle::overtakeNotLegacy", QT_TRANSLATE_NOOP("GKVehicle", "Probability to Overtake not legacy"),
        &GKVehicle::overtakeNotLegacy, 0, true },
    { "GKVehicle::imprudenceLaneChange",
        QT_TRANSLATE_NOOP("GKVehicle", "Percentage for Imprudence Lane Changing Cases"),
        &GKVehicle::imprudenceLaneChange, 0, true },
    { "GKVehicle::sensitivityImprudenceLaneChange",
        QT_TRANSLATE_NOOP("GKVehicle", "Sensitivity for Imprudence Lane Changing Cases"),
        &GKVehicle::sensitivityImprudenceLaneChange, 1, true },
    { "GKVehicle::fiFuel", QT_TRANSLATE_NOOP("GKVehicle", "F1 (idling)"), &GKVehicle::fiFuel, notSet, false },
    { "GKVehicle::c1Fuel", QT_TRANSLATE_NOOP("GKVehicle", "C1 (accelerating)"), &GKVehicle::c1Fuel, notSet,
        false },
    { "GKVehicle::c2Fuel", QT_TRANSLATE_NOOP("GKVehicle", "C2 (accelerating)"), &GKVehicle::c2Fuel, notSet,
        false },
    { "GKVehicle::f1Fuel", QT_TRANSLATE_NOOP("GKVehicle", "F1 (at 90 km/h)"), &GKVehicle::f1Fuel, notSet,
        false },
    { "GKVehicle::f2Fuel", QT_TRANSLATE_NOOP("GKVehicle", "F2 (at 120 km/h)"), &GKVehicle::f2Fuel, notSet,
        false },
    { "GKVehicle::fdFuel", QT_TRANSLATE_NOOP("GKVehicle", "Fd (decelerating)"), &GKVehicle::fdFuel, notSet,
        false },
    { "GKVehicle::vmFuel", QT_TRANSLATE_NOOP("GKVehicle", "Vm"), &GKVehicle::vmFuel, notSet, false },
    { "GKVehicle::maxCapacityAtt", QT_TRANSLATE_NOOP("GKVehicle", "Maximum Capacity"),
        &GKVehicle::maxCapacityAtt, 1, false },
};

const char* const capacityTypeName = "GKVehicle::maxCapacityTypeAtt";

// Every behaviour column, with a function receiving its internal name.
template <typename Visit> void forEachBehaviourColumn(Visit visit)
{
    for (const DistributionRow& row : distributionRows) {
        for (int part = 0; part < 4; ++part)
            visit(distributionName(row, part));
    }
    for (const SingleRow& row : singleRows) {
        if (row.behaviour)
            visit(QLatin1String(row.name));
    }
}

// The value of the vehicle type's column of that name in its own model; 0 without such a column.
double columnValue(const GKVehicle& vehicle, const QString& name)
{
    GKColumn* column = vehicle.getModel() ? vehicle.getModel()->getColumn(name) : nullptr;
    return column ? vehicle.getDataValueDouble(column, GKContext::anyContext) : 0.0;
}

GKVehicleReactionTimes makeReactionTimes(float time, float atStop, float atLight, float probability)
{
    GKVehicleReactionTimes record;
    record.reactionTime = time;
    record.reactionTimeAtStop = atStop;
    record.reactionTimeAtTrafficLight = atLight;
    record.probability = probability;
    return record;
}

void storeReactionTimes(GKDataStream& stream, const QVector<GKVehicleReactionTimes>& records)
{
    stream << qint32(records.size());
    for (const GKVehicleReactionTimes& r : records)
        stream << r.reactionTime << r.reactionTimeAtStop << r.reactionTimeAtTrafficLight << r.probability;
}

// Records of version 1010 on hold the time at traffic lights; before, it is the time at stop.
bool restoreReactionTimes(
    GKDataStream& stream, QVector<GKVehicleReactionTimes>& records, bool withTrafficLight)
{
    records.clear();
    qint32 count = 0;
    stream >> count;
    if (stream.status() != QDataStream::Ok || !stream.checkCount(count, withTrafficLight ? 16 : 12))
        return false;
    for (qint32 i = 0; i < count; ++i) {
        GKVehicleReactionTimes r;
        stream >> r.reactionTime >> r.reactionTimeAtStop;
        if (withTrafficLight)
            stream >> r.reactionTimeAtTrafficLight;
        else
            r.reactionTimeAtTrafficLight = r.reactionTimeAtStop;
        stream >> r.probability;
        records.append(r);
    }
    return stream.status() == QDataStream::Ok;
}

} // namespace

GKVehicle::GKVehicle()
    : ptVehicle(false)
    , articulated(false)
{
    addShape2D(0, -1.0, eBox);
}

GKVehicle::~GKVehicle() = default;

GKVehicleReactionTimes GKVehicle::defaultReactionTimes()
{
    return makeReactionTimes(0.75f, 1.35f, 1.35f, 1.0f);
}

GKVehicleReactionTimes GKVehicle::defaultReactionTimesMeso()
{
    return makeReactionTimes(1.2f, 1.6f, 1.6f, 1.0f);
}

void GKVehicle::init()
{
    GKMobileAgent::init();
    if (GKModel* owner = getModel()) {
        for (const DistributionRow& row : distributionRows) {
            for (int part = 0; part < 4; ++part) {
                if (GKColumn* column = owner->getColumn(distributionName(row, part)))
                    setDataValue(column, QVariant(row.defaults[part]));
            }
        }
        for (const SingleRow& row : singleRows) {
            GKColumn* column = owner->getColumn(QLatin1String(row.name));
            if (column && !std::isnan(row.defaultValue))
                setDataValue(column, QVariant(row.defaultValue));
        }
        if (GKColumn* column = owner->getColumn(QLatin1String(capacityTypeName)))
            setDataValue(column, QVariant(0));
    }
    if (reactionTimes.isEmpty())
        reactionTimes.append(defaultReactionTimes());
    if (reactionTimesMeso.isEmpty())
        reactionTimesMeso.append(defaultReactionTimesMeso());
}

void GKVehicle::addVehicleClass(GKVehicleClass* value)
{
    if (value && !vehicleClasses.contains(value))
        vehicleClasses.append(value);
}

void GKVehicle::removeVehicleClass(GKVehicleClass* value)
{
    vehicleClasses.removeAll(value);
}

bool GKVehicle::pertainToVehicleClass(const GKVehicleClass* value) const
{
    return std::find(vehicleClasses.begin(), vehicleClasses.end(), value) != vehicleClasses.end();
}

void GKVehicle::insertVehicleClass(int index, GKVehicleClass* value)
{
    if (!value || vehicleClasses.contains(value))
        return;
    vehicleClasses.insert(qBound(0, index, vehicleClasses.size()), value);
}

void GKVehicle::addPollutant(const GKVehiclePollutant& pollutant)
{
    removePollutant(pollutant.getName());
    pollutants.append(pollutant);
}

void GKVehicle::removePollutant(const QString& name)
{
    pollutants.erase(std::remove_if(pollutants.begin(), pollutants.end(),
                         [&name](const GKVehiclePollutant& p) { return p.getName() == name; }),
        pollutants.end());
}

void GKVehicle::renamePollutant(const QString& oldName, const QString& newName)
{
    for (GKVehiclePollutant& pollutant : pollutants) {
        if (pollutant.getName() == oldName)
            pollutant.setName(newName);
    }
}

bool GKVehicle::operator==(const GKVehicle& other) const
{
    // Each side reads its own model's column: the two may belong to different models.
    bool equal = true;
    forEachBehaviourColumn([&](const QString& name) {
        if (equal)
            equal = columnValue(*this, name) == columnValue(other, name);
    });
    return equal;
}

void GKVehicle::store(GKDataStream& stream)
{
    GKMobileAgent::store(stream);
    stream << qint8(articulated ? 1 : 0);
    for (GKVehicleClass* vehicleClass : vehicleClasses)
        stream.storeReference(vehicleClass, GKDataStream::eReferencedObject);
    stream.storeReference(GKDataStream::lastItemMark, GKDataStream::eReferencedObject);
    storeReactionTimes(stream, reactionTimes);
    storeReactionTimes(stream, reactionTimesMeso);
    stream << qint32(pollutants.size());
    for (const GKVehiclePollutant& pollutant : pollutants)
        pollutant.store(stream);
}

bool GKVehicle::restoreOldShapes(GKDataStream& stream, unsigned int version)
{
    GKObject::restore(stream);
    if (version <= 1000) {
        stream.restoreReference();
        stream.restoreReference();
    }
    qint8 flag = 0;
    stream >> flag;
    articulated = flag != 0;
    if (version > 1005) {
        stream >> flag;
        setAlwaysVertical(flag != 0);
    }
    removeAllShapes2D();
    if (version > 1003) {
        if (!restoreShapes2D(stream))
            return false;
    } else {
        qint32 kind = eBox;
        if (version > 1001)
            stream >> kind;
        if (articulated) {
            // Two halves of the mean length, as older vehicle editors drew articulated vehicles.
            const double half = columnValue(*this, QStringLiteral("GKVehicle::lengthMean")) / 2.0;
            addShape2D(0, half, GKVehicleShape2D(kind));
            addShape2D(1, half, GKVehicleShape2D(kind));
        } else {
            addShape2D(0, -1.0, GKVehicleShape2D(kind));
        }
    }
    return stream.status() == QDataStream::Ok && restoreShapes3D(stream);
}

void GKVehicle::restore(GKDataStream& stream)
{
    const unsigned int version = stream.getTypeVersion(QStringLiteral("GKVehicle"));
    if (version < 1008) {
        if (!restoreOldShapes(stream, version))
            return;
    } else {
        GKMobileAgent::restore(stream);
        qint8 flag = 0;
        stream >> flag;
        articulated = flag != 0;
    }
    vehicleClasses.clear();
    GKReadReferenceList<GKVehicleClass>(
        stream, [this](GKVehicleClass* vehicleClass) { addVehicleClass(vehicleClass); });
    const bool withTrafficLight = version >= 1010;
    bool ok = stream.status() == QDataStream::Ok;
    reactionTimes.clear();
    if (ok && version > 1002)
        ok = restoreReactionTimes(stream, reactionTimes, withTrafficLight);
    if (ok && version > 1006)
        ok = restoreReactionTimes(stream, reactionTimesMeso, withTrafficLight);
    if (reactionTimes.isEmpty())
        reactionTimes.append(defaultReactionTimes());
    if (reactionTimesMeso.isEmpty())
        reactionTimesMeso.append(defaultReactionTimesMeso());
    if (!ok || version <= 1004)
        return;
    pollutants.clear();
    qint32 count = 0;
    stream >> count;
    // A pollutant holds at least its name's length, three rates and two counts.
    if (stream.status() != QDataStream::Ok || !stream.checkCount(count, 24))
        return;
    for (qint32 i = 0; i < count; ++i) {
        GKVehiclePollutant pollutant;
        if (!pollutant.restore(stream))
            return;
        addPollutant(pollutant);
    }
}

GKObjectDelCmd* GKVehicle::getDelCmd()
{
    auto* command = new GKVehicleDelCmd();
    return GKObjectDelCmd::prepare(command, this);
}

void GKVehicleInitType(GKModel*, GKType* type)
{
    if (!type)
        return;
    for (const DistributionRow& row : distributionRows) {
        for (int part = 0; part < 4; ++part) {
            GKColumn* column = type->addColumn(distributionName(row, part), distributionUserName(row, part),
                GKColumn::Double, GKColumn::eExternal);
            if (column)
                column->setConversion(row.conversion);
            if (row.columns[part])
                *row.columns[part] = column;
        }
    }
    for (const SingleRow& row : singleRows) {
        *row.column = type->addColumn(QLatin1String(row.name),
            QCoreApplication::translate(context, row.userName), GKColumn::Double, GKColumn::eExternal);
    }
    GKVehicle::maxCapacityTypeAtt = type->addColumn(QLatin1String(capacityTypeName),
        QCoreApplication::translate(context, "Maximum Capacity Type"), GKColumn::Enum, GKColumn::eExternal);
    if (GKColumn* column = GKVehicle::maxCapacityTypeAtt) {
        column->setEnumString(0, QCoreApplication::translate(context, "Length Multiplying Factor"));
        column->setEnumString(1, QCoreApplication::translate(context, "Total Number of People"));
    }
}

GKObject* GKVehicleFactory(GKModel*, GKType*)
{
    return new GKVehicle();
}
