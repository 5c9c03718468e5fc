#include "kernel/core/GKObjectComparer.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKObject.h"
#include "kernel/core/GKType.h"
#include "kernel/scenario/GKTSDescription.h"
#include "kernel/scenario/GKTimeSerie.h"

#include <QRegExp>
#include <QVariant>

#include <memory>

bool GKObjectComparer::anything = false;
bool GKObjectComparer::field1IsANumber = false;
bool GKObjectComparer::field2IsANumber = false;
double GKObjectComparer::valueDouble = 0.0;
double GKObjectComparer::valueDouble2 = 0.0;
double GKObjectComparer::valueInt = 0.0;
double GKObjectComparer::valueInt2 = 0.0;
QString GKObjectComparer::valueText1;
QString GKObjectComparer::valueText2;

namespace {
// Deletes a value from getDataValue only when the caller owns it.
struct OwnedValue
{
    QVariant* value = nullptr;
    bool owned = false;
    ~OwnedValue()
    {
        if (owned)
            delete value;
    }
};

bool containsPattern(const QString& text, const QString& pattern)
{
    const QRegExp expression(pattern.toUpper(), Qt::CaseSensitive, QRegExp::RegExp);
    return expression.indexIn(text.toUpper()) >= 0;
}

bool matchesPattern(const QString& text, const QString& pattern)
{
    const QRegExp expression(pattern.toUpper(), Qt::CaseSensitive, QRegExp::RegExp);
    return expression.exactMatch(text.toUpper());
}

void setFlag(bool* flag, bool value)
{
    if (flag)
        *flag = value;
}
}

bool GKObjectComparer::compare(GKObject* object, GKColumn* column, Operator op, const QString& value1,
                               const QString& value2)
{
    QString matched;
    bool numeric = false;
    if (!object)
        return false;
    field1IsANumber = false;
    field2IsANumber = false;
    valueDouble = value1.toDouble(&field1IsANumber);
    valueDouble2 = value2.toDouble(&field2IsANumber);
    valueInt = value1.toInt();
    valueInt2 = value2.toInt();
    valueText1 = value1;
    valueText2 = value2;
    anything = op == eAnything;
    return compareColumns(object, column, op, nullptr, &numeric, true);
}

bool GKObjectComparer::compare(GKObject* object, GKColumn* column, Operator op, const QString& value1,
                               const QString& value2, QString& matched, bool* numeric)
{
    if (!object)
        return false;
    field1IsANumber = false;
    field2IsANumber = false;
    valueDouble = value1.toDouble(&field1IsANumber);
    valueDouble2 = value2.toDouble(&field2IsANumber);
    valueInt = value1.toInt();
    valueInt2 = value2.toInt();
    valueText1 = value1;
    valueText2 = value2;
    anything = op == eAnything;
    return compareColumns(object, column, op, &matched, numeric, true);
}

bool GKObjectComparer::compare(GKObject* object, GKColumn* column, Operator op, double value1, double value2)
{
    if (!object)
        return false;
    valueDouble = value1;
    valueInt = value1;
    valueDouble2 = value2;
    valueInt2 = value2;
    field1IsANumber = true;
    field2IsANumber = true;
    anything = op == eAnything;
    bool numeric = false;
    return compareColumns(object, column, op, nullptr, &numeric, false);
}

bool GKObjectComparer::compareColumns(GKObject* object, GKColumn* column, Operator op, QString* matched,
                                      bool* numeric, bool idForAnything)
{
    setFlag(numeric, false);
    if (column)
        return compareHelper(object, column, op, matched, numeric);
    if (idForAnything && op == eAnything && GKObject::idAtt)
        return compareHelper(object, GKObject::idAtt, op, matched, numeric);
    if (!object->getType())
        return false;
    for (GKColumn* candidate : object->getType()->getColumns(GKType::eSearchInSuperTypes, false)) {
        QString found;
        bool foundNumeric = false;
        if (!compareHelper(object, candidate, op, matched ? &found : nullptr, &foundNumeric))
            continue;
        setFlag(numeric, foundNumeric);
        if (matched)
            *matched = found + QStringLiteral(" (%1)").arg(candidate->getExternalName());
        return true;
    }
    return false;
}

