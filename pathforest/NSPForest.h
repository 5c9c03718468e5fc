#pragma once
// The kept outcome of one traffic assignment: its compact section network, shortest-path trees,
// tree assignment table and path statistics.

#include "pathforest/NSPTreeData.h"
#include "pathforest/NSPTreeStats.h"
#include "pathforest/pathforest_export.h"

#include <QtCore/QMap>
#include <QtCore/QMutex>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVector>

class NSPPath;
class NSPRoute;
class NSPTree;
class QDataStream;

class PATHFOREST_EXPORT NSPForest
{
public:
    /// Who made the forest; kept in files as one byte, whose value is taken as read.
    enum ForestType : unsigned char { Dynamic = 0, DynamicIterative = 1, Static = 2 };

    /// Connector number -> (section id, share); a share of -1 means the centroid gives none.
    typedef QVector<QPair<unsigned int, float>> ConnectorList;
    /// Centroid id -> its connectors.
    typedef QMap<unsigned int, ConnectorList> CentroidConnectorMap;
    /// Origin connector index -> records, below an origin centroid id.
    typedef QMap<unsigned int, QVector<QVector<NSPTreeData>>> OriginAssignment;
    /// Destination id -> destination connector -> interval -> vehicle index -> origin id ->
    /// origin connector -> records.
    typedef QMap<unsigned int, QVector<QVector<QVector<OriginAssignment>>>> SPTreeAssignment;
    /// Destination id -> destination connector -> vehicle index -> owned paths.
    typedef QMap<unsigned int, QVector<QVector<QVector<NSPPath*>>>> PathStats;
    /// Origin id -> (owned route, statistics interval -> records of the trees that follow it).
    typedef QMap<unsigned int, QVector<QPair<NSPRoute*, QVector<QVector<NSPTreeStats>>>>> RouteStats;

    explicit NSPForest(ForestType type);
    virtual ~NSPForest();

    /// A new forest, owned by the caller, that shares no owned object with this one.
    virtual NSPForest* clone() const;
    ForestType getType() const;

    // Trees and the tree assignment table.
    /// Takes ownership; the tree gets the next tree id.
    void addSPTree(NSPTree* tree);
    /// The tree with that id, or null.
    NSPTree* getPath(unsigned int id) const;
    /// Adds one record; a negative percentage or one that is not a number adds nothing. The tree
    /// must already be in the forest; extra is not kept.
    void addSPTreeAssignment(unsigned int destination, unsigned int destinationConnector,
                             unsigned int interval, unsigned int vehicleIndex, unsigned int origin,
                             unsigned int originConnector, NSPTree* tree, float percentage,
                             float cost, float travelTime, float distance,
                             unsigned int entranceSection, unsigned int extra);
    const SPTreeAssignment& getSPTreeAssignment() const;

    // Sections.
    /// Resizes the section list to n entries (new ones 0) and forgets every id's position.
    void setNumberSections(unsigned int n);
    void addSection(int id);
    /// Stores id at pos when pos is a position already; otherwise does nothing.
    void addSection(int id, unsigned int pos);
    unsigned int getNbSections() const;
    int getSectionFromPos(unsigned int pos) const;
    int getSectionPosition(unsigned int id) const;
    const QMap<unsigned int, unsigned int>& getSections2Pos() const;

    // Connections between positions.
    /// Sets connection k of pos to posNext, growing the lists; negative pos or k is ignored.
    void addConnection(int pos, signed char k, unsigned int posNext);
    unsigned int getNumberOfConnections(unsigned int pos) const;
    /// The position that connection k of pos reaches, or -1.
    int getSectionPosFromPos(unsigned int pos, signed char k) const;
    /// The number of the first connection of pos that reaches posNext, or -1.
    signed char getConnection(int pos, int posNext) const;
    /// The section id that connection k of section id reaches, or -1.
    int getSectionIdFromId(unsigned int id, signed char k) const;

    // Centroid connectors.
    void setEntranceConnector(unsigned int centroid, unsigned int index, unsigned int section, float share);
    void setExitConnector(unsigned int centroid, unsigned int index, unsigned int section, float share);
    int getOriginConnector(unsigned int centroid, unsigned int section) const;
    int getDestinationConnector(unsigned int centroid, unsigned int section) const;
    const CentroidConnectorMap& getOriginCentroidConnectorSectionMap() const;
    const CentroidConnectorMap& getDestinationCentroidConnectorSectionMap() const;

    // Common paths of a dynamic user equilibrium.
    void addDUECommonPath(unsigned int key, unsigned int value);

    // Vehicle types and intervals.
    int getVehicleIndex(unsigned int vehicleType) const;
    /// The index of the type, appending it when new.
    int addVehicleType(unsigned int vehicleType);
    const QVector<unsigned int>& getVehicleTypes() const;
    void addIntervalName(const QString& name);
    const QStringList& getIntervalNames() const;
    void setWarmupIntervals(int n);
    int getWarmupIntervals() const;
    /// Interval names minus warm-up intervals.
    int getNumberIntervalStats() const;

    /// Writes the section ids of the tree's path from section id to the debug output.
    void printPath(const NSPTree* tree, unsigned int id) const;

    // Path statistics and relative gap.
    void addPathStatsTree(unsigned int destination, NSPPath* path, unsigned int destinationConnector,
                          unsigned int vehicleIndex);
    const PathStats& getPathStats() const;
    void calculateRGap();
    float getRGap(unsigned int interval) const;

    // Files.
    /// Writes the current layout; without path statistics their table is written empty.
    void store(QDataStream& stream, bool withPathStats) const;
    /// Reads any accepted layout into this new forest and sets the stream's version to the layout.
    /// A damaged stream is left with an error status.
    void restore(QDataStream& stream);
    /// False when the file cannot be opened for writing.
    bool writeFile(const QString& fileName, bool withPathStats) const;
    /// A new forest owned by the caller, or null when the file cannot be opened or is not a
    /// readable path forest (damaged, truncated, unknown); errorMessage then says why.
    static NSPForest* readFile(const QString& fileName, QString* errorMessage = nullptr);

    /// Held while a forest reads its tree assignment table.
    static QMutex mutex;
    /// The forest whose tree assignment table is being read, so that records find their trees.
    static NSPForest* currentResotringForest;

private:
    NSPForest();
    NSPForest(const NSPForest&) = delete;
    NSPForest& operator=(const NSPForest&) = delete;
    void init();

    ForestType type;
    QMap<unsigned int, unsigned int> sections2Pos;
    QVector<int> sections;
    QVector<QVector<unsigned int>> connections;
    QStringList intervalNames;
    QVector<unsigned int> vehicleTypes;
    CentroidConnectorMap destinationCentroidConnectorSectionMap;
    CentroidConnectorMap originCentroidConnectorSectionMap;
    unsigned int nextTreeId;
    QMap<unsigned int, NSPTree*> trees;
    SPTreeAssignment spTreeAssignment;
    PathStats pathStats;
    RouteStats routeStats;
    QVector<float> rGapNumerator;
    QVector<float> rGapDenominator;
    int warmupIntervals;
    QMap<unsigned int, QList<unsigned int>> dueCommonPaths;
};
