// The statistics tables of a run, declared to the statistical calculator, and the callbacks that turn
// lane and O/D-pair rows into multi-object time series.
#include "simlibs/simstats/manager/SSManager.h"
#include "simlibs/simstats/network/SSModelObjects.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKType.h"
#include "kernel/demand/GKCentroidConfiguration.h"
#include "kernel/demand/GKTrafficDemand.h"
#include "kernel/network/GKCentroid.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKTurning.h"
#include "kernel/scenario/GKExperiment.h"
#include "kernel/scenario/GKReplication.h"
#include "kernel/scenario/GKScenario.h"
#include "kernel/scenario/GKTimeSerie.h"

#include <cmath>
#include <functional>

namespace {

struct TableAttribute
{
    const char* name;
    int valueType;
    int aggregation;
    int conversion;
};

const TableAttribute sectionTable[] = { { "flow", 6, 0, 0 }, { "count", 6, 0, 0 }, { "ttime1", 6, 1, 0 },
    { "speed", 6, 1, 2 }, { "spdh", 6, 4, 2 }, { "flow_capacity", 6, 0, 0 }, { "density", 6, 3, 6 },
    { "qmean", 6, 3, 0 }, { "dtime1", 6, 1, 0 }, { "qvmean", 6, 3, 0 }, { "qvmax", 6, 3, 0 } };
const TableAttribute laneTable[] = { { "lane", 6, 3, 0 }, { "flow", 6, 3, 0 }, { "density", 6, 3, 6 },
    { "qmean", 6, 3, 0 }, { "qmax", 6, 3, 0 } };
const TableAttribute detectorTable[]
    = { { "count", 6, 0, 0 }, { "speed", 6, 1, 2 }, { "flow_capacity", 6, 0, 0 }, { "density", 6, 3, 6 } };
const TableAttribute turnTable[] = { { "flow", 6, 0, 0 } };
const TableAttribute systemTable[]
    = { { "flow", 6, 0, 0 }, { "ttime1", 6, 1, 9 }, { "speed", 6, 1, 2 }, { "spdh", 6, 4, 2 },
          { "density", 6, 3, 6 }, { "qmean", 6, 3, 0 }, { "dtime1", 6, 1, 9 }, { "qvmean", 6, 3, 0 },
          { "qvmax", 6, 3, 0 }, { "vIn", 6, 3, 0 }, { "vOut", 6, 3, 0 }, { "vWait", 6, 3, 0 } };
const TableAttribute tripTable[] = { { "nbveh", 3, 0, 0 }, { "spd1", 6, 1, 2 }, { "spdh", 6, 4, 2 },
    { "ttime", 6, 1, 0 }, { "dtime", 6, 1, 0 }, { "travel", 6, 0, 8 }, { "traveltime", 6, 0, 0 } };
const TableAttribute lineTable[] = { { "nbveh", 6, 0, 0 }, { "speed", 6, 1, 2 }, { "spdh", 6, 4, 2 },
    { "ttime", 6, 1, 0 }, { "dtime", 6, 1, 0 }, { "travel", 6, 0, 8 }, { "traveltime", 6, 0, 0 } };
const TableAttribute streamTable[] = { { "flow", 6, 0, 0 }, { "speed", 6, 1, 2 }, { "spdh", 6, 4, 2 },
    { "ttime", 6, 1, 0 }, { "dtime", 6, 1, 0 }, { "travel", 6, 0, 8 }, { "traveltime", 6, 0, 0 } };

struct TableLayout
{
    const TableAttribute* attributes;
    std::size_t count;
};

template <std::size_t Size> TableLayout table(const TableAttribute (&attributes)[Size])
{
    return { attributes, Size };
}

enum TableKind {
    eSectionTable,
    eLaneTable,
    eDetectorTable,
    eTurnTable,
    eSystemTable,
    eTripTable,
    eLineTable,
    eStreamTable
};

TableLayout tableLayout(int kind)
{
    switch (kind) {
    case eSectionTable:
        return table(sectionTable);
    case eLaneTable:
        return table(laneTable);
    case eDetectorTable:
        return table(detectorTable);
    case eTurnTable:
        return table(turnTable);
    case eSystemTable:
        return table(systemTable);
    case eTripTable:
        return table(tripTable);
    case eLineTable:
        return table(lineTable);
    default:
        return table(streamTable);
    }
}

/// The number of intervals of the demand, ceiled in single precision as stored files expect.
unsigned int intervalCount(const GKTimeDuration& demand, const GKTimeDuration& interval)
{
    const double seconds = double(interval.toSeconds());
    if (seconds <= 0.0)
        return 0;
    const float quotient = float(double(demand.toSeconds()) / seconds);
    return unsigned(std::ceil(quotient));
}

} // namespace

