#pragma once
// One set of traffic-control timings for the network: a junction record per controlled node and a metering
// record per ramp metering, with the plan's initial time and descriptive attributes.

#include "kernel/core/GKObject.h"
#include "kernel/scenario/GKTimeDuration.h"
#include "kernel/vrxkernel_export.h"

#include <QMap>
#include <QString>

class GKControlJunction;
class GKControlMetering;
// Declared with the geo objects: 0 deletes what a container lets go of, any other value only forgets it.
enum GKObjectDeletionBehaviour : int;

class VRXKERNEL_EXPORT GKControlPlan : public GKObject
{
    Q_DECLARE_TR_FUNCTIONS(GKControlPlan)
public:
    /// Where the junction timings live: the project only, or an external database as well.
    enum GKControlPlanStoreType { eStoreInProject = 0, eStoreExternal = 1 };
    /// How the external rows are keyed: 0 by internal ids, any other value by external ids.
    enum GKControlPlanStoreId { eInternalIds = 0, eExternalIds = 1 };

    typedef QMap<unsigned int, GKControlJunction*> ControlJunctions;
    typedef QMap<unsigned int, GKControlMetering*> ControlMeterings;

    GKControlPlan();
    /// Deletes every junction and metering record.
    ~GKControlPlan() override;

    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    /// Binds junctions to their nodes and drops those whose node is gone.
    void postRestore(GKDataStream& stream) override;
    /// Copies of every record under the same ids and the offset; the external-storage settings start anew.
    GKObject* clone() const override;
    void setDataValue(const GKColumn* column, const QVariant& value) override;
    const GKTimeDuration& getDataValueTimeDuration(
        const GKColumn* column, const GKContext& context = GKContext::anyContext) const override;
    GKObjectDelCmd* getDelCmd() override;
    /// An empty name becomes the automatic one.
    void setName(const QString& value) override;

    // Junction records, by node id.
    GKControlJunction* getControlJunction(unsigned int node) const;
    const ControlJunctions& getControlJunctions() const { return junctions; }
    /// The node's record, made (single entry on) when there is none.
    GKControlJunction* createControlJunction(unsigned int node);
    /// Files the record under the node; a record there before is replaced, not deleted.
    void addControlJunction(unsigned int node, GKControlJunction* junction);
    /// Takes the record out; the caller owns it then.
    void removeControlJunction(unsigned int node);
    void clearControlJunctions(GKObjectDeletionBehaviour behaviour);

    // Metering records, by metering id.
    GKControlMetering* getControlMetering(unsigned int metering) const;
    ControlMeterings& getControlMeterings() { return meterings; }
    /// Files the record under the metering, deleting the record there before.
    void addControlMetering(unsigned int metering, GKControlMetering* record);
    /// Takes the record out; the caller owns it then.
    void removeControlMetering(unsigned int metering);
    void clearControlMeterings(GKObjectDeletionBehaviour behaviour);

    /// Initial time of the plan, in seconds.
    int getOffset() const { return offset; }
    void setOffset(int value) { offset = value; }
    GKControlPlanStoreType getStoreType() const { return storeType; }
    void setStoreType(GKControlPlanStoreType value) { storeType = value; }
    GKControlPlanStoreId getStoreId() const { return storeId; }
    void setStoreId(GKControlPlanStoreId value) { storeId = value; }
    bool getEnableStore() const { return enableStore; }
    void setEnableStore(bool value) { enableStore = value; }
    /// The plan's key in the external database: a decimal number when set.
    const QString& getLocation() const { return location; }
    void setLocation(const QString& value) { location = value; }
    const QString& getExtraLocationData() const { return extraLocationData; }
    void setExtraLocationData(const QString& value) { extraLocationData = value; }

    /// Writes the fixed junctions to the model's extra database when the plan lives there and may be written.
    bool storeExternalPlan();
    /// Reads the fixed junctions from the model's extra database when the plan lives there.
    bool restoreExternalPlan();

    /// "Control Plan hh:mm:ss" from the initial time.
    QString getNameAutomatically() const;

    static GKColumn* weekdayAtt;
    static GKColumn* seasonAtt;
    static GKColumn* weatherAtt;
    static GKColumn* eventAtt;
    static GKColumn* methodologyAtt;
    static GKColumn* offsetAtt;

private:
    ControlJunctions junctions;
    ControlMeterings meterings;
    int offset;
    GKControlPlanStoreType storeType;
    GKControlPlanStoreId storeId;
    bool enableStore;
    QString location;
    QString extraLocationData;
    // What getDataValueTimeDuration answers by reference.
    mutable GKTimeDuration offsetDuration;
};

extern "C" VRXKERNEL_EXPORT void GKControlPlanInitType(GKModel* model, GKType* type);
extern "C" VRXKERNEL_EXPORT GKObject* GKControlPlanFactory(GKModel* model, GKType* type);
