#pragma once
// An experiment of a dynamic scenario: how it is simulated (engine, warm-up or initial state, arrivals,
// reaction times, route-choice shares and parameters, policies, stopping criteria, threads), with the folder
// that holds its replications and averages. The behaviour parameters are attribute columns of its type.

#include "kernel/demand/GKVehicle.h"
#include "kernel/scenario/GKGenericExperiment.h"
#include "kernel/scenario/GKTimeDuration.h"
#include "kernel/vrxkernel_export.h"

#include <QCoreApplication>
#include <QMap>
#include <QVector>

class GKCentroid;
class GKColumn;
class GKDynamicTrafficSnapshot;
class GKMobileAgent;
class GKObject;
class GKPolicy;
class GKReplication;
class GKScenario;
class GKTrafficDemand;

/// Route-choice parameters of one origin-destination pair. The first factor is the probability (binomial),
/// the alfa factor (proportional) or the scale factor (logit, C-logit) as the model in use calls it.
class VRXKERNEL_EXPORT GKExperimentODParameters
{
public:
    GKExperimentODParameters() = default;
    GKExperimentODParameters(GKCentroid* origin, GKCentroid* destination)
        : origin(origin)
        , destination(destination)
    {
    }

    GKCentroid* getOrigin() const { return origin; }
    void setOrigin(GKCentroid* value) { origin = value; }
    GKCentroid* getDestination() const { return destination; }
    void setDestination(GKCentroid* value) { destination = value; }
    double getProbability() const { return firstFactor; }
    void setProbability(double value) { firstFactor = value; }
    double getAlfaFactor() const { return firstFactor; }
    void setAlfaFactor(double value) { firstFactor = value; }
    double getScaleFactor() const { return firstFactor; }
    void setScaleFactor(double value) { firstFactor = value; }
    double getBetaFactor() const { return betaFactor; }
    void setBetaFactor(double value) { betaFactor = value; }
    double getGammaFactor() const { return gammaFactor; }
    void setGammaFactor(double value) { gammaFactor = value; }

private:
    GKCentroid* origin = nullptr;
    GKCentroid* destination = nullptr;
    double firstFactor = 1.0;
    double betaFactor = 1.0;
    double gammaFactor = 1.0;
};

class VRXKERNEL_EXPORT GKExperiment : public GKGenericExperiment
{
    Q_DECLARE_TR_FUNCTIONS(GKExperiment)
public:
    enum SimulatorEngine : qint8 { eMicro = 0, eMeso = 1 };
    /// 0: iterative dynamic user equilibrium; 1: one-shot dynamic traffic assignment.
    enum EngineMode : qint8 { eDUE = 0, eDTA = 1 };
    /// eArrivalOfTheExperiment answers for an object without an arrival type of its own; never stored.
    enum GKArrivalType : qint32 {
        eExponential = 0,
        eUniform = 1,
        eNormal = 2,
        eConstant = 3,
        eExternal = 4,
        eASAP = 5,
        eArrivalOfTheExperiment = 6
    };
    enum GKInitialStateType : qint8 { eWarmup = 0, eTrafficSnapshot = 1 };

    typedef QMap<GKMobileAgent*, float> Percentages;

    GKExperiment();
    ~GKExperiment() override;

    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    QString testRestore(GKDataStream& stream) override;
    /// Clears a user function that is not a route-choice cost function.
    void postRestore(GKDataStream& stream) override;
    /// Replications may be dropped or pasted onto an experiment.
    bool canDecode(const QMimeData* data) const override;
    QVariant* getDataValue(const GKColumn* column, bool* owned) const override;
    void setDataValue(const GKColumn* column, const QVariant& value) override;
    using GKObject::setDataValue;
    int getDataValueInt(
        const GKColumn* column, const GKContext& context = GKContext::anyContext) const override;
    bool getDataValueBool(
        const GKColumn* column, const GKContext& context = GKContext::anyContext) const override;
    GKObjectDelCmd* getDelCmd() override;
    /// The column defaults.
    void init() override;
    /// The simulation status of the last average in the folder; not simulated without one.
    GKGenericExperimentStatus getExecutionStatus() const override;

    /// For the mesoscopic engine: its own step and reaction times.
    void rebuildDefaults();

    /// The dynamic scenario, or null when the experiment belongs to another kind of scenario.
    GKScenario* getScenario() const;

    // Policies.
    const QVector<GKPolicy*>& getPolicies() const { return policies; }
    void addPolicy(GKPolicy* policy);
    void removePolicy(GKPolicy* policy);
    void removePolicies() { policies.clear(); }
    bool usesPolicy(const GKPolicy* policy) const { return policies.contains(const_cast<GKPolicy*>(policy)); }
    /// A condition the scenario uses, or a policy whose strategy it uses.
    bool canPolicyBeUsed(const GKPolicy* policy) const;

