#pragma once
// Decides which origin lanes of a turning feed which destination lanes and hands out one lane connection per
// pair; a list the user edited and stored on the turning wins while the turning's lane bands stay the same.
// Stateless: the caller owns what it returns.

#include "kernel/network/GKNodeConflict.h"
#include "kernel/vrxkernel_export.h"

#include <QList>
#include <QMap>
#include <QVector>

class GKNode;
class GKTurning;
class GKTurningEntity;

class VRXKERNEL_EXPORT GKEntityBuilder
{
public:
    /// 0 computes the connections; any other value returns the stored ones while they are valid.
    enum ValuesToReturn { eCalculatedValues = 0, eStoredValues = 1 };
    typedef QMap<unsigned int, QList<unsigned int>> LaneMap;

    /// The connections of the turning, by the rule set the model's preference chooses; with save the
    /// computed list of the newer rule set is stored on the turning.
    QList<GKTurningEntity*> getConnectionEntities(GKTurning* turning, bool save, int values) const;
    /// Stores the list on the turning with its current lane bands.
    void saveConnections(GKTurning* turning, const QList<GKTurningEntity*>& list) const;

    /// The crossings between the node's connections, each pair once; the stretches the user stored on the
    /// node replace the computed ones of the same pairs.
    QList<GKNodeConflict> getConflicts(
        GKNode* node, const QMap<GKTurning*, QList<GKTurningEntity*>>& entities) const;
    /// The crossings of one connection with the others.
    QList<GKNodeConflict> getConflicts(GKTurningEntity* entity, const QList<GKTurningEntity*>& others) const;

private:
    /// At most two connections per lane.
    QList<GKTurningEntity*> getConnectionEntities60(GKTurning* turning, int values) const;
    /// Every connection needed.
    QList<GKTurningEntity*> getConnectionEntities61(GKTurning* turning, bool save, int values) const;
    /// The stored list when it is present and matches the turning's bands; stale is set when it does not.
    bool storedConnections(GKTurning* turning, int values, QList<GKTurningEntity*>& list) const;
    /// Lanes counted from the right: origin lane k is nO − k, destination lane k is nD − k.
    void defaultConnections(
        GKTurning* turning, QList<GKTurningEntity*>& list, int a, int e, int b, int c) const;
    void addRoadRuleOrderedConnection(GKTurning* turning, bool left, unsigned int oF, unsigned int oT,
        unsigned int dF, unsigned int dT, QList<GKTurningEntity*>& list, LaneMap& destinationToOrigin,
        LaneMap& originToDestination) const;
    bool tryToConnect(GKTurning* turning, unsigned int a, unsigned int b, LaneMap& originToDestination) const;
    void addDirectConnectionsToReservedLanes(GKTurning* turning, QList<GKTurningEntity*>& list,
        LaneMap& destinationToOrigin, LaneMap& originToDestination) const;
    void removeRepeatedEntities(QList<GKTurningEntity*>& list) const;
    void checkCrossingEntities(const QList<GKTurningEntity*>& list) const;
    QVector<GKTurningEntity*> getEntitiesConnected(
        const QList<GKTurningEntity*>& list, unsigned int originLane) const;
};
