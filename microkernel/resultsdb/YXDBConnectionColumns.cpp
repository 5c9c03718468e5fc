// Result columns of a replication on the model's types, and the centroid results tables.
#include "microkernel/resultsdb/YXDBConnection.h"

#include "kernel/core/GKCatalogVisit.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKType.h"
#include "kernel/demand/GKTrafficDemand.h"
#include "kernel/demand/GKVehicle.h"
#include "kernel/network/GKCentroid.h"
#include "kernel/scenario/GKExperiment.h"
#include "kernel/scenario/GKReplication.h"
#include "kernel/scenario/GKScenario.h"
#include "kernel/scenario/GKScenarioInputData.h"
#include "kernel/scenario/GKTSDescription.h"

#include <QCoreApplication>

#include <cmath>

#define TR(text) QT_TRANSLATE_NOOP("QObject", text)

/// One result variable of an object kind, as its columns and description are declared.
struct YXDBColumnRow
{
    int attribute;
    /// %1: the direction word of centroids and pollutants.
    const char* name;
    /// Translated; %1: the direction label.
    const char* description;
    int conversion;
    /// Conversion kind 0 only; empty for none.
    const char* unit;
    /// Null: the translation of the unit.
    const char* translatedUnit;
    /// %1: the type's internal name.
    const char* descriptionName;
    int aggregation;
    /// Translated; null: none set.
    const char* typeName;
    /// The range 0 to this; 0: none set.
    double maximum;
    /// A null value of -1.
    bool nullValue;
    /// Object dimensions of the description; 0: left as they are.
    int objects;
    bool modelObjects;
};

namespace {

using A = YXDBResultAttributes;
constexpr bool N = true;
constexpr bool o = false;

QString translated(const char* text)
{
    return QCoreApplication::translate("QObject", text);
}

/// Fills %1 only where the pattern has it, so that fixed texts stay as they are.
QString filled(const QString& pattern, const QString& value)
{
    return pattern.contains(QLatin1String("%1")) ? pattern.arg(value) : pattern;
}

} // namespace

