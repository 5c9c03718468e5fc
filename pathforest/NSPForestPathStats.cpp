// The forest's table of paths with statistics and the relative gap derived from it.
#include "pathforest/NSPForest.h"

#include "pathforest/NSPRoute.h"
#include "pathforest/NSPTree.h"

#include <cfloat>

void NSPForest::addPathStatsTree(unsigned int destination, NSPPath* path,
                                 unsigned int destinationConnector, unsigned int vehicleIndex)
{
    // The table never holds null paths.
    if (!path)
        return;
    QVector<QVector<QVector<NSPPath*>>>& connectors = pathStats[destination];
    if (connectors.size() <= static_cast<int>(destinationConnector))
        connectors.resize(static_cast<int>(destinationConnector) + 1);
    QVector<QVector<NSPPath*>>& vehicles = connectors[static_cast<int>(destinationConnector)];
    if (vehicles.size() <= static_cast<int>(vehicleIndex))
        vehicles.resize(static_cast<int>(vehicleIndex) + 1);
    vehicles[static_cast<int>(vehicleIndex)].append(path);
}

const NSPForest::PathStats& NSPForest::getPathStats() const
{
    return pathStats;
}

void NSPForest::calculateRGap()
{
    const int intervals = qMax(0, getNumberIntervalStats());
    rGapNumerator = QVector<float>(intervals, 0.0f);
    rGapDenominator = QVector<float>(intervals, 0.0f);

    for (auto destination = pathStats.cbegin(); destination != pathStats.cend(); ++destination) {
        for (const auto& entries : qAsConst(routeStats))
            for (const auto& entry : entries)
                delete entry.first;
        routeStats.clear();

        // Group the records of every tree by the route it gives from each entrance connector.
        for (const QVector<QVector<NSPPath*>>& vehicles : destination.value()) {
            for (const QVector<NSPPath*>& paths : vehicles) {
                for (const NSPPath* path : paths) {
                    const NSPTree* tree = dynamic_cast<const NSPTree*>(path);
                    if (!tree)
                        continue;
                    const NSPPath::Stats& stats = tree->getStats();
                    for (auto origin = stats.cbegin(); origin != stats.cend(); ++origin) {
                        const ConnectorList entrances =
                            originCentroidConnectorSectionMap.value(origin.key());
                        const QVector<QVector<NSPTreeStats>>& byConnector = origin.value();
                        const int connectors = qMin(entrances.size(), byConnector.size());
                        for (int j = 0; j < connectors; ++j) {
                            const QVector<NSPTreeStats>& records = byConnector[j];
                            auto* route = new NSPRoute(origin.key(), entrances[j].first,
                                                       destination.key(), this, tree);
                            auto& entries = routeStats[origin.key()];
                            int found = -1;
                            for (int e = 0; e < entries.size() && found < 0; ++e)
                                if (*entries[e].first == *route)
                                    found = e;
                            if (found >= 0) {
                                delete route;
                            } else {
                                found = entries.size();
                                entries.append(qMakePair(
                                    route, QVector<QVector<NSPTreeStats>>(records.size())));
                            }
                            QVector<QVector<NSPTreeStats>>& lists = entries[found].second;
                            for (int k = 0; k < records.size(); ++k) {
                                if (lists.size() <= k)
                                    lists.resize(k + 1);
                                lists[k].append(records[k]);
                            }
                        }
                    }
                }
            }
        }

        // Per origin and interval: how much the routes cost beyond the cheapest one.
        for (const auto& entries : qAsConst(routeStats)) {
            for (int k = 0; k < intervals; ++k) {
                QVector<float> costs(entries.size(), 0.0f);
                QVector<unsigned int> vehicles(entries.size(), 0u);
                for (int e = 0; e < entries.size(); ++e) {
                    const QVector<QVector<NSPTreeStats>>& lists = entries[e].second;
                    if (k >= lists.size())
                        continue;
                    for (const NSPTreeStats& record : lists[k]) {
                        costs[e] += record.exitedTimeSum;
                        vehicles[e] += record.vehiclesAssigned;
                    }
                }
                float minimum = FLT_MAX;
                unsigned int total = 0;
                for (int e = 0; e < entries.size(); ++e) {
                    if (costs[e] < minimum)
                        minimum = costs[e];
                    total += vehicles[e];
                }
                float excess = 0.0f;
                for (int e = 0; e < entries.size(); ++e)
                    excess += (costs[e] - minimum) * static_cast<float>(vehicles[e]);
                rGapDenominator[k] += static_cast<float>(total) * minimum;
                rGapNumerator[k] += excess;
            }
        }
    }
}

float NSPForest::getRGap(unsigned int interval) const
{
    if (interval >= static_cast<unsigned int>(rGapNumerator.size()))
        return -1.0f;
    return rGapNumerator[static_cast<int>(interval)] / rGapDenominator[static_cast<int>(interval)];
}
