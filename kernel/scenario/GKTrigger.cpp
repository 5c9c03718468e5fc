#include "kernel/scenario/GKTrigger.h"

#include "kernel/commands/scenario/GKTriggerDelCmd.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/scenario/GKGenericExperiment.h"
#include "kernel/scenario/GKGenericScenario.h"
#include "kernel/storage/GKDataStream.h"

VRX_DECLARE_TYPE(GKTrigger)

QSet<QString> GKTrigger::triggerableTypes;

GKTrigger::GKTrigger()
    : evaluationTime(EvaluateEveryDetectionInterval)
    , flag(false)
{
}

GKTrigger::GKTrigger(const GKTrigger& other)
    : GKObject(other)
    , evaluationTime(other.evaluationTime)
    , conditions(other.conditions)
    , flag(other.flag)
    , script(other.script)
{
    adoptConditions();
}

GKTrigger& GKTrigger::operator=(const GKTrigger& other)
{
    if (this == &other)
        return *this;
    GKObject::operator=(other);
    evaluationTime = other.evaluationTime;
    conditions = other.conditions;
    flag = other.flag;
    script = other.script;
    adoptConditions();
    return *this;
}

GKTrigger::~GKTrigger() = default;

void GKTrigger::adoptConditions()
{
    for (GKTriggerCondition& condition : conditions)
        condition.setTrigger(this);
    // Groups built for other conditions must not be evaluated.
    groups.clear();
}

void GKTrigger::setConditions(const QVector<GKTriggerCondition>& value)
{
    conditions.clear();
    for (const GKTriggerCondition& condition : value) {
        const bool named = condition.getTargetId() != 0;
        if (named
            && !(getModel() && getModel()->getCatalog().find(condition.getTargetId())
                && condition.getAttributte() && !condition.getValue().isEmpty()))
            continue;
        conditions.append(condition);
    }
    adoptConditions();
}

bool GKTrigger::usesColumn(const GKColumn* column) const
{
    for (const GKTriggerCondition& condition : conditions) {
        if (condition.getAttributte() == column)
            return true;
    }
    return false;
}

void GKTrigger::removeColumnFromConditions(const GKColumn* column)
{
    for (GKTriggerCondition& condition : conditions) {
        if (condition.getAttributte() == column)
            condition.setAttributte(nullptr);
    }
}

void GKTrigger::prepareEvaluation(GKModel* model)
{
    groups.clear();
    QVector<int> current;
    for (int i = 0; i < conditions.size(); ++i) {
        GKTriggerCondition& condition = conditions[i];
        if (!condition.isGroupLink()) {
            condition.prepareEvaluation(model);
            current.append(i);
            continue;
        }
        if (!current.isEmpty())
            groups.append(current);
        current.clear();
        groups.append(QVector<int> { i });
    }
    if (!current.isEmpty())
        groups.append(current);
}

bool GKTrigger::evaluateGroup(const QVector<int>& group, const GKContext& context,
    const GKGenericExperiment* experiment, bool* undefined) const
{
    bool result = true;
    // The first condition's link joins the whole group; every condition is evaluated.
    const bool joinWithAnd = !group.isEmpty()
        && conditions.at(group.first()).getBooleanOperator() == GKTriggerCondition::BooleanAnd;
    for (int i = 0; i < group.size(); ++i) {
        const GKTriggerCondition& condition = conditions.at(group.at(i));
        bool conditionUndefined = false;
        const bool holds = condition.evaluate(context, experiment, &conditionUndefined);
        if (conditionUndefined) {
            *undefined = true;
            reportUndefinedVariable(condition, experiment);
        }
        if (i == 0)
            result = holds;
        else
            result = joinWithAnd ? result && holds : result || holds;
    }
    return result;
}

bool GKTrigger::evaluate(const GKContext& context, const GKGenericExperiment* experiment)
{
    bool result = true;
    bool accumulated = false;
    bool seenGroup = false;
    bool linkWithAnd = true;
    bool undefined = false;
    for (int i = 0; i < groups.size(); ++i) {
        const QVector<int>& group = groups.at(i);
        if (group.size() == 1 && conditions.at(group.first()).isGroupLink()) {
            linkWithAnd = conditions.at(group.first()).getBooleanOperator() == GKTriggerCondition::BooleanAnd;
            continue;
        }
        const bool value = evaluateGroup(group, context, experiment, &undefined);
        if (!seenGroup) {
            accumulated = value;
            if (i == 0)
                result = value;
            seenGroup = true;
        } else {
            result = linkWithAnd ? accumulated && value : accumulated || value;
            accumulated = result;
        }
    }
    return undefined ? false : result;
}

void GKTrigger::reportUndefinedVariable(
    const GKTriggerCondition& condition, const GKGenericExperiment* experiment) const
{
    const GKGenericScenario* scenario = experiment->getScenario();
    const QString text = tr("Undefined variable %1 in trigger <A HREF=\"OBJ_REF://%2\">%3</A>. This trigger "
                            "will not be used. To fix "
                            "the problem, give a value for the variable either in the scenario <A "
                            "HREF=\"OBJ_REF://%4\">%5</A> or in "
                            "the experiment <A HREF=\"OBJ_REF://%6\">%7</A>.")
                             .arg(condition.getValue(), QString::number(getId()), getName(),
                                 QString::number(scenario ? scenario->getId() : 0u),
                                 scenario ? scenario->getName() : QString(),
                                 QString::number(experiment->getId()), experiment->getName());
    GKModel* model = experiment->getModel();
    GKLog& log = model ? model->getLog() : GKSystem::getSystem().getLog();
    log.addError(text);
}

void GKTrigger::store(GKDataStream& stream)
{
    GKObject::store(stream);
    stream << qint32(evaluationTime) << qint8(flag ? 1 : 0) << qint32(conditions.size()) << script;
    for (const GKTriggerCondition& condition : conditions)
        condition.store(stream);
}

void GKTrigger::restore(GKDataStream& stream)
{
    GKObject::restore(stream);
    qint32 time = 0;
    qint8 readFlag = 0;
    qint32 count = 0;
    stream >> time >> readFlag >> count >> script;
    evaluationTime = GKTriggerEvaluationTime(time);
    flag = readFlag > 0;
    conditions.clear();
    groups.clear();
    // A condition holds at least its reference and its boolean operator.
    if (count <= 0 || stream.status() != QDataStream::Ok || !stream.checkCount(count, 8))
        return;
    conditions.resize(count);
    for (GKTriggerCondition& condition : conditions) {
        condition.setTrigger(this);
        condition.restore(stream);
        if (stream.status() != QDataStream::Ok)
            return;
    }
}

GKObjectDelCmd* GKTrigger::getDelCmd()
{
    auto* command = new GKTriggerDelCmd();
    return GKObjectDelCmd::prepare(command, this);
}

void GKTriggerInitType(GKModel*, GKType*)
{
    GKTrigger::triggerableTypes.insert(QStringLiteral("GKSection"));
    GKTrigger::triggerableTypes.insert(QStringLiteral("GKDetector"));
}

GKObject* GKTriggerFactory(GKModel*, GKType*)
{
    return new GKTrigger();
}
