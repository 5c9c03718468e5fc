#pragma once
// A schedule of demand items (matrices or traffic states) with factors, and the sub-network it belongs to.

#include "kernel/core/GKObject.h"
#include "kernel/demand/GKScheduleDemandItem.h"
#include "kernel/vrxkernel_export.h"

#include <QTime>
#include <QVector>

#include <functional>

class GKCentroid;
class GKCentroidConfiguration;
class GKGenericExperiment;
class GKODMatrix;
class GKMobileAgent;
class GKProblemNet;
class GKTrafficDemandItem;
class GKVehicle;

class VRXKERNEL_EXPORT GKTrafficDemand : public GKObject
{
public:
    enum GKTrafficDemandType { eODMatrix = 0, eTrafficState = 1 };

    GKTrafficDemand();
    ~GKTrafficDemand() override;

    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    void setDataValue(const GKColumn* column, const QVariant& value) override;
    int getDataValueInt(
        const GKColumn* column, const GKContext& context = GKContext::anyContext) const override;
    const QString& getDataValueString(
        const GKColumn* column, const GKContext& context = GKContext::anyContext) const override;
    const QTime& getDataValueTime(
        const GKColumn* column, const GKContext& context = GKContext::anyContext) const override;
    const GKTimeDuration& getDataValueTimeDuration(
        const GKColumn* column, const GKContext& context = GKContext::anyContext) const override;
    GKObjectDelCmd* getDelCmd() override;

    /// The sub-network this belongs to, or null.
    GKProblemNet* getProblemNet() const { return problemNet; }
    void setProblemNet(GKProblemNet* value) { problemNet = value; }
    /// The global factor: a percentage as text or a variable name.
    const QString& getFactor() const { return factor; }
    void setFactor(const QString& value) { factor = value; }

    bool isEmpty() const { return schedule.isEmpty(); }
    /// Decided by the first entry's item.
    GKTrafficDemandType getDemandType() const;
    /// Earliest start; 00:00:00 when empty.
    QTime initialTime() const;
    /// Latest end minus the initial time; 0 when empty.
    GKTimeDuration duration() const;

    const QVector<GKScheduleDemandItem>& getSchedule() const { return schedule; }
    QVector<GKScheduleDemandItem> getSchedule(GKTrafficDemandItem* item) const;
    /// The vehicle's entries with gap entries (no item) from the initial time on, by start.
    QVector<GKScheduleDemandItem> getSchedule(GKVehicle* vehicle) const;
    /// Appends a copy and keeps the schedule sorted by start.
    void addToSchedule(const GKScheduleDemandItem& entry);
    /// Removes every entry with the same item, start and duration.
    void removeFromSchedule(const GKScheduleDemandItem& entry);
    void removeSchedule() { schedule.clear(); }
    /// Moves every entry so that the schedule starts at the time.
    void setFrom(const QTime& time);
    /// Cuts the schedule to the duration; a longer one changes nothing.
    void setDuration(const GKTimeDuration& value);

    bool overlappedItems() const;
    /// False when entries of one vehicle overlap or the vehicles' schedules differ; logs it when asked.
    bool isValid(bool log) const;

    /// Factor of a text: a number is a percentage; other texts name a variable of the experiment.
    static float factorValue(const QString& text, const GKGenericExperiment* experiment);

    float getTrips(GKCentroid* origin, GKCentroid* destination, GKVehicle* vehicle,
        const GKGenericExperiment* experiment) const;
    float getTripsByOrigin(
        GKCentroid* origin, GKVehicle* vehicle, const GKGenericExperiment* experiment) const;
    float getTripsByDestination(
        GKCentroid* destination, GKVehicle* vehicle, const GKGenericExperiment* experiment) const;
    float getTotalTrips(GKVehicle* vehicle, const GKGenericExperiment* experiment) const;
    /// The configurations of the scheduled matrices, each once, in order of first appearance.
    QVector<GKCentroidConfiguration*> getCentroidConfigurations() const;
    QVector<GKMobileAgent*> getUsedVehicles() const;

    static GKColumn* fromAtt;
    static GKColumn* durationAtt;
    static GKColumn* factorAtt;
    static GKColumn* subnetworkAtt;

private:
    /// Entry factor × trips × global factor over the scheduled matrices (of the vehicle, when given).
    float sumOverMatrices(GKVehicle* vehicle, const GKGenericExperiment* experiment,
        const std::function<double(const GKODMatrix&)>& tripsOf) const;

    GKProblemNet* problemNet;
    QVector<GKScheduleDemandItem> schedule;
    QString factor;
    // The answers of the column reads, which hand out references.
    mutable QTime initialTimeValue;
    mutable GKTimeDuration durationValue;
};

extern "C" VRXKERNEL_EXPORT void GKTrafficDemandInitType(GKModel* model, GKType* type);
extern "C" VRXKERNEL_EXPORT GKObject* GKTrafficDemandFactory(GKModel* model, GKType* type);
