#pragma once
// The statistics network of one gatherer: the records of the sections taken, their detectors and
// lanes, the system, public lines, streams, O/D pairs and centroids, and the running updates that
// the vehicle events make on them.

#include "simlibs/simstats/records/SSLink.h"
#include "simlibs/simstats/records/SSReplication.h"
#include "simlibs/simstats/records/SSTrip.h"
#include "simlibs/simstats/simstatsdb_export.h"

#include <QMap>
#include <QSet>
#include <QVector>

#include <memory>
#include <vector>

class GKGeoObject;
class GKModel;
class GKObject;
class GKProblemNet;
class GKReplication;
class GKTrafficDemand;
class SSManager;

class SIMSTATSDB_EXPORT SSNetwork
{
public:
    SSNetwork();
    ~SSNetwork();
    SSNetwork(const SSNetwork&) = delete;
    SSNetwork& operator=(const SSNetwork&) = delete;

    void build(GKReplication* replication, bool perVehicleType, bool laneStatistics, SSManager* manager);

    bool isPerVehicleType() const { return perVehicleType; }
    unsigned int getNumberModals() const { return numberModals; }
    const QMap<unsigned int, SSLink*>& getLinks() const { return links; }
    unsigned int getNumberDetectors() const { return numberDetectors; }
    unsigned int getNumberTurnings() const { return numberTurnings; }
    const QVector<unsigned int>& getExitLinks() const { return exitLinks; }
    SSReplication& getSystemStats() { return systemStats; }

    SSLink* getLinkById(unsigned int id) const { return links.value(id, nullptr); }
    /// Null for a position at or beyond the number of links, or one not given to a link yet.
    SSLink* getLinkByPos(int position) const;
    SSTrip* getPTLineByPos(unsigned int position) const { return entry(ptLines, position); }
    SSTrip* getStreamByPos(unsigned int position) const { return entry(streams, position); }
    SSODTrip* getODPairByPos(unsigned int position) const { return entry(odPairs, position); }
    SSCentroid* getOriginCentroidByPos(unsigned int position) const
    {
        return entry(originCentroids, position);
    }
    SSCentroid* getDestinationCentroidByPos(unsigned int position) const
    {
        return entry(destinationCentroids, position);
    }
    unsigned int getNumberPTLines() const { return unsigned(ptLines.size()); }
    unsigned int getNumberStreams() const { return unsigned(streams.size()); }
    unsigned int getNumberODPairs() const { return unsigned(odPairs.size()); }
    unsigned int getNumberOriginCentroids() const { return unsigned(originCentroids.size()); }
    unsigned int getNumberDestinationCentroids() const { return unsigned(destinationCentroids.size()); }

    void setInternalLinkIndex(unsigned int sectionId, int position);
    void calculateExitLinks(GKModel* model);
    static bool isOn(const QSet<GKGeoObject*>& objects, GKGeoObject* object, GKProblemNet* problemNet);

    void createNewPTLine(unsigned int position, GKObject* line);
    void createNewStream(unsigned int position, GKObject* stream);
    void addOriginDestinationPair(
        unsigned int position, GKObject* origin, GKObject* destination, const GKTrafficDemand* demand);
    void addOriginCentroid(unsigned int position, GKObject* centroid);
    void addDestinationCentroid(unsigned int position, GKObject* centroid);
    void setNumberOriginDestinationPairs(unsigned int count);
    void setNumberOriginCentroids(int count);
    void setNumberDestinationCentroids(int count);

    void resetData();
    void resetTimeLinks(double time, bool both);
    void resetTimeReplication(double time, bool both);
    void resetTimeDetectors(double time, bool both);

    // Running updates. Slot vehicle type + 1 (when split by type) and slot 0; the interval copy and
    // the run copy of each counter.
    void updateDensityIn(SSLink* link, unsigned char lane, unsigned int vehicleType, double time,
        bool sections, bool detectors, bool lanes);
    void updateDensityOut(SSLink* link, unsigned char lane, unsigned int vehicleType, double time,
        bool sections, bool detectors, bool lanes);
    void updateDensityLanes(
        SSLink* link, unsigned char fromLane, unsigned char toLane, unsigned int vehicleType, double time);
    void updateQueueIn(SSLink* link, unsigned char fromLane, unsigned char toLane, unsigned int vehicleType,
        double time, bool lanes);
    void updateQueueOut(SSLink* link, unsigned char lane, unsigned int vehicleType, double time, bool lanes);
    void updateVirtualQueueIn(SSLink* link, unsigned int vehicleType, double time);
    void updateVirtualQueueOut(SSLink* link, unsigned int vehicleType, double time);
    void updateDensity(SSLink* link, unsigned int vehicleType, double time, bool sections, bool detectors);
    void updateQueue(SSLink* link, unsigned int vehicleType, double time);
    void updateVirtualQueue(SSLink* link, unsigned int vehicleType, double time);
    void updateDensityInSystem(unsigned int vehicleType, double time);
    void updateDensityOutSystem(unsigned int vehicleType, double time);
    void updateDensitySystem(unsigned int vehicleType, double time);
    void updateVirtualQueueInSystem(unsigned int vehicleType, double time);
    void updateVirtualQueueOutSystem(unsigned int vehicleType, double time);
    void updateVirtualQueueSystem(unsigned int vehicleType, double time);
    void updateWaitingVehicleSystem(unsigned int vehicleType);

    /// Whether the vehicle type has a slot of its own or falls into slot 0 alone.
    bool isKnownVehicleType(unsigned int vehicleType) const
    {
        return !perVehicleType || vehicleType + 1 < numberModals;
    }

private:
    template <typename T> static T* entry(const std::vector<std::unique_ptr<T>>& list, unsigned int position)
    {
        return position < list.size() ? list[position].get() : nullptr;
    }
    /// The slotCount an update moves: the type's own (when split by type) first, then slot 0.
    template <typename F> void forSlots(unsigned int vehicleType, F&& action)
    {
        if (perVehicleType && vehicleType + 1 < numberModals)
            action(vehicleType + 1);
        action(0u);
    }

    bool perVehicleType;
    unsigned int numberModals;
    QMap<unsigned int, SSLink*> links;
    unsigned int numberDetectors;
    unsigned int numberTurnings;
    std::vector<SSLink*> linksByPosition;
    SSReplication systemStats;
    std::vector<std::unique_ptr<SSTrip>> ptLines;
    std::vector<std::unique_ptr<SSTrip>> streams;
    QVector<unsigned int> exitLinks;
    std::vector<std::unique_ptr<SSODTrip>> odPairs;
    std::vector<std::unique_ptr<SSCentroid>> originCentroids;
    std::vector<std::unique_ptr<SSCentroid>> destinationCentroids;
};
