#pragma once
// One entry of a traffic demand's schedule: an item placed at a start for a duration, with a factor.

#include "kernel/scenario/GKTimeDuration.h"
#include "kernel/vrxkernel_export.h"

#include <QString>

class GKTrafficDemandItem;

class VRXKERNEL_EXPORT GKScheduleDemandItem
{
public:
    GKScheduleDemandItem();

    /// Seconds from midnight.
    unsigned int getFrom() const { return from; }
    void setFrom(unsigned int seconds) { from = seconds; }
    /// Whole seconds.
    unsigned int getDuration() const { return (unsigned int)(duration.toSeconds()); }
    void setDuration(unsigned int seconds);
    GKTrafficDemandItem* getTrafficDemandItem() const { return item; }
    void setTrafficDemandItem(GKTrafficDemandItem* value) { item = value; }
    /// A percentage as text, or the name of an experiment variable.
    const QString& getFactor() const { return factor; }
    void setFactor(const QString& value) { factor = value; }

    /// The start as a time-of-day text.
    QString fromString() const;

    /// Same item, start and duration; the factor plays no part.
    bool operator==(const GKScheduleDemandItem& other) const;
    bool operator<(const GKScheduleDemandItem& other) const { return from < other.from; }
    bool operator<=(const GKScheduleDemandItem& other) const { return from <= other.from; }
    bool operator>(const GKScheduleDemandItem& other) const { return from > other.from; }
    bool operator>=(const GKScheduleDemandItem& other) const { return from >= other.from; }
    /// Equal, or either start lies inside the other's interval.
    bool overlaps(const GKScheduleDemandItem& other) const;

private:
    unsigned int from;
    GKTimeDuration duration;
    GKTrafficDemandItem* item;
    QString factor;
};