namespace {
// Attribute, name, description, conversion, unit, translated unit, description name, aggregation,
// type name, range maximum, null value, object dimensions, model objects.
const YXDBColumnRow replicationRows[] = {
    { A::eReplicationDensity, "replication density", TR("Density"), 6, "", nullptr, "replication density", 3,
        TR("Density"), 200, o, 0, o },
    { A::eReplicationFlow, "replication flow", TR("Flow"), 0, "veh/h", nullptr, "replication flow", 3,
        TR("Flow"), 40, N, 0, o },
    { A::eReplicationMeanDelayTime, "replication mean delay time", TR("Delay Time"), 9, "", nullptr,
        "replication delay time sec/km", 3, TR("Time/Distance"), 0, N, 0, o },
    { A::eReplicationMeanTravelTime, "replication mean travel time", TR("Travel Time"), 9, "", nullptr,
        "replication travel time sec/km", 3, TR("Time/Distance"), 0, N, 0, o },
    { A::eReplicationMeanStopTime, "replication mean stop time", TR("Stop Time"), 9, "", nullptr,
        "replication stop time sec/km", 3, TR("Time/Distance"), 0, N, 0, o },
    { A::eReplicationSpeed, "replication speed", TR("Speed"), 2, "", nullptr, "replication speed", 3,
        TR("Speed"), 40, N, 0, o },
    { A::eReplicationHarmonicSpeed, "replication harmonic speed", TR("Harmonic Speed"), 2, "", nullptr,
        "replication harmonic speed", 3, TR("Speed"), 40, N, 0, o },
    { A::eReplicationTravelTime, "replication travel time", TR("Total Travel Time"), 0, "secs", nullptr,
        "replication total travel time", 3, TR("Time"), 0, N, 0, o },
    { A::eReplicationTravel, "replication travel", TR("Total Distance Travelled"), 8, "", nullptr,
        "replication distance", 3, TR("Distance"), 0, N, 0, o },
    { A::eReplicationNStops, "replication nstops", TR("Number of Stops"), 0, "", nullptr,
        "replication nstops", 3, TR("Stops"), 0, N, 0, o },
    { A::eReplicationFuel, "replication fuelc", TR("Fuel Consumption"), 0, "", nullptr, "replication fuelc",
        3, TR("Litres"), 0, N, 0, o },
    { A::eReplicationVehiclesWaitingOut, "replication vehicles waiting out", TR("Vehicles Waiting Out"), 0,
        "vehs", nullptr, "replication vehs waiting", 3, TR("Vehicles"), 0, N, 0, o },
    { A::eReplicationVehiclesIn, "replication vehicles in", TR("Vehicles In"), 0, "vehs", nullptr,
        "replication vehs in", 3, TR("Vehicles"), 0, N, 0, o },
    { A::eReplicationVehiclesOut, "replication vehicles out", TR("Vehicles Out"), 0, "vehs", nullptr,
        "replication vehs out", 3, TR("Vehicles"), 0, N, 0, o },
    { A::eReplicationVehiclesLostIn, "replication vehicles lost in", TR("Vehicles Lost In"), 0, "vehs",
        nullptr, "replication vehs lost in", 3, TR("Vehicles"), 0, N, 0, o },
    { A::eReplicationVehiclesLostOut, "replication vehicles lost Out", TR("Vehicles Lost Out"), 0, "vehs",
        nullptr, "replication vehs lost out", 3, TR("Vehicles"), 0, N, 0, o },
    { A::eReplicationMeanVirtualQueue, "replication mean virtual queue", TR("Mean Virtual Queue Length"), 0,
        "vehs", nullptr, "replication mean virtual queue", 3, TR("Queue Length"), 0, N, 0, o },
    { A::eReplicationMaxVirtualQueue, "replication max virtual queue", TR("Max Virtual Queue Length"), 0,
        "vehs", nullptr, "replication max virtual queue", 3, TR("Queue Length"), 0, N, 0, o },
};

const YXDBColumnRow sectionRows[] = {
    { A::eSectionDensity, "section density", TR("Density"), 6, "", nullptr, "section density", 3,
        TR("Density"), 200, o, 0, o },
    { A::eSectionFlow, "section flow", TR("Flow"), 0, "veh/h", nullptr, "section flow", 3, TR("Flow"), 0, N,
        0, o },
    { A::eSectionFlowCapacity, "section flow capacity", TR("Flow/Capacity"), 0, "%", nullptr,
        "section occupancy", 1, TR("Flow/Capacity"), 0, N, 0, o },
    { A::eSectionMeanDelayTime, "section mean delay time", TR("Delay Time"), 0, "secs", nullptr,
        "section delay time", 3, TR("Time"), 0, N, 0, o },
    { A::eSectionDelayPerTravelTime, "section delay time / travel time", TR("Delay Time (% of Travel Time)"),
        0, "%", nullptr, "section dt tt", 1, TR("Delay Time (% of Travel Time)"), 0, N, 0, o },
    { A::eSectionMeanTravelTime, "section mean travel time", TR("Travel Time"), 0, "secs", nullptr,
        "section travel time", 3, TR("Time"), 0, N, 0, o },
    { A::eSectionMeanStopTime, "section mean stop time", TR("Stop Time"), 0, "secs", nullptr,
        "section stop time", 3, TR("Time"), 0, N, 0, o },
    { A::eSectionTravel, "section travel", TR("Total Distance Travelled"), 8, "", nullptr, "section distance",
        3, TR("Distance"), 0, N, 0, o },
    { A::eSectionNStops, "section nstops", TR("Number of Stops"), 0, "", nullptr, "section nstops", 3,
        TR("Stops"), 0, N, 0, o },
    { A::eSectionFuel, "section fuelc", TR("Fuel Consumption"), 0, "", nullptr, "section fuelc", 3,
        TR("Litres"), 0, N, 0, o },
    { A::eSectionSpeed, "section speed", TR("Speed"), 2, "", nullptr, "section speed", 3, TR("Speed"), 40, N,
        0, o },
    { A::eSectionHarmonicSpeed, "section harmonic speed", TR("Harmonic Speed"), 2, "", nullptr,
        "section harmonic speed", 3, TR("Speed"), 40, N, 0, o },
    { A::eSectionTravelTime, "section travel time", TR("Total Travel Time"), 0, "secs", nullptr,
        "section total travel time", 3, TR("Time"), 0, N, 0, o },
    { A::eSectionMeanQueue, "section mean queue", TR("Mean Queue Length"), 0, "vehs", nullptr,
        "section mean queue", 3, TR("Queue Length"), 0, N, 0, o },
    { A::eSectionMaxQueue, "section max queue", TR("Max Queue Length"), 0, "vehs", nullptr,
        "section max queue", 3, TR("Queue Length"), 0, N, 0, o },
    { A::eSectionMeanVirtualQueue, "section mean virtual queue", TR("Mean Virtual Queue Length"), 0, "vehs",
        nullptr, "section mean virtual queue", 3, TR("Queue Length"), 0, N, 0, o },
    { A::eSectionMaxVirtualQueue, "section max virtual queue", TR("Max Virtual Queue Length"), 0, "vehs",
        nullptr, "section max virtual queue", 3, TR("Queue Length"), 0, N, 0, o },
};

// Lane values are kept per lane number in derived columns: one object dimension, not a model object.
const YXDBColumnRow laneRows[] = {
    { A::eLaneNumber, "section lane number", TR("Lane Number"), 0, "lane", TR("Lane"), "section lane number",
        1, TR("Lane"), 0, o, 1, o },
    { A::eLaneDensity, "section lane density", TR("Density by Lane"), 6, "", nullptr, "section lane density",
        1, TR("Density"), 200, o, 1, o },
    { A::eLaneMeanQueue, "section lane mean queue", TR("Mean Queue Length by Lane"), 0, "vehs", nullptr,
        "section lane mean queue", 1, TR("Queue Length"), 0, N, 1, o },
    { A::eLaneMaxQueue, "section lane max queue", TR("Max Queue Length by Lane"), 0, "vehs", nullptr,
        "section lane max queue", 1, TR("Queue Length"), 0, N, 1, o },
};

const YXDBColumnRow turningRows[] = {
    { A::eTurningFlow, "turning flow", TR("Flow"), 0, "veh/h", nullptr, "turning flow", 3, TR("Flow"), 0, N,
        0, o },
    { A::eTurningMeanDelayTime, "turning mean delay time", TR("Delay Time"), 0, "secs", nullptr,
        "turning delay time", 3, TR("Time"), 0, N, 0, o },
    { A::eTurningDelayPerTravelTime, "turning delay time / travel time", TR("Delay Time (% of Travel Time)"),
        0, "%", nullptr, "turning dt tt", 1, TR("Delay Time (% of Travel Time)"), 0, N, 0, o },
    { A::eTurningMeanTravelTime, "turning mean travel time", TR("Travel Time"), 0, "secs", nullptr,
        "turning travel time", 3, TR("Time"), 0, N, 0, o },
    { A::eTurningMeanStopTime, "turning mean stop time", TR("Stop Time"), 0, "secs", nullptr,
        "turning stop time", 3, TR("Time"), 0, N, 0, o },
    { A::eTurningTravel, "turning travel", TR("Total Distance Travelled"), 8, "", nullptr, "turning distance",
        3, TR("Distance"), 0, N, 0, o },
    { A::eTurningNStops, "turning nstops", TR("Number of Stops"), 0, "", nullptr, "turning nstops", 3,
        TR("Stops"), 0, N, 0, o },
    { A::eTurningFuel, "turning fuelc", TR("Fuel Consumption"), 0, "", nullptr, "turning fuelc", 3,
        TR("Litres"), 0, N, 0, o },
    { A::eTurningSpeed, "turning speed", TR("Speed"), 2, "", nullptr, "turning speed", 3, TR("Speed"), 40, N,
        0, o },
    { A::eTurningHarmonicSpeed, "turning harmonic speed", TR("Harmonic Speed"), 2, "", nullptr,
        "turning harmonic speed", 3, TR("Speed"), 40, N, 0, o },
    // Shares its description with the mean travel time.
    { A::eTurningTotalTravelTime, "turning total travel time", TR("Total Travel Time"), 0, "secs", nullptr,
        "turning travel time", 3, TR("Time"), 0, N, 0, o },
    { A::eTurningMeanQueue, "turning mean queue", TR("Mean Queue Length"), 0, "vehs", nullptr,
        "turning mean queue", 3, TR("Queue Length"), 0, N, 0, o },
    { A::eTurningMaxQueue, "turning max queue", TR("Max Queue Length"), 0, "vehs", nullptr,
        "turning max queue", 3, TR("Queue Length"), 0, N, 0, o },
};

const YXDBColumnRow nodeRows[] = {
    { A::eNodeLos, "node los", TR("LOS"), 0, "", nullptr, "los", 3, TR("LOS"), 0, N, 0, o },
};

const YXDBColumnRow detectorRows[] = {
    { A::eDetectorCount, "detector count", TR("Count"), 0, "vehs", nullptr, "detector countveh", 2,
        TR("Vehicles"), 200, N, 0, o },
    { A::eDetectorSpeed, "detector speed", TR("Speed"), 2, "", nullptr, "detector speed", 3, TR("Speed"), 40,
        N, 0, o },
    { A::eDetectorOccupancy, "detector occupancy", TR("Occupancy"), 0, "", nullptr, "detector occupancy", 1,
        TR("Occupancy"), 200, N, 0, o },
    { A::eDetectorHeadway, "detector headway", TR("Headway"), 0, "secs", nullptr, "detector headway", 3,
        TR("Headway"), 200, N, 0, o },
    { A::eDetectorDensity, "detector density", TR("Density"), 6, "", nullptr, "detector density", 1,
        TR("Density"), 200, N, 0, o },
};

// The two virtual queues carry no direction: origins and destinations share those columns.
const YXDBColumnRow centroidRows[] = {
    { A::eTripVehicles, "%1 nbveh", TR("Vehicles %1"), 0, "vehs", nullptr, "centroid vehs", 3, TR("Vehicles"),
        0, N, 0, o },
    { A::eTripMeanDelayTime, "%1 mean delay time", TR("Delay Time %1"), 0, "secs", nullptr,
        "centroid delay time", 3, TR("Time"), 0, N, 0, o },
    { A::eTripMeanTravelTime, "%1 mean travel time", TR("Travel Time %1"), 0, "secs", nullptr,
        "centroid travel time", 3, TR("Time"), 0, N, 0, o },
    { A::eTripMeanStopTime, "%1 mean stop time", TR("Stop Time %1"), 0, "secs", nullptr, "centroid stop time",
        3, TR("Time"), 0, N, 0, o },
    { A::eTripSpeed, "%1 speed", TR("Speed %1"), 2, "", nullptr, "centroid speed", 3, TR("Speed"), 40, N, 0,
        o },
    { A::eTripHarmonicSpeed, "%1 harmonic speed", TR("Harmonic Speed %1"), 2, "", nullptr,
        "centroid harmonic speed", 3, TR("Speed"), 40, N, 0, o },
    { A::eTripTotalTravelTime, "%1 travel time", TR("Total Travel Time %1"), 0, "secs", nullptr,
        "centroid total travel time", 3, TR("Time"), 0, N, 0, o },
    { A::eTripTravel, "%1 travel", TR("Total Distance Travelled %1"), 8, "", nullptr, "centroid distance", 3,
        TR("Distance"), 0, N, 0, o },
    { A::eTripNStops, "%1 nstops", TR("Number of Stops %1"), 0, "", nullptr, "centroid nstops", 3,
        TR("Stops"), 0, N, 0, o },
    { A::eTripFuel, "%1 fuelc", TR("Fuel Consumption %1"), 0, "", nullptr, "centroid fuelc", 3, TR("Litres"),
        0, N, 0, o },
    { A::eTripVehiclesLost, "%1 vehicles lost", TR("Vehicles Lost %1"), 0, "vehs", nullptr,
        "centroid lost vehs", 3, TR("Vehicles"), 0, N, 0, o },
    { A::eTripMeanVirtualQueue, "centroid mean virtual queue", TR("Mean Virtual Queue Length"), 0, "vehs",
        nullptr, "centroid mean virtual queue", 3, TR("Queue Length"), 0, N, 0, o },
    { A::eTripMaxVirtualQueue, "centroid max virtual queue", TR("Max Virtual Queue Length"), 0, "vehs",
        nullptr, "centroid max virtual queue", 3, TR("Queue Length"), 0, N, 0, o },
};

// Pair values live on the traffic demand, in columns keyed by origin and destination.
const YXDBColumnRow odPairRows[] = {
    { A::eTripVehicles, "odPair nbveh", TR("Vehicles Out"), 0, "vehs", nullptr, "odPair nbvehs", 3,
        TR("Flow"), 0, N, 2, N },
    { A::eTripMeanDelayTime, "odPair mean delay time", TR("Delay Time"), 0, "secs", nullptr,
        "odPair delay time", 3, TR("Time"), 0, N, 2, N },
    { A::eTripMeanTravelTime, "odPair mean travel time", TR("Travel Time"), 0, "secs", nullptr,
        "odPair travel time", 3, TR("Time"), 0, N, 2, N },
    { A::eTripMeanStopTime, "odPair mean stop time", TR("Stop Time"), 0, "secs", nullptr, "odPair stop time",
        3, TR("Time"), 0, N, 2, N },
    { A::eTripSpeed, "odPair speed", TR("Speed"), 2, "", nullptr, "odPair speed", 3, TR("Speed"), 40, N, 2,
        N },
    { A::eTripHarmonicSpeed, "odPair harmonic speed", TR("Harmonic Speed"), 2, "", nullptr,
        "odPair harmonic speed", 3, TR("Speed"), 40, N, 2, N },
    { A::eTripTotalTravelTime, "odPair travel time", TR("Total Travel Time"), 0, "secs", nullptr,
        "odPair total travel time", 3, TR("Time"), 0, N, 2, N },
    { A::eTripTravel, "odPair travel", TR("Total Distance Travelled"), 8, "", nullptr, "odPair distance", 3,
        TR("Distance"), 0, N, 2, N },
    { A::eTripNStops, "odPair nstops", TR("Number of Stops"), 0, "", nullptr, "odPair nstops", 3, TR("Stops"),
        0, N, 2, N },
    { A::eTripFuel, "odPair fuelc", TR("Fuel Consumption"), 0, "", nullptr, "odPair fuelc", 3, TR("Litres"),
        0, N, 2, N },
    { A::eTripVehiclesLost, "odPair vehicles lost", TR("Vehicles Lost"), 0, "vehs", nullptr,
        "odPair lost vehs", 3, TR("Vehicles"), 0, N, 2, N },
    { A::eTripMeanVirtualQueue, "odPair mean virtual queue", TR("Mean Virtual Queue Length"), 0, "vehs",
        nullptr, "odPair mean virtual queue", 3, TR("Queue Length"), 0, N, 0, o },
    { A::eTripMaxVirtualQueue, "odPair max virtual queue", TR("Max Virtual Queue Length"), 0, "vehs", nullptr,
        "odPair max virtual queue", 3, TR("Queue Length"), 0, N, 0, o },
};

const YXDBColumnRow publicLineRows[] = {
    { A::eTripVehicles, "public line nbveh", TR("Vehicles"), 0, "vehs", nullptr, "public line nbvehs", 3,
        TR("Vehicles"), 0, N, 0, o },
    { A::eTripMeanDelayTime, "public line mean delay time", TR("Delay Time"), 0, "secs", nullptr,
        "public line delay time", 3, TR("Time"), 0, N, 0, o },
    { A::eTripMeanTravelTime, "public line mean travel time", TR("Travel Time"), 0, "secs", nullptr,
        "public line travel time", 3, TR("Time"), 0, N, 0, o },
    { A::eTripMeanStopTime, "public line mean stop time", TR("Stop Time"), 0, "secs", nullptr,
        "public line stop time", 3, TR("Time"), 0, N, 0, o },
    { A::eTripSpeed, "public line speed", TR("Speed"), 2, "", nullptr, "public line speed", 3, TR("Speed"),
        40, N, 0, o },
    { A::eTripHarmonicSpeed, "public line harmonic speed", TR("Harmonic Speed"), 2, "", nullptr,
        "public line harmonic speed", 3, TR("Speed"), 40, N, 0, o },
    { A::eTripTotalTravelTime, "public line travel time", TR("Total Travel Time"), 0, "secs", nullptr,
        "public line total travel time", 3, TR("Time"), 0, N, 0, o },
    { A::eTripTravel, "public line travel", TR("Total Distance Travelled"), 8, "", nullptr,
        "public line distance", 3, TR("Distance"), 0, N, 0, o },
    { A::eTripNStops, "public line nstops", TR("Number of Stops"), 0, "", nullptr, "public line nstops", 3,
        TR("Stops"), 0, N, 0, o },
    { A::eTripFuel, "public line fuelc", TR("Fuel Consumption"), 0, "", nullptr, "public line fuelc", 3,
        TR("Litres"), 0, N, 0, o },
};

const YXDBColumnRow streamRows[] = {
    { A::eTripVehicles, "stream flow", TR("Flow"), 0, "veh/h", nullptr, "stream flow", 3, TR("Flow"), 0, N, 0,
        o },
    { A::eTripMeanDelayTime, "stream mean delay time", TR("Delay Time"), 0, "secs", nullptr,
        "stream delay time", 3, TR("Time"), 0, N, 0, o },
    { A::eTripMeanTravelTime, "stream mean travel time", TR("Travel Time"), 0, "secs", nullptr,
        "stream travel time", 3, TR("Time"), 0, N, 0, o },
    { A::eTripMeanStopTime, "stream mean stop time", TR("Stop Time"), 0, "secs", nullptr, "stream stop time",
        3, TR("Time"), 0, N, 0, o },
    { A::eTripSpeed, "stream speed", TR("Speed"), 2, "", nullptr, "stream speed", 3, TR("Speed"), 40, N, 0,
        o },
    { A::eTripHarmonicSpeed, "stream harmonic speed", TR("Harmonic Speed"), 2, "", nullptr,
        "stream harmonic speed", 3, TR("Speed"), 40, N, 0, o },
    { A::eTripTotalTravelTime, "stream travel time", TR("Total Travel Time"), 0, "secs", nullptr,
        "stream total travel time", 3, TR("Time"), 0, N, 0, o },
    { A::eTripTravel, "stream travel", TR("Total Distance Travelled"), 8, "", nullptr, "stream distance", 3,
        TR("Distance"), 0, N, 0, o },
    { A::eTripNStops, "stream nstops", TR("Number of Stops"), 0, "", nullptr, "stream nstops", 3, TR("Stops"),
        0, N, 0, o },
    { A::eTripFuel, "stream fuelc", TR("Fuel Consumption"), 0, "", nullptr, "stream fuelc", 3, TR("Litres"),
        0, N, 0, o },
};

// Carriers: the pollutant key, then the amount of the pollutant of that key.
const YXDBColumnRow pollutantRows[] = {
    { A::ePollutantKey, "%1 npollutant_K", TR("Name%1"), 0, "", nullptr, "%1 npollutant_K", 3, nullptr, 0, N,
        0, o },
    { A::ePollutantAmount, "%1 vpollutant", TR("Pollutant%1"), 0, "", nullptr, "%1 vpollutant", 3, nullptr, 0,
        N, 0, o },
};

template <class T, std::size_t n> constexpr int count(const T (&)[n])
{
    return int(n);
}

static_assert(count(replicationRows) == A::eReplicationCount, "one row per replication attribute");
static_assert(count(sectionRows) == A::eSectionCount, "one row per section attribute");
static_assert(count(laneRows) == A::eLaneCount, "one row per lane attribute");
static_assert(count(turningRows) == A::eTurningCount, "one row per turning attribute");
static_assert(count(detectorRows) == A::eDetectorAttributeCount, "one row per detector attribute");
static_assert(count(centroidRows) == A::eTripCount && count(odPairRows) == A::eTripCount,
    "one row per centroid and O/D pair attribute");
static_assert(count(publicLineRows) == A::eLineCount && count(streamRows) == A::eLineCount,
    "one row per public line and stream attribute");

} // namespace

