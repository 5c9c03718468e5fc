// The results tables of a replication as declared to the statistical calculator, and the callbacks that
// place rows keyed by a lane number or by an O/D pair into their result columns.
#include "microkernel/resultsdb/YXDBConnection.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKCatalogVisit.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKObject.h"
#include "kernel/demand/GKTrafficDemand.h"
#include "kernel/network/GKCentroid.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKTurning.h"
#include "kernel/scenario/GKExperiment.h"
#include "kernel/scenario/GKReplication.h"
#include "kernel/scenario/GKScenario.h"
#include "kernel/scenario/GKScenarioInputData.h"
#include "kernel/scenario/GKTimeSerie.h"
#include "microkernel/resultsdb/YXDBResultAttributes.h"

#include <cmath>
#include <set>
#include <utility>

namespace {

using Aggregation = GKSQLStatisticalCalculator::AggregationType;
constexpr Aggregation given = GKSQLStatisticalCalculator::eGivenAggregation;
constexpr Aggregation value = GKSQLStatisticalCalculator::eGivenValueAggregation;
constexpr GKColumn::GKColumnConversion none = GKColumn::eNoConversion;
constexpr GKColumn::GKColumnConversion speed = GKColumn::eSpeedConversion;
constexpr GKColumn::GKColumnConversion density = GKColumn::eDensityConversion;
constexpr GKColumn::GKColumnConversion distance = GKColumn::eDistanceConversion;
constexpr GKColumn::GKColumnConversion perDistance = GKColumn::eSecondsPerDistanceConversion;

/// One value column of a results table and the declared attribute whose columns it fills (its place in the
/// connection's record): this is the stored format.
struct TableAttribute
{
    const char* name;
    int binds;
    Aggregation aggregation;
    GKColumn::GKColumnConversion conversion;
};

using A = YXDBResultAttributes;

const TableAttribute systemTable[] = { { "density", A::eReplicationDensity, value, density },
    { "flow", A::eReplicationFlow, value, none }, { "ttime", A::eReplicationMeanTravelTime, given, perDistance },
    { "stime", A::eReplicationMeanStopTime, given, perDistance },
    { "dtime", A::eReplicationMeanDelayTime, given, perDistance },
    { "speed", A::eReplicationSpeed, given, speed }, { "spdh", A::eReplicationHarmonicSpeed, given, speed },
    { "travel", A::eReplicationTravel, value, distance }, { "traveltime", A::eReplicationTravelTime, value, none },
    { "fuelc", A::eReplicationFuel, value, none }, { "nstops", A::eReplicationNStops, value, none },
    { "vWait", A::eReplicationVehiclesWaitingOut, given, none }, { "vIn", A::eReplicationVehiclesIn, given, none },
    { "vOut", A::eReplicationVehiclesOut, given, none }, { "vLostIn", A::eReplicationVehiclesLostIn, given, none },
    { "vLostOut", A::eReplicationVehiclesLostOut, given, none },
    { "qvmean", A::eReplicationMeanVirtualQueue, value, none },
    { "qvmax", A::eReplicationMaxVirtualQueue, value, none } };

// "Flow/Capacity" and the delay share are computed from the others, never stored.
const TableAttribute sectionTable[] = { { "density", A::eSectionDensity, value, density },
    { "flow", A::eSectionFlow, value, none }, { "ttime", A::eSectionMeanTravelTime, given, none },
    { "stime", A::eSectionMeanStopTime, given, none }, { "dtime", A::eSectionMeanDelayTime, given, none },
    { "speed", A::eSectionSpeed, given, speed }, { "spdh", A::eSectionHarmonicSpeed, given, speed },
    { "qmean", A::eSectionMeanQueue, value, none }, { "qmax", A::eSectionMaxQueue, value, none },
    { "qvmean", A::eSectionMeanVirtualQueue, value, none }, { "qvmax", A::eSectionMaxVirtualQueue, value, none },
    { "travel", A::eSectionTravel, value, distance }, { "traveltime", A::eSectionTravelTime, value, none },
    { "fuelc", A::eSectionFuel, value, none }, { "nstops", A::eSectionNStops, value, none } };

// "lane" comes first: its value names the lane of the values that follow it in a row.
const TableAttribute laneTable[] = { { "lane", A::eLaneNumber, value, none },
    { "density", A::eLaneDensity, value, density }, { "qmean", A::eLaneMeanQueue, value, none },
    { "qmax", A::eLaneMaxQueue, value, none } };

const TableAttribute turningTable[] = { { "flow", A::eTurningFlow, value, none },
    { "ttime", A::eTurningMeanTravelTime, given, none }, { "stime", A::eTurningMeanStopTime, given, none },
    { "dtime", A::eTurningMeanDelayTime, given, none }, { "speed", A::eTurningSpeed, given, speed },
    { "spdh", A::eTurningHarmonicSpeed, given, speed }, { "qmean", A::eTurningMeanQueue, value, none },
    { "qmax", A::eTurningMaxQueue, value, none }, { "nstops", A::eTurningNStops, value, none },
    { "travel", A::eTurningTravel, value, distance }, { "traveltime", A::eTurningTotalTravelTime, value, none },
    { "fuelc", A::eTurningFuel, value, none } };

const TableAttribute nodeTable[] = { { "los", A::eNodeLos, value, none } };

const TableAttribute detectorTable[] = { { "countveh", A::eDetectorCount, value, none },
    { "speed", A::eDetectorSpeed, value, speed }, { "occupancy", A::eDetectorOccupancy, value, none },
    { "density", A::eDetectorDensity, value, density }, { "headway", A::eDetectorHeadway, value, none } };

// O/D pairs, public lines and streams share one record layout; streams count their flow as the vehicles.
const TableAttribute odPairTable[] = { { "nbveh", A::eTripVehicles, value, none },
    { "speed", A::eTripSpeed, given, speed }, { "spdh", A::eTripHarmonicSpeed, given, speed },
    { "ttime", A::eTripMeanTravelTime, given, none }, { "dtime", A::eTripMeanDelayTime, given, none },
    { "stime", A::eTripMeanStopTime, given, none }, { "nstops", A::eTripNStops, value, none },
    { "travel", A::eTripTravel, value, distance }, { "traveltime", A::eTripTotalTravelTime, value, none },
    { "fuelc", A::eTripFuel, value, none }, { "vlost", A::eTripVehiclesLost, value, none },
    { "qvmean", A::eTripMeanVirtualQueue, value, none }, { "qvmax", A::eTripMaxVirtualQueue, value, none } };

const TableAttribute publicLineTable[] = { { "nbveh", A::eTripVehicles, value, none },
    { "speed", A::eTripSpeed, given, speed }, { "spdh", A::eTripHarmonicSpeed, given, speed },
    { "ttime", A::eTripMeanTravelTime, given, none }, { "dtime", A::eTripMeanDelayTime, given, none },
    { "stime", A::eTripMeanStopTime, given, none }, { "nstops", A::eTripNStops, value, none },
    { "travel", A::eTripTravel, value, distance }, { "traveltime", A::eTripTotalTravelTime, value, none },
    { "fuelc", A::eTripFuel, value, none } };

const TableAttribute streamTable[] = { { "flow", A::eTripVehicles, value, none },
    { "speed", A::eTripSpeed, given, speed }, { "spdh", A::eTripHarmonicSpeed, given, speed },
    { "ttime", A::eTripMeanTravelTime, given, none }, { "dtime", A::eTripMeanDelayTime, given, none },
    { "stime", A::eTripMeanStopTime, given, none }, { "nstops", A::eTripNStops, value, none },
    { "travel", A::eTripTravel, value, distance }, { "traveltime", A::eTripTotalTravelTime, value, none },
    { "fuelc", A::eTripFuel, value, none } };

/// The lane number of the "MILANE" row being placed, and the pollutant of the pollutant table row: the
/// values of a row arrive one after the other, the key first. A lane below 0 places nothing.
int currentLaneNumber = 0;
QString currentPollutantName;

/// The value truncated toward zero; false when it is no number or does not fit (a damaged stored row).
bool wholeNumber(double value, int& result)
{
    if (!(value > -2147483648.0 && value < 2147483648.0))
        return false;
    result = static_cast<int>(value);
    return true;
}

/// Intervals of a run: the quotient in single precision, rounded up; none without an interval length.
unsigned int intervalCount(qint64 runSeconds, qint64 intervalSeconds)
{
    if (intervalSeconds <= 0 || runSeconds <= 0)
        return 0;
    return static_cast<unsigned int>(std::ceil(static_cast<float>(double(runSeconds) / double(intervalSeconds))));
}

/// The objects of the type and its sub-types that pass the test, in the calculator's order.
template <typename T, typename Accept> std::vector<T*> objectsOf(GKModel* model, const char* typeName, Accept accept)
{
    std::vector<T*> found;
    GKForEachObjectOfType(model, QLatin1String(typeName), [&](GKObject* object) {
        if (T* typed = dynamic_cast<T*>(object))
            if (accept(typed))
                found.push_back(typed);
    });
    return found;
}

/// Declares the table's attributes, each bound to the columns and description of its declared attribute; an
/// attribute whose columns were not declared (their gate was off) reaches the database only.
template <size_t N>
void declareAttributes(GKSQLStatisticalCalculator& calculator, YXDBConnection::TypeAttributes& record,
    const TableAttribute (&table)[N])
{
    for (const TableAttribute& entry : table) {
        YXDBConnection::DeclaredAttribute unbound;
        YXDBConnection::DeclaredAttribute& bound
            = size_t(entry.binds) < record.attributes.size() ? record.attributes[size_t(entry.binds)] : unbound;
        bound.id = calculator.declareAttribute(record.typeId,
            QVector<GKColumn*>(bound.columns.begin(), bound.columns.end()), bound.description,
            QLatin1String(entry.name), QVariant::Double, entry.aggregation, entry.conversion);
    }
}

} // namespace

