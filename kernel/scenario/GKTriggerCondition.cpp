#include "kernel/scenario/GKTriggerCondition.h"

#include "kernel/core/GKAttributeSetter.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKObject.h"
#include "kernel/core/GKType.h"
#include "kernel/scenario/GKGenericExperiment.h"
#include "kernel/scenario/GKTrigger.h"
#include "kernel/storage/GKDataStream.h"

#include <QIODevice>
#include <QtEndian>

namespace {
template <typename T> bool compare(T attribute, T value, GKTriggerCondition::GKTriggerConditionOperator oper)
{
    switch (oper) {
    case GKTriggerCondition::OperatorEqual:
        return attribute == value;
    case GKTriggerCondition::OperatorNotEqual:
        return attribute != value;
    case GKTriggerCondition::OperatorGreater:
        return attribute > value;
    case GKTriggerCondition::OperatorLess:
        return attribute < value;
    }
    return false;
}

// Whether the reference about to be read was written as an object (1), as null (0), or unknown (-1). A
// reference to an object the read dropped comes back null, but its record still holds the fields.
int nextReferenceKind(GKDataStream& stream)
{
    QIODevice* device = stream.device();
    if (stream.getVersion() <= 1007 || !device)
        return -1;
    const QByteArray bytes = device->peek(4);
    if (bytes.size() < 4)
        return -1;
    const qint32 code = stream.byteOrder() == QDataStream::BigEndian
        ? qFromBigEndian<qint32>(bytes.constData())
        : qFromLittleEndian<qint32>(bytes.constData());
    return code == 0 ? 0 : 1;
}

GKModel* modelOf(const GKDataStream& stream, const GKTrigger* trigger)
{
    if (stream.getModel())
        return stream.getModel();
    return trigger ? trigger->getModel() : nullptr;
}
} // namespace

void GKTriggerCondition::prepareEvaluation(GKModel* model)
{
    targetObject = targetId != 0 && targetType && model ? model->getCatalog().find(targetId) : nullptr;
}

bool GKTriggerCondition::holds(
    const GKObject* object, const GKContext& context, const QString& compared) const
{
    if (attribute->getColumnType() == GKColumn::Bool) {
        bool expected = false;
        GKAttributeSetter::setBool(expected, compared, GKAttributeSetter::eLeaveValue, false);
        return compare(object->getDataValueBool(attribute, context), expected, oper);
    }
    bool ok = false;
    double expected = compared.toDouble(&ok);
    if (!ok)
        expected = 0.0;
    return compare(object->getDataValueDouble(attribute, context), expected, oper);
}

bool GKTriggerCondition::evaluate(
    const GKContext& context, const GKGenericExperiment* experiment, bool* undefined) const
{
    if (!attribute)
        return false;
    QString compared = value;
    if (experiment) {
        compared = experiment->getValueForVariable(value);
        if (compared.isEmpty() && value.contains(QLatin1Char('$'))) {
            if (undefined)
                *undefined = true;
            return false;
        }
    }
    if (targetObject)
        return holds(targetObject, context, compared);
    // A condition on one object whose object is gone holds for none.
    if (targetId != 0 || !targetType || !targetType->getModel())
        return false;
    for (const GKCatalog::ObjectMap* objects :
        targetType->getModel()->getCatalog().getUsedSubTypesFromType(targetType)) {
        for (GKObject* object : *objects) {
            if (holds(object, context, compared))
                return true;
        }
    }
    return false;
}

void GKTriggerCondition::store(GKDataStream& stream) const
{
    GKModel* model = modelOf(stream, trigger);
    GKObject* target = targetId != 0 && attribute && model ? model->getCatalog().find(targetId) : nullptr;
    stream.storeReference(target, GKDataStream::eReferencedObject);
    if (target)
        stream << attribute->getName() << qint32(oper) << value;
    stream << qint32(booleanOperator);
}

void GKTriggerCondition::restore(GKDataStream& stream)
{
    const int written = nextReferenceKind(stream);
    GKObject* target = stream.isAnInvalidRestoredObject(stream.restoreReference());
    const bool withFields = written < 0 ? target != nullptr : written == 1;
    targetType = nullptr;
    targetId = 0;
    attribute = nullptr;
    value.clear();
    targetObject = nullptr;
    if (withFields) {
        QString columnName;
        qint32 readOperator = 0;
        stream >> columnName >> readOperator >> value;
        // Columns of the dynamic simulator were once named after its old module.
        columnName.replace(QLatin1String("GTulvexModule"), QLatin1String("DYNAMIC"));
        GKModel* model = modelOf(stream, trigger);
        if (target) {
            targetType = target->getType();
            targetId = target->getId();
            attribute = model ? model->getColumn(columnName) : nullptr;
        }
        oper = GKTriggerConditionOperator(readOperator);
    }
    qint32 readBoolean = 0;
    stream >> readBoolean;
    booleanOperator = GKTriggerConditionBoolean(readBoolean);
}
