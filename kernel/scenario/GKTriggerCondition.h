#pragma once
// One condition of a trigger: an attribute of one object (or of any object of a type) compared with a
// value, joined to the others by "and" or "or". A condition without target type links groups.

#include "kernel/core/GKContext.h"
#include "kernel/vrxkernel_export.h"

#include <QString>

class GKColumn;
class GKDataStream;
class GKGenericExperiment;
class GKModel;
class GKObject;
class GKTrigger;
class GKType;

class VRXKERNEL_EXPORT GKTriggerCondition
{
public:
    /// Stored as 32-bit numbers.
    enum GKTriggerConditionOperator : qint32 {
        OperatorEqual = 0,
        OperatorNotEqual = 1,
        OperatorGreater = 2,
        OperatorLess = 3
    };
    enum GKTriggerConditionBoolean : qint32 { BooleanAnd = 0, BooleanOr = 1 };

    GKTriggerCondition() = default;

    unsigned int getTargetId() const { return targetId; }
    GKType* getTargetType() const { return targetType; }
    /// Id 0 stands for any object of the type.
    void setTargetId(unsigned int id, GKType* type)
    {
        targetId = id;
        targetType = type;
    }
    GKColumn* getAttributte() const { return attribute; }
    void setAttributte(GKColumn* value) { attribute = value; }
    const QString& getValue() const { return value; }
    void setValue(const QString& text) { value = text; }
    GKTriggerConditionOperator getOperator() const { return oper; }
    void setOperator(GKTriggerConditionOperator value) { oper = value; }
    /// Every value but "and" acts as "or".
    GKTriggerConditionBoolean getBooleanOperator() const { return booleanOperator; }
    void setBooleanOperator(GKTriggerConditionBoolean value) { booleanOperator = value; }
    GKTrigger* getTrigger() const { return trigger; }
    void setTrigger(GKTrigger* value) { trigger = value; }
    bool isGroupLink() const { return targetType == nullptr; }
    GKObject* getTargetObject() const { return targetObject; }

    /// Resolves the target object in the model's catalog.
    void prepareEvaluation(GKModel* model);
    /// undefined, when given, is set when the value names a variable neither the experiment nor its
    /// scenario defines; the condition is then false.
    bool evaluate(
        const GKContext& context, const GKGenericExperiment* experiment, bool* undefined = nullptr) const;

    void store(GKDataStream& stream) const;
    void restore(GKDataStream& stream);

private:
    bool holds(const GKObject* object, const GKContext& context, const QString& compared) const;

    GKTrigger* trigger = nullptr;
    GKType* targetType = nullptr;
    unsigned int targetId = 0;
    GKColumn* attribute = nullptr;
    QString value;
    GKTriggerConditionOperator oper = OperatorEqual;
    GKTriggerConditionBoolean booleanOperator = BooleanAnd;
    GKObject* targetObject = nullptr;
};