void YXDBConnection::sizeAttributeRecords()
{
    replicationAttributes.attributes.resize(A::eReplicationCount);
    sectionAttributes.attributes.resize(A::eSectionCount);
    laneAttributes.attributes.resize(A::eLaneCount);
    turningAttributes.attributes.resize(A::eTurningCount);
    nodeAttributes.attributes.resize(A::eNodeCount);
    detectorAttributes.attributes.resize(A::eDetectorAttributeCount);
    odPairAttributes.attributes.resize(A::eTripCount);
    originCentroidAttributes.attributes.resize(A::eTripCount);
    destinationCentroidAttributes.attributes.resize(A::eTripCount);
    ptAttributes.attributes.resize(A::eLineCount);
    streamAttributes.attributes.resize(A::eLineCount);
    for (PollutionAttributes& record : pollutionAttributes)
        record.attributes.resize(A::ePollutionCount);
}

GKColumn* YXDBConnection::addColumn(GKType* type, GKReplication* replicationOfColumn,
    const QString& attributeName, const QString& description, const QString& vehicleKey,
    GKColumn::GKColumnConversion conversion, const QString& unit, const QString& translatedUnit)
{
    return columnDeclarations.addColumn(
        type, replicationOfColumn, attributeName, description, vehicleKey, conversion, unit, translatedUnit);
}