unsigned int YXDBConnection::declareResultsTable(GKType* type, unsigned int group, const QString& table,
    unsigned int objects, bool everyVehicleType, bool detection, unsigned int keys)
{
    const bool positions = everyVehicleType || disaggregatedAggregation;
    const auto vehicles = static_cast<unsigned int>(vehicleTypes.size());
    const unsigned int typeId = calculator.declareType(type, group, table, false, objects, positions ? vehicles : 1,
        detection ? detectionInterval : statisticalInterval,
        intervalCount(runDurationSeconds, detection ? detectionIntervalSeconds : statisticalIntervalSeconds), 0,
        detection ? keepHistoryDetection : keepHistoryStatistics, keys);
    calculator.declareDisgregatedObject(typeId, 0, 0);
    if (positions)
        for (unsigned int i = 0; i < vehicles; i++)
            calculator.declareDisgregatedObject(typeId, i + 1, vehicleTypes[i]->getId());
    return typeId;
}

void YXDBConnection::configureAttributes(GKReplication* value)
{
    GKScenario* scenario = YXDBConnection::scenarioOf(value);
    if (!scenario)
        return;
    const GKScenarioInputData& data = scenario->getInputData();
    GKModel* model = value->getModel();
    const bool statistics = activateStatistics && (keepHistoryStatistics || storeStatistics);
    const auto acceptedSection = [&data](GKSection* section) { return considerSection(data, section); };
    const auto count = [](const auto& objects) { return static_cast<unsigned int>(objects.size()); };

    if (statistics) {
        replicationAttributes.typeId = declareResultsTable(model->getType(QStringLiteral("GKReplication")),
            statisticsGroup, QStringLiteral("MISYS"), 1, false, false, 1);
        declareAttributes(calculator, replicationAttributes, systemTable);
        calculator.declareObject(replicationAttributes.typeId, value->getId());
    }

    if (statistics && sectionStatistics) {
        const std::vector<GKSection*> sections = objectsOf<GKSection>(model, "GKSection", acceptedSection);
        if (!sections.empty()) {
            consideredSections.insert(consideredSections.end(), sections.begin(), sections.end());
            GKType* type = model->getType(QStringLiteral("GKSection"));
            sectionAttributes.typeId = declareResultsTable(
                type, statisticsGroup, QStringLiteral("MISECT"), count(sections), false, false, 1);
            declareAttributes(calculator, sectionAttributes, sectionTable);
            for (GKSection* section : sections)
                calculator.declareObject(sectionAttributes.typeId, section->getId());
            if (laneStatistics) {
                laneAttributes.typeId = declareResultsTable(
                    type, statisticsGroup, QStringLiteral("MILANE"), count(sections), true, false, 1);
                // One row per lane of a section in an interval.
                calculator.setComplexStore(laneAttributes.typeId);
                declareAttributes(calculator, laneAttributes, laneTable);
                for (GKSection* section : sections)
                    calculator.declareObject(laneAttributes.typeId, section->getId());
                calculator.setMultiKeyTSCallback(laneAttributes.typeId, &YXDBConnection::storeLaneValue, this);
            }
        }
    }

    if (statistics && turningStatistics) {
        const std::vector<GKTurning*> turnings = objectsOf<GKTurning>(model, "GKTurning", [&](GKTurning* turning) {
            return turning->getOrigin() && turning->getDestination() && acceptedSection(turning->getOrigin())
                && acceptedSection(turning->getDestination());
        });
        consideredTurnings.insert(consideredTurnings.end(), turnings.begin(), turnings.end());
        turningAttributes.typeId = declareResultsTable(model->getType(QStringLiteral("GKTurning")),
            statisticsGroup, QStringLiteral("MITURN"), count(turnings), false, false, 1);
        declareAttributes(calculator, turningAttributes, turningTable);
        for (GKTurning* turning : turnings)
            turningPositions[{ turning->getOrigin()->getId(), turning->getDestination()->getId() }]
                = int(calculator.declareObject(turningAttributes.typeId, turning->getId()));

        const std::vector<GKObject*> nodes = objectsOf<GKObject>(model, "GKNode", [](GKObject*) { return true; });
        nodeAttributes.typeId = declareResultsTable(model->getType(QStringLiteral("GKNode")), statisticsGroup,
            QStringLiteral("MINODE"), count(nodes), false, false, 1);
        declareAttributes(calculator, nodeAttributes, nodeTable);
        for (GKObject* node : nodes)
            calculator.declareObject(nodeAttributes.typeId, node->getId());
    }

    if (activateDetection && (keepHistoryDetection || storeDetection) && detectorTables) {
        GKType* type = model->getType(QStringLiteral("GKDetector"));
        detectorAttributes.typeId = declareResultsTable(type, detectionGroup, QStringLiteral("MIDETEC"),
            type ? model->getCatalog().size(type) : 0, true, true, 1);
        declareAttributes(calculator, detectorAttributes, detectorTable);
        for (GKObject* detector : objectsOf<GKObject>(model, "GKDetector", [](GKObject*) { return true; }))
            calculator.declareObject(detectorAttributes.typeId, detector->getId());
    }

    if (statistics && odPairStatistics) {
        const QString legion = QStringLiteral("LegionCentroid");
        std::vector<GKCentroid*> origins;
        std::vector<GKCentroid*> destinations;
        for (GKCentroid* centroid : objectsOf<GKCentroid>(model, "GKCentroid", [&](GKCentroid* centroid) {
                 return !centroid->isA(legion);
             })) {
            if (centroid->isOrigin())
                origins.push_back(centroid);
            if (centroid->isDestination())
                destinations.push_back(centroid);
        }
        const bool listed = data.getPairsStatistics() == GKScenarioInputData::eListed;
        std::set<std::pair<unsigned int, unsigned int>> pairs;
        std::set<unsigned int> originSet;
        std::set<unsigned int> destinationSet;
        unsigned int objects = count(origins) * count(destinations);
        if (listed) {
            for (const GKPairStat& entry : data.getPairListStatistics()) {
                if ((entry.origin && entry.origin->isA(legion))
                    || (entry.destination && entry.destination->isA(legion)))
                    continue;
                if (entry.origin && entry.destination)
                    pairs.insert({ entry.origin->getId(), entry.destination->getId() });
                else if (entry.origin)
                    originSet.insert(entry.origin->getId());
                else if (entry.destination)
                    destinationSet.insert(entry.destination->getId());
            }
            // An entry naming neither centroid selects no pair: the count follows the pairs declared.
            objects = count(originSet) * count(destinations) + count(pairs) + count(destinationSet) * count(origins);
        }
        if (objects > 0) {
            odPairAttributes.typeId = declareResultsTable(model->getType(QStringLiteral("GKCentroid")),
                statisticsGroup, QStringLiteral("MIODPAIR"), objects, false, false, 2);
            calculator.setMultiKeyTSCallback(odPairAttributes.typeId, &YXDBConnection::storeODPairValue, this);
            declareAttributes(calculator, odPairAttributes, odPairTable);
            for (GKCentroid* origin : origins) {
                for (GKCentroid* destination : destinations) {
                    const unsigned int o = origin->getId();
                    const unsigned int d = destination->getId();
                    if (listed && !pairs.count({ o, d }) && !originSet.count(o) && !destinationSet.count(d))
                        continue;
                    odPairPositions[{ o, d }]
                        = int(calculator.declareObject(odPairAttributes.typeId, QVector<unsigned int> { o, d }));
                }
            }
        }
    }

    createCentroidsTable(value, true, originCentroidAttributes);
    createCentroidsTable(value, false, destinationCentroidAttributes);

    if (statistics) {
        const std::vector<GKObject*> lines = objectsOf<GKObject>(
            model, "GKPublicLine", [&data](GKObject* line) { return data.isPTLineInStatistics(line); });
        if (!lines.empty()) {
            ptAttributes.typeId = declareResultsTable(model->getType(QStringLiteral("GKPublicLine")),
                statisticsGroup, QStringLiteral("MIPT"), count(lines), false, false, 1);
            declareAttributes(calculator, ptAttributes, publicLineTable);
            for (GKObject* line : lines)
                calculator.declareObject(ptAttributes.typeId, line->getId());
        }
        const std::vector<GKObject*> streams = objectsOf<GKObject>(
            model, "GKStatStream", [&data](GKObject* stream) { return data.usesStatStream(stream); });
        if (!streams.empty()) {
            streamAttributes.typeId = declareResultsTable(model->getType(QStringLiteral("GKStatStream")),
                statisticsGroup, QStringLiteral("MISTREAM"), count(streams), false, false, 1);
            declareAttributes(calculator, streamAttributes, streamTable);
            for (GKObject* stream : streams)
                calculator.declareObject(streamAttributes.typeId, stream->getId());
        }
    }

    createPollutantTable(value, QStringLiteral("GKReplication"), 0, QStringLiteral("MISYSPO"), pollutionAttributes[A::ePollutionSystem]);
    createPollutantTable(value, QStringLiteral("GKSection"), 0, QStringLiteral("MISECTPO"), pollutionAttributes[A::ePollutionSections]);
    createPollutantTable(value, QStringLiteral("GKTurning"), 0, QStringLiteral("MITURNPO"), pollutionAttributes[A::ePollutionTurnings]);
    createPollutantTable(value, QStringLiteral("GKCentroid"), 1, QStringLiteral("MICENTPO_O"), pollutionAttributes[A::ePollutionOriginCentroids]);
    createPollutantTable(value, QStringLiteral("GKCentroid"), 2, QStringLiteral("MICENTPO_D"), pollutionAttributes[A::ePollutionDestinationCentroids]);
    createPollutantTable(value, QStringLiteral("GKStatStream"), 0, QStringLiteral("MISTREAMPO"), pollutionAttributes[A::ePollutionStreams]);
    createPollutantTable(value, QStringLiteral("GKPublicLine"), 0, QStringLiteral("MIPTPO"), pollutionAttributes[A::ePollutionPublicLines]);
}