unsigned int SSManager::declareTable(GKType* type, unsigned int group, const QString& name, bool externalIds,
    unsigned int objectSlots, const GKTimeDuration& interval, bool timeSeries, unsigned int keyCount,
    unsigned int vehicleSlots, bool declareVehicles)
{
    const unsigned int id = calculator.declareType(type, group, name, externalIds, objectSlots, vehicleSlots,
        interval, intervalCount(demandDuration, interval), 0, timeSeries, keyCount);
    calculator.declareDisgregatedObject(id, 0, 0);
    if (declareVehicles) {
        for (int i = 0; i < vehicleTypes.size(); ++i)
            calculator.declareDisgregatedObject(id, unsigned(i) + 1, vehicleTypes.at(i)->getId());
    }
    return id;
}

void SSManager::declareAttributes(AttributeGroup& group, int kind)
{
    const TableLayout layout = tableLayout(kind);
    for (std::size_t i = 0; i < layout.count; ++i) {
        const TableAttribute& a = layout.attributes[i];
        StatisticAttribute* entry = group.find(QLatin1String(a.name));
        if (!entry)
            continue;
        entry->id = calculator.declareAttribute(group.typeId, entry->columns, entry->description,
            QLatin1String(a.name), QVariant::Type(a.valueType),
            GKSQLStatisticalCalculator::AggregationType(a.aggregation),
            GKColumn::GKColumnConversion(a.conversion));
    }
}

