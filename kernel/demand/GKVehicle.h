#pragma once
// A vehicle type: the behaviour parameters simulated vehicles are drawn from, its classes, reaction times
// and pollutants.

#include "kernel/demand/GKVehiclePollutant.h"
#include "kernel/scene/GKMobileAgent.h"
#include "kernel/vrxkernel_export.h"

#include <QVector>

class GKVehicleClass;

/// One step of a discrete distribution of reaction times, in seconds.
struct GKVehicleReactionTimes
{
    float reactionTime = 0.0f;
    float reactionTimeAtStop = 0.0f;
    float reactionTimeAtTrafficLight = 0.0f;
    float probability = 0.0f;

    bool operator==(const GKVehicleReactionTimes& other) const
    {
        return reactionTime == other.reactionTime && reactionTimeAtStop == other.reactionTimeAtStop
            && reactionTimeAtTrafficLight == other.reactionTimeAtTrafficLight
            && probability == other.probability;
    }
};

class VRXKERNEL_EXPORT GKVehicle : public GKMobileAgent
{
public:
    GKVehicle();
    ~GKVehicle() override;

    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    GKObjectDelCmd* getDelCmd() override;
    /// Gives every behaviour column its default and the reaction-time lists their default record.
    void init() override;

    const QVector<GKVehicleClass*>& getVehicleClasses() const { return vehicleClasses; }
    /// Appends a class not yet in the list.
    void addVehicleClass(GKVehicleClass* value);
    void removeVehicleClass(GKVehicleClass* value);
    bool pertainToVehicleClass(const GKVehicleClass* value) const;
    /// Puts a class back at a place of the list (an undone class deletion).
    void insertVehicleClass(int index, GKVehicleClass* value);

    const QVector<GKVehicleReactionTimes>& getVariableReactionTimes() const { return reactionTimes; }
    void setVariableReactionTimes(const QVector<GKVehicleReactionTimes>& value) { reactionTimes = value; }
    void clearVariableReactionTimes() { reactionTimes.clear(); }
    const QVector<GKVehicleReactionTimes>& getVariableReactionTimesMeso() const { return reactionTimesMeso; }
    void setVariableReactionTimesMeso(const QVector<GKVehicleReactionTimes>& value)
    {
        reactionTimesMeso = value;
    }
    void clearVariableReactionTimesMeso() { reactionTimesMeso.clear(); }
    static GKVehicleReactionTimes defaultReactionTimes();
    static GKVehicleReactionTimes defaultReactionTimesMeso();

    bool getIsPTVehicle() const { return ptVehicle; }
    void setIsPTVehicle(bool value) { ptVehicle = value; }
    bool isArticulated() const { return articulated; }
    void setArticulated(bool value) { articulated = value; }

    /// Names are unique: adding replaces every pollutant of the same name.
    const QVector<GKVehiclePollutant>& getPollutants() const { return pollutants; }
    void addPollutant(const GKVehiclePollutant& pollutant);
    void removePollutant(const QString& name);
    void renamePollutant(const QString& oldName, const QString& newName);
    void clearPollutants() { pollutants.clear(); }

    /// Equal behaviour: the distribution columns and the single columns up to the imprudence sensitivity.
    bool operator==(const GKVehicle& other) const;
    /// By identifier.
    bool operator<(const GKVehicle& other) const { return getId() < other.getId(); }

    static GKColumn* lengthMean;
    static GKColumn* lengthDev;
    static GKColumn* lengthMin;
    static GKColumn* lengthMax;
    static GKColumn* widthMean;
    static GKColumn* widthDev;
    static GKColumn* widthMin;
    static GKColumn* widthMax;
    static GKColumn* maxSpeedMean;
    static GKColumn* maxSpeedDev;
    static GKColumn* maxSpeedMin;
    static GKColumn* maxSpeedMax;
    static GKColumn* maxAccelMean;
    static GKColumn* maxAccelDev;
    static GKColumn* maxAccelMin;
    static GKColumn* maxAccelMax;
    static GKColumn* normalDecelMean;
    static GKColumn* normalDecelDev;
    static GKColumn* normalDecelMin;
    static GKColumn* normalDecelMax;
    static GKColumn* maxDecelMean;
    static GKColumn* maxDecelDev;
    static GKColumn* maxDecelMin;
    static GKColumn* maxDecelMax;
    static GKColumn* speedAcceptanceMean;
    static GKColumn* speedAcceptanceDev;
    static GKColumn* speedAcceptanceMin;
    static GKColumn* speedAcceptanceMax;
    static GKColumn* minDistMean;
    static GKColumn* minDistDev;
    static GKColumn* minDistMin;
    static GKColumn* minDistMax;
    static GKColumn* giveWayMean;
    static GKColumn* giveWayDev;
    static GKColumn* giveWayMin;
    static GKColumn* giveWayMax;
    static GKColumn* guidanceMean;
    static GKColumn* guidanceDev;
    static GKColumn* guidanceMin;
    static GKColumn* guidanceMax;
    static GKColumn* sensitivityFactorMean;
    static GKColumn* sensitivityFactorDev;
    static GKColumn* sensitivityFactorMin;
    static GKColumn* sensitivityFactorMax;
    static GKColumn* minimunHeadwayMean;
    static GKColumn* minimunHeadwayDev;
    static GKColumn* minimunHeadwayMin;
    static GKColumn* minimunHeadwayMax;
    static GKColumn* equippedVehs;
    static GKColumn* pathAssignmentResultsPercentage;
    static GKColumn* ODRoutesPercentage;
    static GKColumn* enRoutePathAssignmentResultsPercentage;
    static GKColumn* enRouteODRoutesPercentage;
    static GKColumn* enRouteRouteChoiceModelsPercentage;
    static GKColumn* cruisingTolerance;
    static GKColumn* pcus;
    static GKColumn* keepFastLane;
    static GKColumn* overtakeNotLegacy;
    static GKColumn* imprudenceLaneChange;
    static GKColumn* sensitivityImprudenceLaneChange;
    static GKColumn* fiFuel;
    static GKColumn* c1Fuel;
    static GKColumn* c2Fuel;
    static GKColumn* f1Fuel;
    static GKColumn* f2Fuel;
    static GKColumn* fdFuel;
    static GKColumn* vmFuel;
    static GKColumn* maxCapacityAtt;
    static GKColumn* maxCapacityTypeAtt;

private:
    bool restoreOldShapes(GKDataStream& stream, unsigned int version);

    QVector<GKVehicleClass*> vehicleClasses;
    bool ptVehicle;
    bool articulated;
    QVector<GKVehicleReactionTimes> reactionTimes;
    QVector<GKVehicleReactionTimes> reactionTimesMeso;
    QVector<GKVehiclePollutant> pollutants;
};

extern "C" VRXKERNEL_EXPORT void GKVehicleInitType(GKModel* model, GKType* type);
extern "C" VRXKERNEL_EXPORT GKObject* GKVehicleFactory(GKModel* model, GKType* type);
