#include "kernel/scene/GKDataClassificator.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKContext.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKObject.h"
#include "kernel/scenario/GKTimeSerie.h"
#include "kernel/statistics/GKSClassification.h"

#include <QVariant>

#include <algorithm>
#include <memory>

namespace {
// Series intervals without data hold this value.
const double noData = -1.0;

/// The segment values of a segmented attribute: a list of numbers, or one number for a single segment.
void appendSegments(std::vector<double>& values, const GKObject* object, const GKColumn* column)
{
    bool owned = false;
    QVariant* value = object->getDataValue(column, &owned);
    const std::unique_ptr<QVariant> release(owned ? value : nullptr);
    if (!value)
        return;
    const QVariantList segments = value->type() == QVariant::List ? value->toList() : QVariantList { *value };
    for (const QVariant& segment : segments) {
        bool ok = false;
        const double number = segment.toDouble(&ok);
        if (ok)
            values.push_back(number);
    }
}
} // namespace

GKDataClassificator::GKDataClassificator() = default;

GKDataClassificator::~GKDataClassificator() = default;

const GKSRange& GKDataClassificator::classify(
    GKDataClassificatorMethod method, GKModel* model, GKType* type, GKColumn* column, int classes)
{
    fillValues(model, type, column);
    calculate(classes, method);
    return result;
}

void GKDataClassificator::fillValues(GKModel* model, GKType* type, GKColumn* column)
{
    if (!model || !column)
        return;
    if (column->getColumnType() == GKColumn::Object) {
        fillValuesGKObject(model, column);
        return;
    }
    if (!type)
        return;
    const GKContext& anyTime = GKContext::anyContext;
    for (const GKCatalog::ObjectMap* objects : model->getCatalog().getUsedSubTypesFromType(type)) {
        for (GKObject* object : *objects) {
            switch (column->getColumnType()) {
            case GKColumn::TimeSerie:
                if (const GKTimeSerie* series = object->getDataValueTS(column)) {
                    for (double value : series->getValues()) {
                        if (value != noData)
                            values.push_back(value);
                    }
                }
                break;
            case GKColumn::SegmentedAttribute:
                appendSegments(values, object, column);
                break;
            case GKColumn::String: {
                const QString text = object->getDataValueString(column, anyTime);
                texts.insert(text, text);
                break;
            }
            case GKColumn::Int:
            case GKColumn::UInt:
                values.push_back(double(object->getDataValueInt(column, anyTime)));
                break;
            default:
                values.push_back(object->getDataValueDouble(column, anyTime));
                break;
            }
        }
    }
}

void GKDataClassificator::fillValuesGKObject(GKModel* model, GKColumn* column)
{
    // The ids of every object the column may refer to, referred to or not.
    GKType* referred = column->getObjectType();
    if (!referred)
        return;
    for (const GKCatalog::ObjectMap* objects : model->getCatalog().getUsedSubTypesFromType(referred)) {
        for (GKObject* object : *objects)
            values.push_back(double(object->getId()));
    }
}

void GKDataClassificator::calculate(int classes, GKDataClassificatorMethod& method)
{
    if (!values.empty()) {
        if (qint64(classes) < qint64(values.size())) {
            switch (method) {
            case eUniqueValues:
                result = UniqueValues_classification(values);
                break;
            case eKMeans:
                KMeans_classification(result, values, classes);
                break;
            case eQuantile:
                Quantile_classification(result, values, classes);
                break;
            case eEqualInterval:
                EqualInterval_classification(result, values, classes);
                break;
            case eStandardDeviation: {
                std::vector<double> factors;
                for (int i = 1; i <= classes / 2; ++i)
                    factors.push_back(0.5 * i);
                StandardDeviation_classification(result, values, factors);
                break;
            }
            default:
                break;
            }
        } else {
            method = eUniqueValues;
            result = UniqueValues_classification(values);
        }
        std::sort(result.breaks.begin(), result.breaks.end());
    } else if (!texts.isEmpty()) {
        method = eUniqueValues;
        result.labels.assign(texts.begin(), texts.end());
    }
}

GKSRange GKDataClassificator::UniqueValues_classification(const std::vector<double>& series) const
{
    GKSRange distinct;
    distinct.breaks = series;
    std::sort(distinct.breaks.begin(), distinct.breaks.end());
    distinct.breaks.erase(std::unique(distinct.breaks.begin(), distinct.breaks.end()), distinct.breaks.end());
    if (!distinct.breaks.empty()) {
        distinct.minimum = distinct.breaks.front();
        distinct.maximum = distinct.breaks.back();
    }
    return distinct;
}
