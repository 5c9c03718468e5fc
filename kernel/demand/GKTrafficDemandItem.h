#pragma once
// Base of the items a traffic demand schedules (matrices, traffic states): vehicle, interval, sub-network.

#include "kernel/core/GKObject.h"
#include "kernel/scenario/GKTimeDuration.h"
#include "kernel/vrxkernel_export.h"

#include <QTime>

class GKMobileAgent;
class GKProblemNet;
class GKTrafficDemandItemMethodologyData;

class VRXKERNEL_EXPORT GKTrafficDemandItem : public GKObject
{
public:
    GKTrafficDemandItem();
    ~GKTrafficDemandItem() override;

    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    GKObject* clone() const override;
    void setDataValue(const GKColumn* column, const QVariant& value) override;
    const QTime& getDataValueTime(
        const GKColumn* column, const GKContext& context = GKContext::anyContext) const override;
    const GKTimeDuration& getDataValueTimeDuration(
        const GKColumn* column, const GKContext& context = GKContext::anyContext) const override;
    /// An empty name is replaced by the automatic name with its kind.
    void setName(const QString& value) override;

    /// The GKObject part, interval, vehicle and sub-network; the methodology data is not copied.
    GKTrafficDemandItem& operator=(const GKTrafficDemandItem& other);

    const QTime& getFrom() const { return from; }
    void setFrom(const QTime& value) { from = value; }
    const GKTimeDuration& getDuration() const { return duration; }
    void setDuration(const GKTimeDuration& value) { duration = value; }
    /// Sets both without changing the status.
    void setInterval(const QTime& start, const GKTimeDuration& length);

    GKMobileAgent* getVehicle() const { return vehicle; }
    void setVehicle(GKMobileAgent* value) { vehicle = value; }

    /// The sub-network this belongs to, or null.
    GKProblemNet* getProblemNet() const { return problemNet; }
    void setProblemNet(GKProblemNet* value) { problemNet = value; }

    GKTrafficDemandItemMethodologyData* getMethodologyData() const { return methodologyData; }
    /// Takes the data, deleting the previous one.
    void setMethodologyData(GKTrafficDemandItemMethodologyData* value);

    /// Same vehicle, start and duration.
    bool equivalent(const GKTrafficDemandItem* other) const;
    bool equivalent(GKMobileAgent* otherVehicle, const QTime& start, const GKTimeDuration& length) const;

    /// "[matrix |state |demand ]<vehicle>: hh:mm hh:mm", or without vehicle "hh:mm hh:mm".
    QString getNameAutomatically(bool withKind) const;

    /// Methodology data kinds a plug-in installs; only these are made again on restore.
    static void registerMethodologyDataKind(const QString& internalName);
    static bool isMethodologyDataKindRegistered(const QString& internalName);

    static GKColumn* weekdayAtt;
    static GKColumn* seasonAtt;
    static GKColumn* weatherAtt;
    static GKColumn* eventAtt;
    static GKColumn* methodologyAtt;
    static GKColumn* fromAtt;
    static GKColumn* durationAtt;
    static GKColumn* subnetworkAtt;

private:
    GKTrafficDemandItem(const GKTrafficDemandItem&) = delete;
    bool restoreMethodologyData(GKDataStream& stream);

    QTime from;
    GKTimeDuration duration;
    GKMobileAgent* vehicle;
    GKProblemNet* problemNet;
    GKTrafficDemandItemMethodologyData* methodologyData;
};

extern "C" VRXKERNEL_EXPORT void GKTrafficDemandItemInitType(GKModel* model, GKType* type);
