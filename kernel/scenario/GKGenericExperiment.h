#pragma once
// Base of every experiment kind: how one scenario is run, with named variables that override the
// scenario's.

#include "kernel/core/GKObject.h"
#include "kernel/vrxkernel_export.h"

#include <QMap>
#include <QString>

class GKGenericScenario;

class VRXKERNEL_EXPORT GKGenericExperiment : public GKObject
{
public:
    enum GKGenericExperimentStatus : qint32 {
        eNotSimulated = 0,
        eSimulated = 1,
        eDiscarded = 2,
        eLoaded = 3
    };

    GKGenericExperiment();
    ~GKGenericExperiment() override;

    void store(GKDataStream& stream) override;
    /// An experiment pasted onto a scenario joins it; one left without scenario is dropped.
    void restore(GKDataStream& stream) override;
    QString testRestore(GKDataStream& stream) override;
    bool checkForValidity(GKDataStream& stream) override;
    virtual GKGenericExperimentStatus getExecutionStatus() const { return eNotSimulated; }

    GKGenericScenario* getScenario() const { return scenario; }
    void setScenario(GKGenericScenario* value) { scenario = value; }

    const QMap<QString, QString>& getVariables() const { return variables; }
    void setVariables(const QMap<QString, QString>& value) { variables = value; }
    void setValueForVariable(const QString& name, const QString& value) { variables.insert(name, value); }
    /// As the scenario's lookup, asking the scenario when no variable of the experiment matches.
    const QString& getValueForVariable(const QString& text) const;

private:
    QMap<QString, QString> variables;
    GKGenericScenario* scenario;
};

extern "C" VRXKERNEL_EXPORT GKObject* GKGenericExperimentFactory(GKModel* model, GKType* type);