    // Arrivals.
    const QMap<GKObject*, GKArrivalType>& getArrivalsType() const { return arrivals; }
    QMap<GKObject*, GKArrivalType>& getArrivalsType() { return arrivals; }
    /// eArrivalOfTheExperiment removes the object's entry.
    void setArrivalType(GKObject* object, GKArrivalType type);
    GKArrivalType getArrivalType(GKObject* object) const;
    void clearArrivalsType() { arrivals.clear(); }
    GKArrivalType getArrivalType() const { return arrivalType; }
    void setArrivalType(GKArrivalType value) { arrivalType = value; }

    // Start of the run.
    GKInitialStateType getInitialStateType() const { return initialStateType; }
    void setInitialStateType(GKInitialStateType value) { initialStateType = value; }
    /// Zero when the run starts from the traffic snapshot; the stored value stays.
    GKTimeDuration getWarmupTime() const;
    void setWarmupTime(const GKTimeDuration& value) { warmupTime = value; }
    GKTrafficDemand* getWarmupDemand() const { return warmupDemand; }
    void setWarmupDemand(GKTrafficDemand* value) { warmupDemand = value; }
    GKDynamicTrafficSnapshot* getTrafficSnapshot() const { return trafficSnapshot; }
    void setTrafficSnapshot(GKDynamicTrafficSnapshot* value) { trafficSnapshot = value; }
    const QString& getInitialStateFile() const { return initialStateFile; }
    void setInitialStateFile(const QString& value) { initialStateFile = value; }

    // Engine, threads and stopping criteria.
    unsigned int getNbThreadsSim() const { return nbThreadsSim; }
    void setNbThreadsSim(unsigned int value) { nbThreadsSim = value; }
    unsigned int getNbThreadsPaths() const { return nbThreadsPaths; }
    void setNbThreadsPaths(unsigned int value) { nbThreadsPaths = value; }
    bool getCompressPaths() const { return compressPaths; }
    void setCompressPaths(bool value) { compressPaths = value; }
    SimulatorEngine getSimulatorEngine() const { return simulatorEngine; }
    void setSimulatorEngine(SimulatorEngine value) { simulatorEngine = value; }
    int getEngineMode() const { return engineMode; }
    void setEngineMode(int value) { engineMode = EngineMode(value); }
    int getStoppingCriteriaIterations() const { return stoppingIterations; }
    void setStoppingCriteriaIterations(int value) { stoppingIterations = value; }
    double getStoppingCriteriaRGAP() const { return stoppingRGAP; }
    void setStoppingCriteriaRGAP(double value) { stoppingRGAP = value; }

    // Route-choice shares per vehicle type; a type without an entry answers its own column.
    float getPathAssignmentResultsPercentage(GKMobileAgent* vehicle) const;
    void setPathAssignmentResultsPercentage(GKMobileAgent* vehicle, float value);
    float getODRoutesPercentage(GKMobileAgent* vehicle) const;
    void setODRoutesPercentage(GKMobileAgent* vehicle, float value);
    float getEnRouteForPathAssignmentResultsPercentage(GKMobileAgent* vehicle) const;
    void setEnRouteForPathAssignmentResultsPercentage(GKMobileAgent* vehicle, float value);
    float getEnRouteForODRoutesPercentage(GKMobileAgent* vehicle) const;
    void setEnRouteForODRoutesPercentage(GKMobileAgent* vehicle, float value);
    float getEnRouteForRouteChoicePathsPercentage(GKMobileAgent* vehicle) const;
    void setEnRouteForRouteChoicePathsPercentage(GKMobileAgent* vehicle, float value);
    /// The five share maps, in the order above: what the deletion of a vehicle type takes out and puts back.
    QVector<Percentages*> getAllPercentages()
    {
        return { &pathAssignmentResults, &odRoutes, &enRoutePathAssignmentResults, &enRouteODRoutes,
            &enRouteRouteChoice };
    }

    // Route-choice parameters per O/D pair.
    const QVector<GKExperimentODParameters>& getRouteChoiceODParameters() const { return odParameters; }
    void setRouteChoiceODParameters(const QVector<GKExperimentODParameters>& value) { odParameters = value; }
    void addRouteChoiceODParameter(const GKExperimentODParameters& value) { odParameters.append(value); }
    void clearRouteChoiceODParameters() { odParameters.clear(); }