void YXDBConnection::storeLaneValue(void* context, const QVector<GKObject*>& objects, const GKColumn* column,
    int interval, double value, double deviation, GKTSDescription* description, int length)
{
    auto* connection = static_cast<YXDBConnection*>(context);
    if (!connection || !connection->replication || objects.size() != 1 || !column || !objects.first())
        return;
    if (column->getName().contains(QLatin1String("lane number"))) {
        if (!wholeNumber(value, currentLaneNumber))
            currentLaneNumber = -1;
        return;
    }
    if (currentLaneNumber < 0)
        return;
    const QVector<unsigned int> keys { static_cast<unsigned int>(currentLaneNumber) };
    GKColumn* lane = connection->addMultiColumnFromColumn(column, keys);
    GKObject* section = objects.first();
    section->setDataValueInTS(lane, interval, value, deviation, description, length);
    if (GKTimeSerie* series = lane ? section->getDataValueTS(lane) : nullptr)
        if (series->getMultiObjects().size() != 1)
            series->setMultiObjects(keys);
}

void YXDBConnection::storeODPairValue(void* context, const QVector<GKObject*>& objects, const GKColumn* column,
    int interval, double value, double deviation, GKTSDescription* description, int length)
{
    auto* connection = static_cast<YXDBConnection*>(context);
    GKScenario* scenario = connection ? YXDBConnection::scenarioOf(connection->replication) : nullptr;
    GKTrafficDemand* demand = scenario ? scenario->getDemand() : nullptr;
    if (!connection || !connection->replication || objects.size() != 2 || !column || !demand || !objects.at(0)
        || !objects.at(1))
        return;
    const QVector<unsigned int> keys { objects.at(0)->getId(), objects.at(1)->getId() };
    GKColumn* pair = connection->addMultiColumnFromColumn(column, keys);
    demand->setDataValueInTS(pair, interval, value, deviation, description, length);
    if (GKTimeSerie* series = pair ? demand->getDataValueTS(pair) : nullptr)
        if (series->getMultiObjects().size() != 2)
            series->setMultiObjects(keys);
}

void YXDBConnection::storePollutantValue(void* context, const QVector<GKObject*>& objects, const GKColumn* column,
    int interval, double value, double deviation, GKTSDescription* description, int length)
{
    auto* connection = static_cast<YXDBConnection*>(context);
    if (!connection || !connection->replication || objects.size() != 1 || !column || !objects.first())
        return;
    if (column->getName().contains(QLatin1String("npollutant_K"))) {
        int key = 0;
        currentPollutantName
            = wholeNumber(value, key) && key >= 0 ? connection->getPollutionByKey(unsigned(key)) : QString();
        return;
    }
    if (GKColumn* pollutant = connection->addPollutantColumnFromColumn(column, currentPollutantName))
        objects.first()->setDataValueInTS(pollutant, interval, value, deviation, description, length);
}
