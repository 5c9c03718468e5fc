#pragma once
// The bridge between the object model of one replication and the micro kernel: turns sections,
// nodes, turnings, detectors, vehicle types and demand into the kernel's input records, keeps the
// maps from model sections to kernel sections (micro parts) and answers the kernel's callbacks.
// It owns every record it creates; destroying it deletes them and then the kernel model.

#include "kernel/demand/GKScheduleDemandItem.h"
#include "kernel/geometry/GKBBox.h"
#include "kernel/geometry/GKPoints.h"
#include "kernel/network/GKEntityBuilder.h"
#include "microkernel/input/QKAVehicle.h"
#include "plugins/micro/vemoramicro_export.h"

#include <QCoreApplication>
#include <QList>
#include <QMap>
#include <QVector>

#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

class GKDetector;
class GKCentroid;
class GKExperiment;
class GKGenericExperiment;
class GKMobileAgent;
class GKModel;
class GKNode;
class GKODMatrix;
class GKProblemNet;
class GKReplication;
class GKScenario;
class GKSection;
class GKTrafficDemand;
class GKTrafficDemandItem;
class GKTrafficState;
class GKTurning;
class GKVehicle;
class GVemoraSimulatorPrivate;
class QKABase;
class QKADetector;
class QKANode;
class QKAPollutant;
class QKAODDemand;
class QKASection;
class QKAStateDemand;
class QKAStateSection;
class QKATurning;
struct centroide;

/// What applies to one vehicle type in one demand interval.
struct VEMORAMICRO_EXPORT GVemoraIntervalEntry
{
    GKTrafficDemandItem* item = nullptr;
    /// Set once the entry was chosen; the state build takes it as its use-flows flag.
    bool set = false;
    /// O/D matrix: the share of its trips in the interval; traffic state: the factor.
    double share = 0.0;
};

class VEMORAMICRO_EXPORT GVemoraConnection
{
    Q_DECLARE_TR_FUNCTIONS(GVemoraConnection)
public:
    explicit GVemoraConnection(GVemoraSimulatorPrivate* simulator);
    ~GVemoraConnection();
    GVemoraConnection(const GVemoraConnection&) = delete;
    GVemoraConnection& operator=(const GVemoraConnection&) = delete;

    // Life cycle and callbacks.
    void init(GKModel* model, GKReplication* replication);
    void setExternFunctions();
    GKBBox& getBBox() { return bbox; }
    unsigned int getVemoraId(const GKSection* section, unsigned int part) const;
    GKModel* getModel() const { return model; }
    GKReplication* getReplication() const { return replication; }
    GKExperiment* getExperiment() const;
    GKScenario* getScenario() const;

    /// Fills the kernel's priority record of one turning: the turnings it gives way to and the
    /// safety margins of the pedestrian crossings it meets. Serialised: the kernel asks from a
    /// thread pool.
    void turningPrioritiesCallback(QKATurning& record);
    int getVemoraSectionIdFromGKSectionGKSegment(int sectionId, int segment) const;
    int getFirstVemoraSegmentForGKSectionSegment(int sectionId, int segment) const;
    int getLastVemoraSegmentForGKSectionSegment(int sectionId, int segment) const;
    void readSectionEntities(
        int sectionId, int part, int* entryLow, int* entryHigh, int* exitLow, int* exitHigh) const;

    // Micro parts and the section-to-kernel maps.
    int getNbMicroParts(const GKSection* section) const;
    double getPartLength(const GKSection* section, int part) const;
    int getFirstSegmentForMicroSection(int part, const GKSection* section) const;
    int getLastSegmentForMicroSection(int part, const GKSection* section) const;
    int getFirstPointForMicroSection(const GKSection* section, int part) const;
    int getLastPointForMicroSection(const GKSection* section, int part) const;
    int getFirstPointForSectionSegment(const GKSection* section, int segment) const;
    int getLastPointForSectionSegment(const GKSection* section, int segment) const;
    int getMicroSectionPartForGKSectionSegment(int segment, const GKSection* section) const;
    double getLengthToMicroSectionPartForGKSectionSegment(int segment, const GKSection* section) const;
    int getSegmentOfObjectLength(const GKSection* section, double position, double& offset) const;
    int getSectionPointPos(const GKSection* section, double position, int part, double& positionInPart) const;
    int getSectionLaneTulvexId(const GKSection* section, int lane, int part) const;
    bool sectionNeedsToBeSplitedAsAPolysection(const GKSection* section) const;
    void calculateSectionPolylineWithoutPedestrianCrossings(const GKSection* section);

    // Section records.
    int getSectionLaneTulvexIdForQKALane(const GKSection* section, int lane, int part) const;
    QKASection* findQKASection(const GKSection* section, int part) const;
    void setSections();
    QKASection* createQKASectionFromGKSection(GKSection* section, const GKPoints& polyline, int part);
    void obtainQKASectionGeoFromGKSection(
        QKASection& record, const GKSection* section, const GKPoints& polyline, int part);
    void createQKALane(const GKSection* section, int part, int lane, QKASection& record);

    // Nodes and turnings.
    void setNodes();
    void getNodeEntrances(const GKNode* node, QKANode& record) const;
    void getNodeExits(const GKNode* node, QKANode& record) const;
    void getNodeTurningEntitiesAndConflicts(GKNode* node, QKANode& record);
    QKATurning* createQKATurningFromGKTurning(GKTurning* turning, int originId);
    QKATurning* findQKATurning(const GKTurning* turning) const;
    void readQKATurnings(int sectionId, int part, std::vector<QKATurning*>& out, bool following);
    int getTurningPosition(GKTurning* turning, const std::vector<QKATurning*>& list);

