#pragma once
// Base of every scenario kind: what is simulated or assigned (demand, public transport, control, real
// data), on which sub-network, on which date, with which named variables.

#include "kernel/core/GKObject.h"
#include "kernel/core/GKTransportationDetailLevel.h"
#include "kernel/vrxkernel_export.h"

#include <QDate>
#include <QMap>
#include <QString>

class GKProblemNet;
class GKRealDataSet;
class GKTrafficDemand;

class VRXKERNEL_EXPORT GKGenericScenario : public GKObject
{
public:
    GKGenericScenario();
    ~GKGenericScenario() override;

    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    /// Invalid when its sub-network was dropped; dropped references become null.
    bool checkForValidity(GKDataStream& stream) override;
    virtual GKTransportationDetailLevel getScenarioType() const { return scenarioType; }
    virtual void setScenarioType(GKTransportationDetailLevel value) { scenarioType = value; }

    GKTrafficDemand* getDemand() const { return demand; }
    void setDemand(GKTrafficDemand* value) { demand = value; }
    /// The public-transport plan (a "GKPublicLinePlan"), or null.
    GKObject* getPublicLinePlan() const { return publicLinePlan; }
    void setPublicLinePlan(GKObject* value) { publicLinePlan = value; }
    /// The signal control (a "GKMasterControlPlan"), or null.
    GKObject* getMasterControlPlan() const { return masterControlPlan; }
    void setMasterControlPlan(GKObject* value) { masterControlPlan = value; }
    GKRealDataSet* getRealDataSet() const { return realDataSet; }
    void setRealDataSet(GKRealDataSet* value) { realDataSet = value; }
    /// The sub-network this belongs to; null for the whole model.
    GKProblemNet* getProblemNet() const { return problemNet; }
    void setProblemNet(GKProblemNet* value) { problemNet = value; }

    const QDate& getDate() const { return date; }
    void setDate(const QDate& value) { date = value; }

    const QMap<QString, QString>& getVariables() const { return variables; }
    void setVariables(const QMap<QString, QString>& value) { variables = value; }
    void setValueForVariable(const QString& name, const QString& value) { variables.insert(name, value); }
    /// A text without "$" is its own value; otherwise the value of the first variable whose name matches
    /// it regardless of case and surrounding blanks, or the empty text.
    const QString& getValueForVariable(const QString& text) const;

    /// The folder demands are chosen from: the sub-network's, or the model's.
    GKFolder* getTrafficDemands() const;

    static GKColumn* weekdayAtt;
    static GKColumn* seasonAtt;
    static GKColumn* weatherAtt;
    static GKColumn* eventAtt;
    static GKColumn* methodologyAtt;
    static GKColumn* dateAtt;

private:
    GKTransportationDetailLevel scenarioType;
    QDate date;
    GKTrafficDemand* demand;
    GKObject* publicLinePlan;
    GKObject* masterControlPlan;
    GKRealDataSet* realDataSet;
    GKProblemNet* problemNet;
    QMap<QString, QString> variables;
};

/// The variable lookup scenarios and experiments share; null when no name matches.
const QString* GKFindVariableValue(const QMap<QString, QString>& variables, const QString& text);
/// Writes the variables as a count and (name, value) pairs.
void GKStoreVariables(GKDataStream& stream, const QMap<QString, QString>& variables);
/// Reads what GKStoreVariables writes into the map; false on damaged data.
bool GKRestoreVariables(GKDataStream& stream, QMap<QString, QString>& variables);
/// Before a clipboard copy: the owner's experiments or actions travel with it.
void GKStoreFolderWithCopy(GKDataStream& stream, GKFolder* folder);

extern "C" VRXKERNEL_EXPORT void GKGenericScenarioInitType(GKModel* model, GKType* type);
extern "C" VRXKERNEL_EXPORT GKObject* GKGenericScenarioFactory(GKModel* model, GKType* type);
