#pragma once
// Which control plan is in force at which time of day: a schedule of plans, an extra schedule that takes
// precedence, and an optional sub-network.

#include "kernel/control/GKScheduleMasterControlPlanItem.h"
#include "kernel/core/GKObject.h"
#include "kernel/scenario/GKTimeDuration.h"
#include "kernel/vrxkernel_export.h"

#include <QList>
#include <QTime>
#include <QVector>

class GKControlJunction;
class GKControlPlan;
class GKProblemNet;

class VRXKERNEL_EXPORT GKMasterControlPlan : public GKObject
{
    Q_DECLARE_TR_FUNCTIONS(GKMasterControlPlan)
public:
    GKMasterControlPlan();
    ~GKMasterControlPlan() override;

    /// The object part, the sub-network and the main schedule; the extra schedule is not stored.
    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    /// Also invalid when its sub-network was found invalid in the same load.
    bool checkForValidity(GKDataStream& stream) override;
    void setDataValue(const GKColumn* column, const QVariant& value) override;
    int getDataValueInt(
        const GKColumn* column, const GKContext& context = GKContext::anyContext) const override;
    const QTime& getDataValueTime(
        const GKColumn* column, const GKContext& context = GKContext::anyContext) const override;
    const GKTimeDuration& getDataValueTimeDuration(
        const GKColumn* column, const GKContext& context = GKContext::anyContext) const override;
    GKObjectDelCmd* getDelCmd() override;

    const QList<GKScheduleMasterControlPlanItem>& getSchedule() const { return schedule; }
    const QList<GKScheduleMasterControlPlanItem>& getExtraSchedule() const { return extraSchedule; }
    void addToSchedule(const GKScheduleMasterControlPlanItem& item) { schedule.append(item); }
    void addToExtraSchedule(const GKScheduleMasterControlPlanItem& item) { extraSchedule.append(item); }
    /// Removes the first equal item.
    void removeFromSchedule(const GKScheduleMasterControlPlanItem& item) { schedule.removeOne(item); }
    void removeFromExtraSchedule(const GKScheduleMasterControlPlanItem& item)
    {
        extraSchedule.removeOne(item);
    }
    void removeSchedule() { schedule.clear(); }
    void removeExtraSchedule() { extraSchedule.clear(); }
    /// Whether the main schedule is empty.
    bool isEmpty() const { return schedule.isEmpty(); }
    QList<GKScheduleMasterControlPlanItem> getItemsByControlPlan(const GKControlPlan* plan) const;

    GKProblemNet* getProblemNet() const { return problemNet; }
    void setProblemNet(GKProblemNet* value) { problemNet = value; }

    /// The earliest start of the main schedule; midnight when it is empty.
    QTime initialTime() const;
    /// From the initial time to the latest end of the main schedule.
    GKTimeDuration duration() const;

    /// The instants between from and to (both included) at which the plan in force may change, in order.
    QVector<unsigned int> times(unsigned int from, unsigned int to) const;
    /// The plan in force over [t1, t2], seconds from the start of the first day; extra items win.
    GKControlPlan* getPlanForTime(unsigned int t1, unsigned int t2) const;
    /// The node's controlled junction in force over [t1, t2]; start receives when its item began.
    GKControlJunction* getControlJunction(
        unsigned int node, unsigned int t1, unsigned int t2, unsigned int& start) const;

    static GKColumn* fromAtt;
    static GKColumn* durationAtt;
    static GKColumn* subnetworkAtt;

private:
    /// The earliest start of the main schedule in seconds, 0 when empty.
    qint64 initialSeconds() const;
    /// Moves the main schedule so that it starts at the time.
    void setInitialTime(const QTime& time);
    /// Cuts the main schedule to the duration from its start; a longer duration changes nothing.
    void setDuration(const GKTimeDuration& value);

    GKProblemNet* problemNet;
    QList<GKScheduleMasterControlPlanItem> schedule;
    QList<GKScheduleMasterControlPlanItem> extraSchedule;
    // What the getters of the time columns answer by reference.
    mutable QTime initialTimeValue;
    mutable GKTimeDuration durationValue;
};

extern "C" VRXKERNEL_EXPORT void GKMasterControlPlanInitType(GKModel* model, GKType* type);
extern "C" VRXKERNEL_EXPORT GKObject* GKMasterControlPlanFactory(GKModel* model, GKType* type);