    // Detectors.
    void setDetectors();
    QKADetector* createQKADetectorFromGKDetector(GKDetector* detector);

    // Vehicle types.
    void setQKAVehicleFromGKVehicle(QKAVehicle& record, GKMobileAgent* agent);
    void setQKAVehicleFromLegionPedestrian(QKAVehicle& record, GKMobileAgent* agent);
    int vehiclePos(const GKMobileAgent* agent) const;
    void setTulvexVehClasses();
    const QList<QKAVehicle>& getVehicleRecords() const { return vehicles; }
    const QList<QKAVehicle>& getPedestrianRecords() const { return pedestrians; }

    // Traffic states.
    void orderStatesIntervals();
    bool checkValidStatesIntervals() const;
    double getMaximumStateTime() const;
    void iniStateSections(QKAStateDemand& demand);
    void setTrafficState(GKTrafficDemandItem* item, bool useFlows, double start, double duration, int slice,
        QKAStateDemand& demand, double factor);
    const std::map<int, QKAStateSection*>& getStateSections() const { return stateSections; }

    // O/D demand and intervals.
    void scanTimeAndVehicles(GKScenario* scenario);
    void determineInterval(GKTrafficDemand* demand, std::vector<GVemoraIntervalEntry>& entries, double& start,
        double& duration, double begin);
    double getMinimumDemandTime() const;
    int setTulvexOD(GKScenario* scenario, void* parameter);
    void setTulvexCentroids(const QMap<unsigned int, GKCentroid*>& centroids, QKAODDemand& demand);
    void copyGKTOQKACentroid(centroide& record, GKCentroid* centroid, QKAODDemand& demand);
    void setODTrips(const QMap<unsigned int, GKCentroid*>& centroids, GKODMatrix* matrix, QKAODDemand& demand,
        int interval, double share);
    const std::map<unsigned int, unsigned int>& getTimeSlices() const { return timeSlices; }
    double getDemandStart() const { return demandStart; }
    double getDemandEnd() const { return demandEnd; }

    // Demand entry point.
    int setTulvexDemand(GKScenario* scenario, void* parameter);
    int setTulvexResult(GKScenario* scenario);

private:
    /// Cuts the demand period into intervals: (start, duration) and the entries of each.
    bool buildIntervals(GKTrafficDemand* demand, std::vector<std::pair<double, double>>& intervals,
        std::vector<std::vector<GVemoraIntervalEntry>>& entries);
    void stateSetNormalSection(GKSection* section, QKAStateSection& state, GKTrafficDemandItem* item,
        bool useFlows, double factor, bool& reported);
    void stateSetOnlyTurnings(GKSection* section, QKAStateSection& state, GKTrafficDemandItem* item,
        bool useFlows, double factor, bool& reported);
    void stateSetOnlyEntraces(
        GKSection* section, QKAStateSection& state, GKTrafficDemandItem* item, bool useFlows, double factor);
    void checkStateSum(const GKSection* section, const GKTrafficState* state, double sum, bool asError,
        bool& wrongWritten, bool& reported);
    /// The scan and the schedule check that both demand builds start with: −1 when the check fails
    /// (error written), 0 without vehicle types, else 1.
    int scanAndCheck(GKScenario* scenario);
    /// Writes the failed-check error naming the demand.
    void reportInvalidStates(GKTrafficDemand* demand) const;
    /// A factor text through the experiment's variables: the number / 100, or 1 with an error.
    double resolveFactor(const QString& text) const;
    GKSection* sectionOfId(int id) const;
    /// Keeps a record the kernel refers to until the connection goes.
    template <typename T> T* own(T* record)
    {
        ownedRecords.emplace_back(record);
        return record;
    }
    void clearDemand();

    GKModel* model = nullptr;
    GKReplication* replication = nullptr;
    GKProblemNet* problemNet = nullptr;
    GVemoraSimulatorPrivate* simulator = nullptr;

    QMap<const GKSection*, QVector<int>> partFirstSegments;
    QMap<const GKSection*, QVector<int>> partFirstPoints;
    QMap<const GKSection*, QVector<int>> segmentFirstPoints;
    QMap<const GKSection*, QVector<double>> partLengths;
    QMap<const GKSection*, GKPoints> endCrossingOutlines;
    QMap<const GKSection*, GKPoints> startCrossingOutlines;

    QList<QKAVehicle> vehicles;
    QList<QKAVehicle> pedestrians;
    double demandStart = 0.0;
    double demandEnd = 0.0;
    std::map<unsigned int, unsigned int> timeSlices;
    int sliceCount = 0;
    QList<GKMobileAgent*> agentsSeen;
    QMap<GKVehicle*, QVector<GKScheduleDemandItem>> schedulePerVehicle;
    QMap<GKMobileAgent*, QVector<GKScheduleDemandItem>> schedulePerAgent;
    std::map<int, QKAStateSection*> stateSections;

    GKBBox bbox;
    GKEntityBuilder entityBuilder;
    std::map<const GKTurning*, QKATurning*> turningCache;
    std::map<std::pair<const GKSection*, int>, QKASection*> sectionCache;
    std::vector<std::unique_ptr<QKABase>> ownedRecords;
    std::vector<std::unique_ptr<QKAPollutant>> ownedPollutants;
    std::mutex prioritiesMutex;
};
