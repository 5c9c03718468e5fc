#include "pathforest/NSPForest.h"

#include "pathforest/NSPPath.h"
#include "pathforest/NSPRoute.h"
#include "pathforest/NSPTree.h"

#include <QtCore/QDebug>

QMutex NSPForest::mutex;
NSPForest* NSPForest::currentResotringForest = nullptr;

namespace
{
// A connection number is a signed byte, so a position lists at most this many.
constexpr int maxConnections = 128;

int findConnector(const NSPForest::CentroidConnectorMap& map, unsigned int centroid,
                  unsigned int section)
{
    const auto it = map.constFind(centroid);
    if (it == map.constEnd())
        return -1;
    for (int i = 0; i < it->size(); ++i) {
        if (it->at(i).first == section)
            return i;
    }
    return -1;
}

void setConnector(NSPForest::CentroidConnectorMap& map, unsigned int centroid, unsigned int index,
                  unsigned int section, float share)
{
    NSPForest::ConnectorList& list = map[centroid];
    if (index >= unsigned(list.size()))
        list.resize(int(index) + 1);
    list[int(index)] = qMakePair(section, share);
}

// Grows a level to hold index, never shrinking it.
template <typename Vector>
void growTo(Vector& vector, unsigned int index)
{
    if (index >= unsigned(vector.size()))
        vector.resize(int(index) + 1);
}
} // namespace

NSPForest::NSPForest(ForestType type)
    : type(type)
{
    init();
}

NSPForest::NSPForest()
    : type(Dynamic)
{
    init();
}

void NSPForest::init()
{
    nextTreeId = 1;
    warmupIntervals = 0;
}

NSPForest::~NSPForest()
{
    qDeleteAll(trees);
    for (const auto& connectors : qAsConst(pathStats)) {
        for (const auto& vehicles : connectors) {
            for (const auto& paths : vehicles)
                qDeleteAll(paths);
        }
    }
    for (const auto& entries : qAsConst(routeStats)) {
        for (const auto& entry : entries)
            delete entry.first;
    }
}

NSPForest* NSPForest::clone() const
{
    NSPForest* copy = new NSPForest();
    copy->type = type;
    copy->sections2Pos = sections2Pos;
    copy->sections = sections;
    copy->connections = connections;
    copy->intervalNames = intervalNames;
    copy->vehicleTypes = vehicleTypes;
    copy->destinationCentroidConnectorSectionMap = destinationCentroidConnectorSectionMap;
    copy->originCentroidConnectorSectionMap = originCentroidConnectorSectionMap;
    copy->nextTreeId = nextTreeId;
    copy->warmupIntervals = warmupIntervals;

    for (auto it = trees.constBegin(); it != trees.constEnd(); ++it)
        copy->trees.insert(it.key(), static_cast<NSPTree*>(it.value()->clone()));

    // Records point at the copy's own trees, never at this forest's.
    copy->spTreeAssignment = spTreeAssignment;
    for (auto& connectors : copy->spTreeAssignment) {
        for (auto& intervals : connectors) {
            for (auto& vehicles : intervals) {
                for (auto& origins : vehicles) {
                    for (auto& originConnectors : origins) {
                        for (auto& records : originConnectors) {
                            for (NSPTreeData& record : records) {
                                if (record.tree)
                                    record.tree = copy->trees.value(record.tree->getId(), nullptr);
                            }
                        }
                    }
                }
            }
        }
    }

    copy->pathStats = pathStats;
    for (auto& connectors : copy->pathStats) {
        for (auto& vehicles : connectors) {
            for (auto& paths : vehicles) {
                for (NSPPath*& path : paths)
                    path = path->clone();
            }
        }
    }
    return copy;
}

NSPForest::ForestType NSPForest::getType() const
{
    return type;
}

void NSPForest::addSPTree(NSPTree* tree)
{
    if (!tree)
        return;
    tree->setId(nextTreeId);
    trees.insert(nextTreeId, tree);
    ++nextTreeId;
}

NSPTree* NSPForest::getPath(unsigned int id) const
{
    return trees.value(id, nullptr);
}

void NSPForest::addSPTreeAssignment(unsigned int destination, unsigned int destinationConnector,
                                    unsigned int interval, unsigned int vehicleIndex,
                                    unsigned int origin, unsigned int originConnector,
                                    NSPTree* tree, float percentage, float cost, float travelTime,
                                    float distance, unsigned int entranceSection,
                                    unsigned int /*extra*/)
{
    if (!(percentage >= 0.0f)) // also refuses a percentage that is not a number
        return;
    auto& connectors = spTreeAssignment[destination];
    growTo(connectors, destinationConnector);
    auto& intervals = connectors[int(destinationConnector)];
    growTo(intervals, interval);
    auto& vehicles = intervals[int(interval)];
    growTo(vehicles, vehicleIndex);
    auto& originConnectors = vehicles[int(vehicleIndex)][origin];
    growTo(originConnectors, originConnector);
    originConnectors[int(originConnector)].append(
        NSPTreeData(tree, percentage, cost, travelTime, distance, entranceSection));
}

const NSPForest::SPTreeAssignment& NSPForest::getSPTreeAssignment() const
{
    return spTreeAssignment;
}

void NSPForest::setNumberSections(unsigned int n)
{
    sections.resize(int(n));
    sections2Pos.clear();
}

void NSPForest::addSection(int id)
{
    sections.append(id);
    sections2Pos.insert(unsigned(id), unsigned(sections.size() - 1));
}