GKColumn* YXDBConnection::addMultiColumnFromColumn(const GKColumn* column, QVector<unsigned int> keys)
{
    return columnDeclarations.addMultiColumnFromColumn(column, replication, keys);
}

GKColumn* YXDBConnection::addPollutantColumnFromColumn(const GKColumn* column, const QString& pollutantName)
{
    return columnDeclarations.addNamedColumnFromColumn(column, replication, pollutantName);
}

void YXDBConnection::declareColumns(GKReplication* run, const QString& typeName, TypeAttributes& record,
    const YXDBColumnRow* rows, int rowCount, const GKTimeDuration& interval, const QString& word,
    const QString& label, bool usableInStyle)
{
    GKModel* model = run ? run->getModel() : nullptr;
    GKType* type = model ? model->getType(typeName) : nullptr;
    if (!type)
        return;
    QStringList keys { QStringLiteral("all") };
    for (const GKVehicle* vehicle : vehicleTypes)
        keys.append(vehicle->getName());
    for (const QString& key : keys) {
        for (int i = 0; i < rowCount; ++i) {
            const YXDBColumnRow& row = rows[i];
            const QString unit = QLatin1String(row.unit);
            const QString translatedUnit = row.translatedUnit ? translated(row.translatedUnit)
                : unit.isEmpty()                              ? QString()
                                                              : translated(row.unit);
            GKColumn* column = addColumn(type, run, filled(QLatin1String(row.name), word),
                filled(translated(row.description), label), key, GKColumn::GKColumnConversion(row.conversion),
                unit, translatedUnit);
            if (!column)
                continue;
            if (!usableInStyle)
                column->setUsableInStyle(false);
            record.attributes[size_t(row.attribute)].columns.push_back(column);
        }
    }
    // With one vehicle type the total and that type show the same series; unless per-type values are
    // gathered, that type's empty slot would overwrite the total in the shared series.
    GKScenario* scenario = YXDBConnection::scenarioOf(run);
    if (vehicleTypes.size() == 1 && scenario && scenario->getInputData().getVehTypeStatistics())
        for (int i = 0; i < rowCount; ++i) {
            const std::vector<GKColumn*>& columns = record.attributes[size_t(rows[i].attribute)].columns;
            if (columns.size() >= 2 && columns.front() != columns.back())
                columns.front()->setRealColumn(columns.back());
        }

    const qint64 seconds = interval.toSeconds();
    const QDateTime from = startTime.addSecs(seconds);
    const QDateTime to = startTime.addSecs(runDurationSeconds);
    for (int i = 0; i < rowCount; ++i) {
        const YXDBColumnRow& row = rows[i];
        GKTSDescription* description
            = GKTSDescription::getCreateDescription(filled(QLatin1String(row.descriptionName), typeName),
                from, to, interval, GKTSDescription::GKTSDescriptionAggregation(row.aggregation));
        if (row.typeName)
            description->setTypeName(translated(row.typeName));
        if (row.maximum > 0)
            description->setMinMax(0.0, row.maximum);
        if (row.nullValue)
            description->setNullValue(-1.0);
        if (row.objects > 0)
            description->setNumberOfObjects(row.objects, row.modelObjects);
        record.attributes[size_t(row.attribute)].description = description;
    }
}

