#pragma once
// Base of every stored path of a forest: its id and its statistics per origin, connector and interval.

#include "pathforest/NSPTreeStats.h"
#include "pathforest/pathforest_export.h"

#include <QtCore/QMap>
#include <QtCore/QVector>

class QDataStream;

class PATHFOREST_EXPORT NSPPath
{
public:
    /// Origin centroid id -> origin connector index -> statistics interval -> record.
    typedef QMap<unsigned int, QVector<QVector<NSPTreeStats>>> Stats;

    NSPPath();
    NSPPath(const NSPPath& other);
    NSPPath& operator=(const NSPPath& other);
    virtual ~NSPPath();

    /// A new path of the same kind with equal fields, owned by the caller.
    virtual NSPPath* clone() const;
    virtual void store(QDataStream& stream) const;
    virtual void restore(QDataStream& stream);

    void setId(unsigned int value);
    unsigned int getId() const;

    const Stats& getStats() const;
    /// Gives the origin connectors lists of intervals zero records each, replacing what it had.
    void addOriginStats(unsigned int origin, unsigned int connectors, unsigned int intervals);
    /// Overwrites one record made by addOriginStats; a place outside it changes nothing.
    void addOriginStatsVeh(unsigned int origin, unsigned int connector, unsigned int interval,
                           unsigned int vehiclesAssigned, unsigned int vehiclesEntered,
                           float enteredTimeSum, float enteredTimeSquareSum,
                           unsigned int vehiclesExited, float exitedTimeSum,
                           float exitedTimeSquareSum);

private:
    unsigned int id;
    Stats stats;
};