bool GKObjectComparer::compareHelper(GKObject* object, GKColumn* column, Operator op, QString* matched,
                                     bool* numeric)
{
    setFlag(numeric, false);
    if (!object || !column)
        return false;
    const bool isNumber = field1IsANumber || anything;
    const GKContext& context = GKContext::anyContext;

    if (anything && column == GKObject::idAtt) {
        if (matched)
            *matched = QString::number(object->getId());
        setFlag(numeric, true);
        return true;
    }

    switch (column->getColumnType()) {
    case GKColumn::String:
        return compareHelper(object->getDataValueString(column, context), op, matched);
    case GKColumn::StringList: {
        OwnedValue value;
        value.value = object->getDataValue(column, &value.owned);
        if (!value.value)
            return false;
        return compareHelper(value.value->toStringList(), op, matched);
    }
    case GKColumn::Int:
    case GKColumn::UInt:
    case GKColumn::Bool:
    case GKColumn::Enum: {
        const GKColumn::Type type = column->getColumnType();
        if (!isNumber) {
            if (type == GKColumn::Enum)
                return compareHelper(column->getEnumString(object->getDataValueInt(column, context)), op, matched);
            return false;
        }
        const int value = type == GKColumn::Bool ? (object->getDataValueBool(column, context) ? 1 : 0)
                                                 : object->getDataValueInt(column, context);
        if (!compareHelper(value, op, matched))
            return false;
        if (type == GKColumn::Bool) {
            if (matched)
                *matched = value ? tr("Yes") : tr("No");
        } else if (type == GKColumn::Enum) {
            if (matched)
                *matched = column->getEnumString(value);
        } else {
            setFlag(numeric, true);
        }
        return true;
    }
    case GKColumn::Double:
        if (!isNumber)
            return false;
        setFlag(numeric, true);
        return compareHelper(object->getDataValueDouble(column, context), op, matched);
    case GKColumn::Object: {
        const unsigned int id = unsigned(object->getDataValueInt(column, context));
        GKModel* model = object->getModel();
        GKObject* referenced = model ? model->getCatalog().find(id) : nullptr;
        if (isNumber) {
            if (!compareHelper(int(id), op, matched))
                return false;
            if (matched)
                *matched = referenced ? referenced->getExtendedId() : QString();
            return true;
        }
        if (!referenced || !GKObject::nameAtt)
            return false;
        if (!compareHelper(referenced->getDataValueString(GKObject::nameAtt, context), op, matched))
            return false;
        if (matched)
            *matched = referenced->getExtendedId();
        return true;
    }
    case GKColumn::SegmentedAttribute: {
        if (!isNumber)
            return false;
        setFlag(numeric, true);
        OwnedValue value;
        value.value = object->getDataValue(column, &value.owned);
        if (!value.value)
            return false;
        // The values of the segments, as a list; a single number stands for one segment.
        const QVariantList values =
            value.value->type() == QVariant::List ? value.value->toList() : QVariantList{*value.value};
        for (const QVariant& entry : values) {
            bool ok = false;
            const double number = entry.toDouble(&ok);
            if (ok && compareHelper(number, op, matched))
                return true;
        }
        return false;
    }
    case GKColumn::TimeSerie: {
        if (!isNumber)
            return false;
        GKTimeSerie* series = object->getDataValueTS(column);
        if (!series) {
            if (matched)
                matched->clear();
            return anything;
        }
        setFlag(numeric, true);
        double number = 0.0;
        const GKTSDescription* description = series->getDescription();
        const int kind = description ? int(description->getAggregationType()) : 0;
        if (kind == 1)
            number = series->getMean(QDateTime(), QDateTime(), true);
        else if (kind == 2)
            number = series->getSum(QDateTime(), QDateTime(), true);
        else if (kind == 3)
            number = series->getAggregatedValue();
        else
            number = series->getValue(context);
        return compareHelper(number, op, matched);
    }
    default: {
        OwnedValue value;
        value.value = object->getDataValue(column, &value.owned);
        return compareHelper(value.value ? value.value->toString() : QString(), op, matched);
    }
    }
}

bool GKObjectComparer::compareHelper(const QString& text, Operator op, QString* matched)
{
    bool result = false;
    if (anything) {
        result = true;
    } else {
        switch (op) {
        case eEqual:
            result = matchesPattern(text, valueText1);
            break;
        case eNotEqual:
            result = !matchesPattern(text, valueText1);
            break;
        case eGreater:
            result = valueText1 < text;
            break;
        case eLess:
            result = text < valueText1;
            break;
        case eContains:
            result = containsPattern(text, valueText1);
            break;
        case eBetween:
            result = !(text < valueText1) && !(valueText2 < text);
            break;
        case eAnything:
            result = true;
            break;
        }
    }
    if (result && matched)
        *matched = text;
    return result;
}

bool GKObjectComparer::compareHelper(const QStringList& texts, Operator op, QString* matched)
{
    for (const QString& text : texts) {
        if (compareHelper(text, op, matched))
            return true;
    }
    return false;
}

namespace {
// One number against the condition's bounds ("contains" compares the number's text, see the callers).
bool compareNumber(double x, GKObjectComparer::Operator op, double low, double high)
{
    switch (op) {
    case GKObjectComparer::eEqual:
        return x == low;
    case GKObjectComparer::eNotEqual:
        return x != low;
    case GKObjectComparer::eGreater:
        return x > low;
    case GKObjectComparer::eLess:
        return x < low;
    case GKObjectComparer::eContains:
        return false;
    case GKObjectComparer::eBetween:
        return low <= x && x <= high;
    case GKObjectComparer::eAnything:
        return true;
    }
    return false;
}
} // namespace

bool GKObjectComparer::compareHelper(int value, Operator op, QString* matched)
{
    const bool result = anything
        || (op == eContains ? containsPattern(QString::number(value), valueText1)
                            : compareNumber(value, op, valueInt, valueInt2));
    if (result && matched)
        *matched = QString::number(value);
    return result;
}

bool GKObjectComparer::compareHelper(double x, Operator op, QString* matched)
{
    const bool result = anything
        || (op == eContains ? containsPattern(QString::number(x, 'g', 6), valueText1)
                            : compareNumber(x, op, valueDouble, valueDouble2));
    if (result && matched)
        *matched = QString::number(x, 'f', 2);
    return result;
}