void YXDBConnection::createReplicationColumns(GKReplication* run)
{
    if (activateStatistics && keepHistoryStatistics)
        declareColumns(run, QStringLiteral("GKReplication"), replicationAttributes, replicationRows,
            count(replicationRows), statisticalInterval, {}, {}, true);
}

void YXDBConnection::createSectionColumns(GKReplication* run)
{
    if (activateStatistics && keepHistoryStatistics && sectionStatistics)
        declareColumns(run, QStringLiteral("GKSection"), sectionAttributes, sectionRows, count(sectionRows),
            statisticalInterval, {}, {}, true);
}

void YXDBConnection::createSectionLaneColumns(GKReplication* run)
{
    if (activateStatistics && keepHistoryStatistics && laneStatistics)
        declareColumns(run, QStringLiteral("GKSection"), laneAttributes, laneRows, count(laneRows),
            statisticalInterval, {}, {}, false);
}

void YXDBConnection::createTurningColumns(GKReplication* run)
{
    if (activateStatistics && keepHistoryStatistics && turningStatistics)
        declareColumns(run, QStringLiteral("GKTurning"), turningAttributes, turningRows, count(turningRows),
            statisticalInterval, {}, {}, true);
}

void YXDBConnection::createNodeColumns(GKReplication* run)
{
    if (activateStatistics && keepHistoryStatistics && turningStatistics)
        declareColumns(run, QStringLiteral("GKNode"), nodeAttributes, nodeRows, count(nodeRows),
            statisticalInterval, {}, {}, true);
}

