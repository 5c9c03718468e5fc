#pragma once
// A trigger: grouped attribute conditions that simulators evaluate to start and stop policies.

#include "kernel/core/GKObject.h"
#include "kernel/scenario/GKTriggerCondition.h"
#include "kernel/vrxkernel_export.h"

#include <QSet>
#include <QString>
#include <QVector>

class VRXKERNEL_EXPORT GKTrigger : public GKObject
{
    Q_DECLARE_TR_FUNCTIONS(GKTrigger)
public:
    /// Stored as a 32-bit number.
    enum GKTriggerEvaluationTime : qint32 {
        EvaluateEveryStep = 0,
        EvaluateEveryDetectionInterval = 1,
        EvaluateEveryStatisticalInterval = 2
    };

    GKTrigger();
    /// A copy has its own conditions and must be prepared before it is evaluated.
    GKTrigger(const GKTrigger& other);
    GKTrigger& operator=(const GKTrigger& other);
    ~GKTrigger() override;

    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    GKObjectDelCmd* getDelCmd() override;

    GKTriggerEvaluationTime getEvaluationTime() const { return evaluationTime; }
    void setEvaluationTime(GKTriggerEvaluationTime value) { evaluationTime = value; }
    const QString& getScript() const { return script; }
    void setScript(const QString& value) { script = value; }
    bool getFlag() const { return flag; }
    void setFlag(bool value) { flag = value; }

    const QVector<GKTriggerCondition>& getConditions() const { return conditions; }
    /// Copies the conditions that name no object or an object of the model with an attribute and a value;
    /// the trigger then answers as never prepared.
    void setConditions(const QVector<GKTriggerCondition>& value);
    bool usesColumn(const GKColumn* column) const;
    /// Empties the attribute of the conditions that compare the column.
    void removeColumnFromConditions(const GKColumn* column);

    /// Resolves the targets and builds the evaluation groups.
    void prepareEvaluation(GKModel* model);
    bool isPrepared() const { return !groups.isEmpty(); }
    /// True when there is nothing to evaluate; false when a condition names an undefined variable.
    bool evaluate(const GKContext& context, const GKGenericExperiment* experiment);

    /// The types whose objects the trigger editor offers as targets.
    static QSet<QString> triggerableTypes;

private:
    bool evaluateGroup(const QVector<int>& group, const GKContext& context,
        const GKGenericExperiment* experiment, bool* undefined) const;
    void reportUndefinedVariable(
        const GKTriggerCondition& condition, const GKGenericExperiment* experiment) const;
    void adoptConditions();

    GKTriggerEvaluationTime evaluationTime;
    QVector<GKTriggerCondition> conditions;
    bool flag;
    QString script;
    // Indexes into the conditions; emptied whenever the conditions change.
    QVector<QVector<int>> groups;
};

extern "C" VRXKERNEL_EXPORT void GKTriggerInitType(GKModel* model, GKType* type);
extern "C" VRXKERNEL_EXPORT GKObject* GKTriggerFactory(GKModel* model, GKType* type);
