#pragma once
// A dynamic scenario: a generic scenario with the output settings of its runs, the strategies and traffic
// conditions they apply, and its experiments.

#include "kernel/scenario/GKGenericScenario.h"
#include "kernel/scenario/GKScenarioInputData.h"
#include "kernel/vrxkernel_export.h"

#include <QVector>

class GKExperiment;
class GKMobileAgent;
class GKSimulationEvent;
class GKStrategy;

class VRXKERNEL_EXPORT GKScenario : public GKGenericScenario
{
public:
    GKScenario();
    GKScenario(const GKScenario&) = delete;
    GKScenario& operator=(const GKScenario&) = delete;
    ~GKScenario() override;

    void addedToCatalog() override;
    void removedFromCatalog() override;
    /// Writes the trajectory settings into their column first: they travel with the object's columns.
    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    bool checkForValidity(GKDataStream& stream) override;
    /// Experiments may be dropped on a scenario.
    bool canDecode(const QMimeData* data) const override;
    void setDataValue(const GKColumn* column, const QVariant& value) override;
    const QDate& getDataValueDate(
        const GKColumn* column, const GKContext& context = GKContext::anyContext) const override;
    GKObjectDelCmd* getDelCmd() override;
    GKObjectConnectionDelCmd* getDelConnectionCmd(GKObject* other) override;

    GKScenarioInputData& getInputData() { return inputData; }
    const GKScenarioInputData& getInputData() const { return inputData; }
    /// Replaces every setting, the owner included: pass a copy taken from this scenario.
    void setInputData(const GKScenarioInputData& value) { inputData = value; }

    /// Makes this the experiment's scenario and files it in the root folder.
    void addExperiment(GKExperiment* experiment);
    void removeExperiment(GKExperiment* experiment);
    /// The folder of experiments; null when the scenario never had one.
    GKFolder* getExperiments() const { return getRootFolder(); }

    const QVector<GKObject*>& getStrategiesAndConditions() const { return strategies; }
    void addStrategy(GKStrategy* strategy);
    void addTrafficCondition(GKSimulationEvent* condition);
    void removeStrategy(GKStrategy* strategy);
    void removeTrafficCondition(GKSimulationEvent* condition);
    void removeAllStrategiesAndConditions() { strategies.clear(); }
    bool usesStrategyOrCondition(const GKObject* object) const;

    /// Each vehicle type of the demand extensions, the demand and the public-line plan once, in no defined
    /// order.
    QVector<GKMobileAgent*> getUsedVehicles() const;

    /// Lets scenarios refer to a plug-in's kind of demand object (a GKTrafficDemandBase of that type) through
    /// an object column of the scenario type. The extensions are kept by type and column names for the whole
    /// program and resolved in each scenario's own model.
    static void addTrafficDemandExtension(const QString& internalName, const QString& userName, GKType* type);
    static void removeTrafficDemandExtensions(GKType* type);

    /// The trajectory settings as the text their column holds.
    QString trajectoriesText() const;
    /// Reads the trajectory settings from the text; false when it does not parse.
    bool readTrajectories(const QString& text);

    static GKColumn* trayectoriesAtt;

private:
    void registerInterests(bool enter);

    QVector<GKObject*> strategies;
    GKScenarioInputData inputData;
};

extern "C" VRXKERNEL_EXPORT void GKScenarioInitType(GKModel* model, GKType* type);
extern "C" VRXKERNEL_EXPORT GKObject* GKScenarioFactory(GKModel* model, GKType* type);