    // Variable reaction times per vehicle type.
    const QMap<GKVehicle*, QVector<GKVehicleReactionTimes>>& getVariableReactionTimes() const
    {
        return reactionTimes;
    }
    QMap<GKVehicle*, QVector<GKVehicleReactionTimes>>& getVariableReactionTimes() { return reactionTimes; }
    /// An empty list takes the vehicle type's own list for the engine.
    void setVariableReactionTimes(GKVehicle* vehicle, const QVector<GKVehicleReactionTimes>& list);
    void clearVariableReactionTimes() { reactionTimes.clear(); }

    // Replications.
    /// Makes this the replication's experiment and files it in the experiment's folder.
    void addReplication(GKReplication* replication);
    void removeReplication(GKReplication* replication);
    /// The folder of replications and averages, made on first use.
    GKFolder* getReplications();
    /// Replications and averages (GKExperimentResult) in the folder; 0 without one.
    int getNbReplications() const;
    int getNbResults() const;

    static GKColumn* simStepAtt;
    static GKColumn* reactionTimeTypeAtt;
    static GKColumn* reactionAtStopAtt;
    static GKColumn* reactionAtTrafficLightAtt;
    static GKColumn* queueUpSpeedAtt;
    static GKColumn* queueLeavingSeepAtt;
    static GKColumn* applyTwoLanesAtt;
    static GKColumn* nbVehiclesAtt;
    static GKColumn* maxDistanceAtt;
    static GKColumn* maxSpeedDiffAtt;
    static GKColumn* maxSpeedDiffRampAtt;
    static GKColumn* overtakeAtt;
    static GKColumn* recoverAtt;
    static GKColumn* onrampModelAtt;
    static GKColumn* turnInLookAheadAtt;
    static GKColumn* carFollowingVersionAtt;
    static GKColumn* carFollowingConsiderMinHeadwayAtt;
    static GKColumn* cycleTimeAtt;
    static GKColumn* intervalsAtt;
    static GKColumn* capacityWeigthAtt;
    static GKColumn* defaultLinkCostFunctionAtt;
    static GKColumn* userDefinedCostWeigthAtt;
    static GKColumn* provideTravelTimeAtt;
    static GKColumn* routeChoiceTypeAtt;
    static GKColumn* dynamicAtt;
    static GKColumn* initialSPTreesAtt;
    static GKColumn* maxRoutesToKeepAtt;
    static GKColumn* maxRoutesAtt;
    static GKColumn* probabilityAtt;
    static GKColumn* alfaFactorAtt;
    static GKColumn* scaleFactorAtt;
    static GKColumn* betaFactorAtt;
    static GKColumn* gammaFactorAtt;
    static GKColumn* userFunctionAtt;
    static GKColumn* pastCostReplicationAtt;
    static GKColumn* activateExternalBehavioralModelAtt;
    static GKColumn* dueNumberIterationsWithoutCalculationAtt;
    static GKColumn* dueIncrementalCalculationAtt;
    static GKColumn* compressPathsAtt;
    static GKColumn* compressPathsGeometryAtt;

private:
    /// The value of an integer (enumeration) column of this experiment; 0 when the model lacks it.
    int columnInt(GKColumn* staticColumn, const char* name) const;
    bool storesReactionTimes() const;
    /// The route-choice type when it carries O/D parameter records (2 to 5), else 0.
    int odParametersType() const;
    float percentage(const Percentages& map, GKMobileAgent* vehicle, GKColumn* fallback) const;

    QVector<GKPolicy*> policies;
    QMap<GKObject*, GKArrivalType> arrivals;
    GKArrivalType arrivalType;
    GKInitialStateType initialStateType;
    GKTimeDuration warmupTime;
    GKTrafficDemand* warmupDemand;
    GKDynamicTrafficSnapshot* trafficSnapshot;
    unsigned int nbThreadsSim;
    unsigned int nbThreadsPaths;
    bool compressPaths;
    qint8 compressPathsGeometry;
    QString initialStateFile;
    SimulatorEngine simulatorEngine;
    EngineMode engineMode;
    Percentages pathAssignmentResults;
    Percentages odRoutes;
    Percentages enRoutePathAssignmentResults;
    Percentages enRouteODRoutes;
    Percentages enRouteRouteChoice;
    QVector<GKExperimentODParameters> odParameters;
    int stoppingIterations;
    double stoppingRGAP;
    QMap<GKVehicle*, QVector<GKVehicleReactionTimes>> reactionTimes;
};

extern "C" VRXKERNEL_EXPORT GKObject* GKExperimentFactory(GKModel* model, GKType* type);
extern "C" VRXKERNEL_EXPORT void GKExperimentInitType(GKModel* model, GKType* type);