void YXDBConnection::createDetectorColumns(GKReplication* run)
{
    if (keepHistoryDetection)
        declareColumns(run, QStringLiteral("GKDetector"), detectorAttributes, detectorRows,
            count(detectorRows), detectionInterval, {}, {}, true);
}

void YXDBConnection::createCentroidColumns(GKReplication* run, bool origin, CentroidAttributes& record)
{
    if (activateStatistics && keepHistoryStatistics)
        declareColumns(run, QStringLiteral("GKCentroid"), record, centroidRows, count(centroidRows),
            statisticalInterval,
            origin ? QStringLiteral("centroid origin") : QStringLiteral("centroid destination"),
            origin ? translated(TR("(Origin)")) : translated(TR("(Destination)")), true);
}

void YXDBConnection::createOdPairColumns(GKReplication* run)
{
    if (activateStatistics && keepHistoryStatistics)
        declareColumns(run, QStringLiteral("GKTrafficDemand"), odPairAttributes, odPairRows,
            count(odPairRows), statisticalInterval, {}, {}, true);
}

void YXDBConnection::createPTColumns(GKReplication* run)
{
    if (activateStatistics && keepHistoryStatistics)
        declareColumns(run, QStringLiteral("GKPublicLine"), ptAttributes, publicLineRows,
            count(publicLineRows), statisticalInterval, {}, {}, true);
}