void SSManager::configureAttributes(GKReplication* run, QHash<unsigned int, unsigned int>& sectionPositions)
{
    GKScenarioInputData* in = inputData();
    if (!run || !model || !in)
        return;
    const bool useExternal = run->getUseExternalId();
    const unsigned int types = unsigned(vehicleTypes.size());
    // Sub-network membership is not known to the kernel yet: every object is on.
    const QSet<GKGeoObject*> onNet;
    GKProblemNet* const problemNet = nullptr;

    if (gatherSections && !network.getLinks().isEmpty()) {
        const unsigned int links = unsigned(network.getLinks().size());
        GKType* sectionType = model->getType(QStringLiteral("GKSection"));
        sectionAttributes.typeId = declareTable(sectionType, 0, QStringLiteral("MESECT"), useExternal, links,
            statisticsInterval, keepHistoryStatistics, 1, types, true);
        declareAttributes(sectionAttributes, eSectionTable);
        if (gatherSectionLanes) {
            laneAttributes.typeId = declareTable(sectionType, 0, QStringLiteral("MELANE"), false, links,
                statisticsInterval, keepHistoryStatistics, 1, types, true);
            calculator.setComplexStore(laneAttributes.typeId);
            calculator.setMultiKeyTSCallback(
                laneAttributes.typeId, &SSManager::SSManagerSectionLaneCallback, this);
            declareAttributes(laneAttributes, eLaneTable);
        }
        GKColumn* behaviourModel = model->getColumn(QStringLiteral("GKSection::behaviourModel"));
        SSForEachObject(model, "GKSection", [&](GKObject* object) {
            auto* section = dynamic_cast<GKSection*>(object);
            if (!section || !considerSection(section, behaviourModel)
                || !SSNetwork::isOn(onNet, section, problemNet))
                return;
            const unsigned int position
                = calculator.declareObject(sectionAttributes.typeId, section->getId());
            sectionPositions.insert(section->getId(), position);
            network.setInternalLinkIndex(section->getId(), int(position));
            if (gatherSectionLanes)
                calculator.declareObject(laneAttributes.typeId, section->getId());
        });
    }

    if (gatherDetectors) {
        detectorAttributes.typeId = declareTable(model->getType(QStringLiteral("GKDetector")), 2,
            QStringLiteral("MEDETECT"), useExternal, network.getNumberDetectors(), detectionInterval,
            keepHistoryDetection, 1, types, true);
        declareAttributes(detectorAttributes, eDetectorTable);
        for (SSLink* link : network.getLinks()) {
            for (const auto& detector : link->detectors)
                calculator.declareObject(detectorAttributes.typeId, detector->id);
        }
    }

    if (gatherTurns) {
        turnAttributes.typeId = declareTable(model->getType(QStringLiteral("GKTurning")), 0,
            QStringLiteral("METURN"), useExternal, network.getNumberTurnings(), statisticsInterval,
            keepHistoryStatistics, 1, types, true);
        declareAttributes(turnAttributes, eTurnTable);
        SSForEachObject(model, "GKTurning", [&](GKObject* object) {
            auto* turning = dynamic_cast<GKTurning*>(object);
            if (turning && SSNetwork::isOn(onNet, turning, problemNet))
                calculator.declareObject(turnAttributes.typeId, turning->getId());
        });
    }

    if (gatherSystem) {
        systemAttributes.typeId = declareTable(run->getType(), 0, QStringLiteral("MESYS"), useExternal, 1,
            statisticsInterval, keepHistoryStatistics, 1, types, true);
        declareAttributes(systemAttributes, eSystemTable);
        calculator.declareObject(systemAttributes.typeId, replicationId);
    }

    GKScenario* scenario = SSScenarioOf(run);
    GKTrafficDemand* demand = scenario ? scenario->getDemand() : nullptr;
    // The demand's centroid configurations in its order, "LegionCentroidConfiguration" ones left out.
    QVector<GKCentroidConfiguration*> configurations;
    if (demand) {
        for (GKCentroidConfiguration* configuration : demand->getCentroidConfigurations()) {
            if (configuration && !configuration->isA(QStringLiteral("LegionCentroidConfiguration")))
                configurations.append(configuration);
        }
    }
    const auto isOn = [&](GKCentroid* centroid) { return SSNetwork::isOn(onNet, centroid, problemNet); };
    if (gatherODPairs) {
        const GKScenarioInputData::ODStatType choice = in->getPairsStatistics();
        QSet<QPair<int, int>> selection;
        for (const GKPairStat& pair : in->getPairListStatistics())
            selection.insert(qMakePair(pair.origin ? int(pair.origin->getId()) : -1,
                pair.destination ? int(pair.destination->getId()) : -1));
        const auto taken = [&](GKCentroid* origin, GKCentroid* destination) {
            if (!isOn(origin) || !isOn(destination))
                return false;
            return choice == GKScenarioInputData::eAll
                || (choice == GKScenarioInputData::eListed && considerODPair(origin, destination, selection));
        };
        const auto walkPairs = [&](const std::function<void(GKCentroid*, GKCentroid*)>& visit) {
            for (GKCentroidConfiguration* configuration : configurations) {
                const QVector<GKCentroid*> destinations = configuration->getDestinationCentroids();
                for (GKCentroid* origin : configuration->getOriginCentroids()) {
                    for (GKCentroid* destination : destinations) {
                        if (taken(origin, destination))
                            visit(origin, destination);
                    }
                }
            }
        };
        // A pair met in several configurations takes a slot each time but keeps its first row.
        unsigned int count = 0;
        walkPairs([&count](GKCentroid*, GKCentroid*) { ++count; });
        odPairAttributes.typeId
            = declareTable(model->getType(QStringLiteral("GKTrafficDemand")), 0, QStringLiteral("MEODPSTA"),
                useExternal, count, statisticsInterval, keepHistoryStatistics, 2, types, true);
        calculator.setMultiKeyTSCallback(odPairAttributes.typeId, &SSManager::SSManagerOdPairCallback, this);
        declareAttributes(odPairAttributes, eTripTable);
        network.setNumberOriginDestinationPairs(count);
        walkPairs([&](GKCentroid* origin, GKCentroid* destination) {
            const unsigned int position = calculator.declareObject(
                odPairAttributes.typeId, { origin->getId(), destination->getId() });
            network.addOriginDestinationPair(position, origin, destination, demand);
            odPairPositions.insert(qMakePair(origin->getId(), destination->getId()), position);
        });
    }
    const auto declareCentroids = [&](bool origin) {
        CentroidAttributes& group = origin ? originAttributes : destinationAttributes;
        QHash<unsigned int, QPair<GKObject*, unsigned int>>& positions
            = origin ? originPositions : destinationPositions;
        const GKScenarioInputData::ODStatType choice
            = origin ? in->getOriginStatistics() : in->getDestinationStatistics();
        if (choice == GKScenarioInputData::eListed) {
            for (GKObject* centroid : origin ? in->getOriginList() : in->getDestinationList()) {
                if (centroid)
                    positions.insert(centroid->getId(), qMakePair(centroid, 0u));
            }
        } else if (choice == GKScenarioInputData::eAll) {
            for (GKCentroidConfiguration* configuration : configurations) {
                for (GKCentroid* centroid :
                    origin ? configuration->getOriginCentroids() : configuration->getDestinationCentroids()) {
                    if (isOn(centroid))
                        positions.insert(centroid->getId(), qMakePair(static_cast<GKObject*>(centroid), 0u));
                }
            }
        }
        group.typeId = declareTable(model->getType(QStringLiteral("GKCentroid")), 0,
            origin ? QStringLiteral("MECENT_O") : QStringLiteral("MECENT_D"), useExternal,
            unsigned(positions.size()), statisticsInterval, keepHistoryStatistics, 1, types, true);
        declareAttributes(group, eTripTable);
        if (origin)
            network.setNumberOriginCentroids(positions.size());
        else
            network.setNumberDestinationCentroids(positions.size());
        for (auto it = positions.begin(); it != positions.end(); ++it) {
            const unsigned int position = calculator.declareObject(group.typeId, it.key());
            it.value().second = position;
            if (origin)
                network.addOriginCentroid(position, it.value().first);
            else
                network.addDestinationCentroid(position, it.value().first);
        }
    };
    if (gatherOrigins)
        declareCentroids(true);
    if (gatherDestinations)
        declareCentroids(false);

    const auto declareRoutes = [&](bool lines) {
        QVector<GKObject*> chosen;
        SSForEachObject(model, lines ? "GKPublicLine" : "GKStatStream", [&](GKObject* object) {
            if (lines ? in->isPTLineInStatistics(object) : in->usesStatStream(object))
                chosen.append(object);
        });
        if (chosen.isEmpty())
            return false;
        AttributeGroup& group = lines ? ptLineAttributes : streamAttributes;
        group.typeId = declareTable(model->getType(QLatin1String(lines ? "GKPublicLine" : "GKStatStream")), 0,
            lines ? QStringLiteral("MEPT") : QStringLiteral("MESTREAM"), false, unsigned(chosen.size()),
            statisticsInterval, keepHistoryStatistics, 1, perVehicleType ? types : 1, perVehicleType);
        declareAttributes(group, lines ? eLineTable : eStreamTable);
        for (GKObject* object : chosen) {
            const unsigned int position = calculator.declareObject(group.typeId, object->getId());
            if (lines) {
                network.createNewPTLine(position, object);
                ptLinePositions.insert(object->getId(), position);
            } else {
                network.createNewStream(position, object);
                streamPositions.insert(object->getId(), position);
            }
        }
        return true;
    };
    if (gatherPTLines)
        declareRoutes(true);
    if (gatherStreams)
        gatherStreams = declareRoutes(false);
}