void NSPForest::addSection(int id, unsigned int pos)
{
    if (pos >= unsigned(sections.size()))
        return;
    sections[int(pos)] = id;
    sections2Pos.insert(unsigned(id), pos);
}

unsigned int NSPForest::getNbSections() const
{
    return unsigned(sections.size());
}

int NSPForest::getSectionFromPos(unsigned int pos) const
{
    return pos < unsigned(sections.size()) ? sections.at(int(pos)) : -1;
}

int NSPForest::getSectionPosition(unsigned int id) const
{
    const auto it = sections2Pos.constFind(id);
    return it == sections2Pos.constEnd() ? -1 : int(it.value());
}

const QMap<unsigned int, unsigned int>& NSPForest::getSections2Pos() const
{
    return sections2Pos;
}

void NSPForest::addConnection(int pos, signed char k, unsigned int posNext)
{
    if (pos < 0 || k < 0)
        return;
    growTo(connections, unsigned(pos));
    QVector<unsigned int>& list = connections[pos];
    growTo(list, unsigned(k));
    list[k] = posNext;
}

unsigned int NSPForest::getNumberOfConnections(unsigned int pos) const
{
    return pos < unsigned(connections.size()) ? unsigned(connections.at(int(pos)).size()) : 0;
}

int NSPForest::getSectionPosFromPos(unsigned int pos, signed char k) const
{
    if (k < 0 || pos >= unsigned(connections.size()))
        return -1;
    const QVector<unsigned int>& list = connections.at(int(pos));
    if (k >= list.size())
        return -1;
    return int(list.at(k));
}

signed char NSPForest::getConnection(int pos, int posNext) const
{
    if (pos < 0 || pos >= connections.size())
        return -1;
    const QVector<unsigned int>& list = connections.at(pos);
    const int n = qMin(list.size(), maxConnections);
    for (int k = 0; k < n; ++k) {
        if (list.at(k) == unsigned(posNext))
            return static_cast<signed char>(k);
    }
    return -1;
}

int NSPForest::getSectionIdFromId(unsigned int id, signed char k) const
{
    if (k < 0)
        return -1;
    const int p = getSectionPosition(id);
    if (p < 0 || p >= connections.size())
        return -1;
    const QVector<unsigned int>& list = connections.at(p);
    if (k >= list.size())
        return -1;
    const int q = int(list.at(k));
    // A damaged forest may name a position it does not have.
    if (q < 0 || q >= sections.size())
        return -1;
    return sections.at(q);
}

void NSPForest::setEntranceConnector(unsigned int centroid, unsigned int index, unsigned int section,
                                     float share)
{
    setConnector(originCentroidConnectorSectionMap, centroid, index, section, share);
}

void NSPForest::setExitConnector(unsigned int centroid, unsigned int index, unsigned int section,
                                 float share)
{
    setConnector(destinationCentroidConnectorSectionMap, centroid, index, section, share);
}

int NSPForest::getOriginConnector(unsigned int centroid, unsigned int section) const
{
    return findConnector(originCentroidConnectorSectionMap, centroid, section);
}

int NSPForest::getDestinationConnector(unsigned int centroid, unsigned int section) const
{
    return findConnector(destinationCentroidConnectorSectionMap, centroid, section);
}

const NSPForest::CentroidConnectorMap& NSPForest::getOriginCentroidConnectorSectionMap() const
{
    return originCentroidConnectorSectionMap;
}

const NSPForest::CentroidConnectorMap& NSPForest::getDestinationCentroidConnectorSectionMap() const
{
    return destinationCentroidConnectorSectionMap;
}

void NSPForest::addDUECommonPath(unsigned int key, unsigned int value)
{
    dueCommonPaths[key].append(value);
}

int NSPForest::getVehicleIndex(unsigned int vehicleType) const
{
    return vehicleTypes.indexOf(vehicleType);
}

int NSPForest::addVehicleType(unsigned int vehicleType)
{
    const int index = vehicleTypes.indexOf(vehicleType);
    if (index >= 0)
        return index;
    vehicleTypes.append(vehicleType);
    return vehicleTypes.size() - 1;
}

const QVector<unsigned int>& NSPForest::getVehicleTypes() const
{
    return vehicleTypes;
}

void NSPForest::addIntervalName(const QString& name)
{
    intervalNames.append(name);
}

const QStringList& NSPForest::getIntervalNames() const
{
    return intervalNames;
}

void NSPForest::setWarmupIntervals(int n)
{
    warmupIntervals = n;
}

int NSPForest::getWarmupIntervals() const
{
    return warmupIntervals;
}

int NSPForest::getNumberIntervalStats() const
{
    return intervalNames.size() - warmupIntervals;
}

void NSPForest::printPath(const NSPTree* tree, unsigned int id) const
{
    qDebug().noquote() << QString::number(id);
    if (!tree)
        return;
    int p = qMax(getSectionPosition(id), 0);
    // A path visits a position at most once; more steps than positions mean a damaged tree
    // that leads round a cycle.
    for (int steps = 0; steps < sections.size(); ++steps) {
        const signed char k = tree->getNext(unsigned(p));
        if (k < 0)
            return;
        const int q = getSectionPosFromPos(unsigned(p), k);
        if (q < 0 || q >= sections.size())
            return;
        p = q;
        qDebug().noquote() << QString::number(sections.at(p));
    }
}