void YXDBConnection::createStreamColumns(GKReplication* run)
{
    if (activateStatistics && keepHistoryStatistics)
        declareColumns(run, QStringLiteral("GKStatStream"), streamAttributes, streamRows, count(streamRows),
            statisticalInterval, {}, {}, true);
}

void YXDBConnection::createPollutantColumns(
    GKReplication* run, const QString& typeName, int direction, PollutionAttributes& record)
{
    GKScenario* scenario = YXDBConnection::scenarioOf(run);
    if (!activateStatistics || !keepHistoryStatistics || !scenario
        || !scenario->getInputData().getPollutionEmission())
        return;
    GKType* type = run->getModel() ? run->getModel()->getType(typeName) : nullptr;
    if (!type)
        return;
    QString word = type->getExternalName();
    QString label;
    if (direction == 1) {
        word = QStringLiteral("centroid origin");
        label = translated(TR(" (Origin)"));
    } else if (direction == 2) {
        word = QStringLiteral("centroid destination");
        label = translated(TR(" (Destination)"));
    }
    declareColumns(
        run, typeName, record, pollutantRows, count(pollutantRows), statisticalInterval, word, label, true);
}

void YXDBConnection::configureTimeSeries(GKReplication* run)
{
    GKModel* model = run ? run->getModel() : nullptr;
    if (!model)
        return;
    const QList<GKColumn*> columns = model->getColumns().values();
    for (GKColumn* column : columns)
        if (column && column->getOriginator() == run)
            model->resetColumn(column);

    createReplicationColumns(run);
    createSectionColumns(run);
    createTurningColumns(run);
    createDetectorColumns(run);
    createCentroidColumns(run, true, originCentroidAttributes);
    createCentroidColumns(run, false, destinationCentroidAttributes);
    createOdPairColumns(run);
    createPTColumns(run);
    createStreamColumns(run);
    createSectionLaneColumns(run);
    createNodeColumns(run);
    const struct
    {
        const char* typeName;
        int direction;
        int record;
    } pollutants[] = { { "GKReplication", 0, A::ePollutionSystem }, { "GKSection", 0, A::ePollutionSections },
        { "GKTurning", 0, A::ePollutionTurnings }, { "GKCentroid", 1, A::ePollutionOriginCentroids },
        { "GKCentroid", 2, A::ePollutionDestinationCentroids }, { "GKStatStream", 0, A::ePollutionStreams },
        { "GKPublicLine", 0, A::ePollutionPublicLines } };
    for (const auto& p : pollutants)
        createPollutantColumns(run, QLatin1String(p.typeName), p.direction, pollutionAttributes[p.record]);
}