void SSManager::SSManagerSectionLaneCallback(void* data, const QVector<GKObject*>& objects,
    const GKColumn* column, int interval, double value, double deviation, GKTSDescription* description,
    int count)
{
    auto* manager = static_cast<SSManager*>(data);
    if (!manager || !manager->replication || objects.size() != 1 || !column || !objects.first())
        return;
    if (column->getName().contains(QLatin1String("lane number"))) {
        manager->currentLaneNumber = int(value);
        return;
    }
    const QVector<unsigned int> ids = { unsigned(manager->currentLaneNumber) };
    GKObject* section = objects.first();
    GKColumn* laneColumn = manager->addMultiColumnFromColumn(column, ids);
    if (!laneColumn)
        return;
    section->setDataValueInTS(laneColumn, interval, value, deviation, description, count);
    GKTimeSerie* series = section->getDataValueTS(laneColumn);
    if (series && series->getMultiObjects().size() != 1)
        series->setMultiObjects(ids);
}

void SSManager::SSManagerOdPairCallback(void* data, const QVector<GKObject*>& objects, const GKColumn* column,
    int interval, double value, double deviation, GKTSDescription* description, int count)
{
    auto* manager = static_cast<SSManager*>(data);
    if (!manager || !manager->replication || objects.size() != 2 || !column || !objects[0] || !objects[1])
        return;
    GKScenario* scenario = SSScenarioOf(manager->replication);
    GKObject* demand = scenario ? scenario->getDemand() : nullptr;
    if (!demand)
        return;
    const QVector<unsigned int> ids = { objects[0]->getId(), objects[1]->getId() };
    GKColumn* pairColumn = manager->addMultiColumnFromColumn(column, ids);
    if (!pairColumn)
        return;
    demand->setDataValueInTS(pairColumn, interval, value, deviation, description, count);
    GKTimeSerie* series = demand->getDataValueTS(pairColumn);
    if (series && series->getMultiObjects().size() != 2)
        series->setMultiObjects(ids);
}