bool YXDBConnection::considerCentroid(const GKScenarioInputData& data, GKCentroid* centroid) const
{
    if (!centroid)
        return false;
    GKScenario* scenario = YXDBConnection::scenarioOf(replication);
    GKTrafficDemand* demand = scenario ? scenario->getDemand() : nullptr;
    // Without a demand no configuration is in use, so no centroid has statistics.
    if (!demand || !demand->getCentroidConfigurations().contains(centroid->getCentroidConfiguration()))
        return false;
    if (centroid->isA(QStringLiteral("LegionCentroid")))
        return false;
    const bool asOrigin = data.getOriginStatistics() == GKScenarioInputData::eAll
        || data.isCentroidInOriginStatistics(centroid);
    const bool asDestination = data.getDestinationStatistics() == GKScenarioInputData::eAll
        || data.isCentroidInDestinationStatistics(centroid);
    return (centroid->isOrigin() && asOrigin) || (centroid->isDestination() && asDestination);
}

void YXDBConnection::createCentroidsTable(GKReplication* run, bool origin, CentroidAttributes& record)
{
    GKScenario* scenario = YXDBConnection::scenarioOf(run);
    GKModel* model = run ? run->getModel() : nullptr;
    if (!scenario || !model || !activateStatistics || !(keepHistoryStatistics || storeStatistics))
        return;
    const GKScenarioInputData& data = scenario->getInputData();
    std::vector<unsigned int> ids;
    GKForEachObjectOfType(model, QStringLiteral("GKCentroid"), [&](GKObject* object) {
        auto* centroid = dynamic_cast<GKCentroid*>(object);
        if (considerCentroid(data, centroid) && (origin ? centroid->isOrigin() : centroid->isDestination()))
            ids.push_back(centroid->getId());
    });
    if (ids.empty())
        return;

    const struct
    {
        const char* name;
        int attribute;
        GKSQLStatisticalCalculator::AggregationType aggregation;
        GKColumn::GKColumnConversion conversion;
    } tableAttributes[] = {
        { "nbveh", A::eTripVehicles, GKSQLStatisticalCalculator::eGivenValueAggregation,
            GKColumn::eNoConversion },
        { "speed", A::eTripSpeed, GKSQLStatisticalCalculator::eGivenAggregation, GKColumn::eSpeedConversion },
        { "spdh", A::eTripHarmonicSpeed, GKSQLStatisticalCalculator::eGivenAggregation,
            GKColumn::eSpeedConversion },
        { "ttime", A::eTripMeanTravelTime, GKSQLStatisticalCalculator::eGivenAggregation,
            GKColumn::eNoConversion },
        { "dtime", A::eTripMeanDelayTime, GKSQLStatisticalCalculator::eGivenAggregation,
            GKColumn::eNoConversion },
        { "stime", A::eTripMeanStopTime, GKSQLStatisticalCalculator::eGivenAggregation,
            GKColumn::eNoConversion },
        { "nstops", A::eTripNStops, GKSQLStatisticalCalculator::eGivenValueAggregation,
            GKColumn::eNoConversion },
        { "travel", A::eTripTravel, GKSQLStatisticalCalculator::eGivenValueAggregation,
            GKColumn::eDistanceConversion },
        { "traveltime", A::eTripTotalTravelTime, GKSQLStatisticalCalculator::eGivenValueAggregation,
            GKColumn::eNoConversion },
        { "fuelc", A::eTripFuel, GKSQLStatisticalCalculator::eGivenValueAggregation,
            GKColumn::eNoConversion },
        { "vlost", A::eTripVehiclesLost, GKSQLStatisticalCalculator::eGivenValueAggregation,
            GKColumn::eNoConversion },
        { "qvmean", A::eTripMeanVirtualQueue, GKSQLStatisticalCalculator::eGivenValueAggregation,
            GKColumn::eNoConversion },
        { "qvmax", A::eTripMaxVirtualQueue, GKSQLStatisticalCalculator::eGivenValueAggregation,
            GKColumn::eNoConversion },
    };

    record.typeId = declareResultsTable(model->getType(QStringLiteral("GKCentroid")), statisticsGroup,
        origin ? QStringLiteral("MICENT_O") : QStringLiteral("MICENT_D"), unsigned(ids.size()), false, false,
        1);
    for (const auto& a : tableAttributes) {
        DeclaredAttribute& declared = record.attributes[size_t(a.attribute)];
        declared.id = calculator.declareAttribute(record.typeId,
            QVector<GKColumn*>(declared.columns.begin(), declared.columns.end()), declared.description,
            QLatin1String(a.name), QVariant::Double, a.aggregation, a.conversion);
    }
    for (unsigned int id : ids)
        calculator.declareObject(record.typeId, id);
}
