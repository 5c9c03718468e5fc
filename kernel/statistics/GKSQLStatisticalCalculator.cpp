// Declarations, gathering, closing of intervals, aggregation and time-series results of the statistics
// calculator.
#include "kernel/statistics/GKSQLStatisticalCalculator.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKKernelUtils.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKObject.h"
#include "kernel/scenario/GKTSDescription.h"
#include "kernel/statistics/GKSQLStatisticalCalculatorValuesComplex.h"
#include "kernel/statistics/GKSQLStatisticalCalculatorValuesSimple.h"

#include <QDebug>
#include <QSqlDatabase>

#include <cmath>
#include <limits>

namespace {
// Square root of |(Q - S^2 / N) / (N - 1)|, or 0 for fewer than two values.
double sampleStandardDeviation(double sumOfSquares, double sum, double count)
{
    if (count - 1.0 > 0.0)
        return std::sqrt(std::fabs((sumOfSquares - sum * sum / count) / (count - 1.0)));
    return 0.0;
}

const QVector<QVector<GKObject*>> noObjects;
} // namespace

GKSQLStatisticalCalculator::GKSQLStatisticalCalculator(QObject* parent)
    : QObject(parent)
    , model(nullptr)
    , dataOriginId(0)
    , tablesPending(true)
    , aggregateIntoTotal(true)
    , connection(nullptr)
    , odbcConnection(nullptr)
    , odbcEnvironment(nullptr)
    , useTS(true)
    , storesPending(true)
    , compactSingleDisgregatedValues(false)
    , intervalAgreement(-1)
    , odbcMode(false)
{
}

GKSQLStatisticalCalculator::~GKSQLStatisticalCalculator()
{
    closeDB();
    qDeleteAll(valueStores);
    valueStores.clear();
}

// ---------------------------------------------------------------------------
// Declarations

unsigned int GKSQLStatisticalCalculator::declareType(GKType* objectType, unsigned int group,
    const QString& tableName, bool usesExternalIds, unsigned int objectCount,
    unsigned int disgregatedObjectCount, const GKTimeDuration& typeInterval, unsigned int seriesCapacity,
    unsigned int addsPerInterval, bool setInTS, unsigned int keyCount)
{
    GKSQLStatisticalType type;
    type.index = unsigned(types.size());
    type.group = group;
    type.name = tableName;
    type.objectType = objectType;
    type.keyCount = keyCount;
    type.interval = typeInterval;
    type.seriesCapacity = seriesCapacity;
    type.addsPerInterval = addsPerInterval;
    type.setInTS = setInTS;
    type.usesExternalIds = usesExternalIds;
    type.objectCount = objectCount;
    type.slotCount = disgregatedObjectCount + 1;
    type.usesSubObjects = disgregatedObjectCount != 0;
    type.objectsByPosition.resize(int(objectCount));
    type.idsByPosition.resize(int(objectCount));
    type.externalIdsByPosition.resize(int(objectCount));

    groupClosed[group] = false;

    if (intervalAgreement == -1) {
        firstInterval = typeInterval;
        interval = typeInterval;
        intervalAgreement = 1;
    } else if (intervalAgreement == 1 && typeInterval != firstInterval) {
        intervalAgreement = 0;
    }

    types.append(type);
    return type.index;
}

unsigned int GKSQLStatisticalCalculator::declareAttribute(unsigned int type,
    const QVector<GKColumn*>& columns, GKTSDescription* description, const QString& name,
    QVariant::Type valueType, AggregationType aggregation, GKColumn::GKColumnConversion conversion)
{
    if (type >= unsigned(types.size())) {
        qDebug("GKSQLStatisticalCalculator::declareAttribute : no type %u", type);
        return 0;
    }
    GKSQLStatisticalType& target = types[int(type)];
    GKSQLStatisticalAttr attribute;
    attribute.index = unsigned(target.attributes.size());
    attribute.columns = columns;
    attribute.description = description;
    attribute.name = name;
    attribute.valueType = valueType;
    attribute.aggregationType = aggregation;
    attribute.conversion = conversion;
    target.attributes.append(attribute);
    return attribute.index;
}

unsigned int GKSQLStatisticalCalculator::declareAttribute(unsigned int type, GKColumn* column,
    GKTSDescription* description, const QString& name, QVariant::Type valueType, AggregationType aggregation,
    GKColumn::GKColumnConversion conversion)
{
    return declareAttribute(
        type, QVector<GKColumn*> { column }, description, name, valueType, aggregation, conversion);
}

void GKSQLStatisticalCalculator::declareDisgregatedObject(
    unsigned int type, unsigned int slot, unsigned int subObjectId)
{
    if (type >= unsigned(types.size()))
        return;
    GKSQLStatisticalType& target = types[int(type)];
    if (unsigned(target.subObjects.size()) < slot + 1)
        target.subObjects.resize(int(slot + 1));
    target.subObjects[int(slot)] = subObjectId;
    target.slotCount = unsigned(target.subObjects.size());
}

unsigned int GKSQLStatisticalCalculator::declareObject(unsigned int type, const QVector<unsigned int>& ids)
{
    if (type >= unsigned(types.size()) || ids.isEmpty())
        return 0;
    GKSQLStatisticalType& target = types[int(type)];
    const unsigned int second = ids.size() > 1 ? ids.at(1) : 0;
    const auto first = target.positionsById.constFind(ids.at(0));
    if (first != target.positionsById.constEnd()) {
        const auto found = first->constFind(second);
        if (found != first->constEnd())
            return found.value();
    }
    const unsigned int position = target.nextPosition;
    if (position >= target.objectCount) {
        qDebug("GKSQLStatisticalCalculator::declareObject : no free position in type %u for id %u", type,
            ids.at(0));
        return position;
    }
    target.nextPosition++;
    declareObjectByPos(type, ids, position);
    return position;
}

unsigned int GKSQLStatisticalCalculator::declareObject(unsigned int type, unsigned int id)
{
    return declareObject(type, QVector<unsigned int> { id });
}

void GKSQLStatisticalCalculator::declareObjectByPos(
    unsigned int type, const QVector<unsigned int>& ids, unsigned int position)
{
    if (type >= unsigned(types.size()) || ids.isEmpty())
        return;
    GKSQLStatisticalType& target = types[int(type)];
    // The lists by position have exactly object-count entries: a position past them is refused.
    if (position >= target.objectCount || position >= unsigned(target.idsByPosition.size())) {
        qDebug(
            "GKSQLStatisticalCalculator::declareObjectByPos : position %u outside type %u", position, type);
        return;
    }
    const unsigned int second = ids.size() > 1 ? ids.at(1) : 0;
    target.positionsById[ids.at(0)][second] = position;
    target.idsByPosition[int(position)] = ids;
    if (model) {
        for (unsigned int id : ids) {
            if (GKObject* object = model->getCatalog().find(id)) {
                target.objectsByPosition[int(position)].append(object);
                target.externalIdsByPosition[int(position)].append(object->getExternalId());
            }
        }
    }
}

void GKSQLStatisticalCalculator::declareObjectByPos(unsigned int type, unsigned int id, unsigned int position)
{
    declareObjectByPos(type, QVector<unsigned int> { id }, position);
}

void GKSQLStatisticalCalculator::setMultiKeyTSCallback(
    unsigned int type, MultiKeyTSCallback callback, void* data)
{
    if (type >= unsigned(types.size()))
        return;
    types[int(type)].multiKeyCallback = callback;
    types[int(type)].callbackData = data;
}

void GKSQLStatisticalCalculator::setComplexStore(unsigned int type)
{
    if (type < unsigned(types.size()))
        types[int(type)].simpleStore = false;
}

// ---------------------------------------------------------------------------
// Gathering

void GKSQLStatisticalCalculator::createValueStores()
{
    qDeleteAll(valueStores);
    valueStores.clear();
    for (int i = 0; i < types.size(); i++) {
        GKSQLStatisticalCalculatorValues* store = nullptr;
        if (types.at(i).simpleStore)
            store = new GKSQLStatisticalCalculatorValuesSimple(this);
        else
            store = new GKSQLStatisticalCalculatorValuesComplex(this);
        store->initForType(unsigned(i));
        valueStores.append(store);
    }
    storesPending = false;
}

void GKSQLStatisticalCalculator::addValue(unsigned int type, unsigned int objectId, unsigned int attribute,
    double value, double weight, unsigned int slot)
{
    const int position = getArrayPositionForObject(type, objectId);
    if (position == -1 || slot >= unsigned(types.at(int(type)).subObjects.size()))
        return;
    addValueByPos(type, unsigned(position), attribute, value, weight, slot);
}

void GKSQLStatisticalCalculator::addValueByPos(unsigned int type, unsigned int position,
    unsigned int attribute, double value, double weight, unsigned int slot)
{
    GKSQLStatisticalCalculatorValues* store = valueStoreFor(type);
    if (!store)
        return;
    const auto addTo = [&](unsigned int cellSlot) {
        store->addCellValue(position, attribute, cellSlot, value * weight);
        store->addCellDeviation(position, attribute, cellSlot, weight * value * value);
        store->addCellCount(position, attribute, cellSlot, weight);
    };
    if (slot > 0)
        addTo(slot);
    // A total sample always goes to slot 0; a sub-object's sample adds to the total only when the
    // type has at least two sub-objects.
    if (slot == 0 || (types.at(int(type)).slotCount > 2 && aggregateIntoTotal))
        addTo(0);
}

GKSQLStatisticalCalculatorValues* GKSQLStatisticalCalculator::valueStoreFor(unsigned int type)
{
    if (storesPending)
        createValueStores();
    return type < unsigned(valueStores.size()) ? valueStores.at(int(type)) : nullptr;
}

void GKSQLStatisticalCalculator::addIntervalValue(unsigned int type, unsigned int objectId,
    unsigned int attribute, double value, double deviation, unsigned int slot)
{
    const int position = getArrayPositionForObject(type, objectId);
    if (position == -1 || slot >= unsigned(types.at(int(type)).subObjects.size()))
        return;
    addIntervalValueByPos(type, unsigned(position), attribute, value, deviation, slot);
}

void GKSQLStatisticalCalculator::addIntervalValueByPos(unsigned int type, unsigned int position,
    unsigned int attribute, double value, double deviation, unsigned int slot)
{
    GKSQLStatisticalCalculatorValues* store = valueStoreFor(type);
    if (!store)
        return;
    store->setCellValue(position, attribute, slot, value, -1);
    store->setCellDeviation(position, attribute, slot, deviation, -1);
    store->setCellCount(position, attribute, slot, 1.0, -1);
}

void GKSQLStatisticalCalculator::initAdd(unsigned int group)
{
    for (GKSQLStatisticalType& type : types) {
        if (inGroup(type, group))
            type.addCounter++;
    }
}

void GKSQLStatisticalCalculator::finishAdd(unsigned int group)
{
    for (const GKSQLStatisticalType& type : types) {
        if (inGroup(type, group) && type.addCounter == type.addsPerInterval) {
            closeInterval(group);
            return;
        }
    }
}

bool GKSQLStatisticalCalculator::inGroup(const GKSQLStatisticalType& type, unsigned int group)
{
    return group == allGroups || type.group == group;
}

bool GKSQLStatisticalCalculator::allIntervalClosed()
{
    QMap<unsigned int, int> objectsPerGroup;
    for (const GKSQLStatisticalType& type : types)
        objectsPerGroup[type.group] += type.positionsById.size();
    for (auto it = objectsPerGroup.constBegin(); it != objectsPerGroup.constEnd(); ++it) {
        if (it.value() > 0 && !groupClosed.value(it.key(), false))
            return false;
    }
    return true;
}

void GKSQLStatisticalCalculator::resetIntervalValues(unsigned int group)
{
    for (GKSQLStatisticalCalculatorValues* store : valueStores) {
        if (group == allGroups || store->getGroup() == group)
            store->resetInterval();
    }
}

void GKSQLStatisticalCalculator::markClosed(unsigned int group)
{
    // allGroups is no group of its own: it closes every declared one.
    if (group != allGroups) {
        groupClosed[group] = true;
        return;
    }
    for (auto it = groupClosed.begin(); it != groupClosed.end(); ++it)
        it.value() = true;
}

void GKSQLStatisticalCalculator::closeInterval(unsigned int group)
{
    markClosed(group);
    if (intervalAgreement == 1 && allIntervalClosed()) {
        group = allGroups;
        for (auto it = groupClosed.begin(); it != groupClosed.end(); ++it)
            it.value() = false;
    }
    // Types sharing one interval wait until every group with objects has closed it.
    if (intervalAgreement == 1 && group != allGroups)
        return;

    if (valueStores.isEmpty()) {
        qDebug("Values are NULL !");
    } else {
        aggregateValues(group);
        if (dbUsable())
            storeValues(group);
        setAggregateValuesInTS(group);
        resetIntervalValues(group);
    }

    for (GKSQLStatisticalType& type : types) {
        if (inGroup(type, group)) {
            type.addCounter = 0;
            type.currentInterval++;
        }
    }
    emit allIntervalsClosed();
}

void GKSQLStatisticalCalculator::closeAggregatedInterval(unsigned int group)
{
    markClosed(group);
    if (intervalAgreement == 1 && allIntervalClosed()) {
        group = allGroups;
        for (auto it = groupClosed.begin(); it != groupClosed.end(); ++it)
            it.value() = false;
    }
    if (intervalAgreement == 1 && group != allGroups)
        return;

    if (valueStores.isEmpty()) {
        qDebug("Values are NULL !");
        return;
    }
    for (GKSQLStatisticalType& type : types) {
        if (inGroup(type, group))
            type.currentInterval = aggregatedInsertStep;
    }
    if (dbUsable())
        storeValues(group);
    setAggregateValuesInTS(group);
    resetIntervalValues(group);
}

void GKSQLStatisticalCalculator::closeAggregatedIntervalGreaterThan(unsigned int group)
{
    const QList<unsigned int> groups = groupClosed.keys();
    for (unsigned int other : groups) {
        if (other > group)
            closeAggregatedInterval(other);
    }
}

void GKSQLStatisticalCalculator::deleteValues()
{
    qDeleteAll(valueStores);
    valueStores.clear();
    storesPending = true;
    tablesPending = true;
    for (GKSQLStatisticalType& type : types) {
        type.addCounter = 0;
        type.currentInterval = 0;
    }
}

double GKSQLStatisticalCalculator::nullValue(const GKSQLStatisticalAttr& attribute)
{
    if (attribute.description && attribute.description->hasNullValue())
        return attribute.description->getNullValue();
    return std::numeric_limits<double>::quiet_NaN();
}

void GKSQLStatisticalCalculator::aggregateValues(unsigned int group)
{
    for (int t = 0; t < types.size() && t < valueStores.size(); t++) {
        const GKSQLStatisticalType& type = types.at(t);
        if (!inGroup(type, group) || type.objectCount == 0)
            continue;
        GKSQLStatisticalCalculatorValues* store = valueStores.at(t);
        const unsigned int firstSlot = type.slotCount == 2 ? 1 : 0;
        for (unsigned int p = 0; p < type.objectCount; p++) {
            const unsigned int keys = store->keyCount(p);
            for (unsigned int k = 0; k < keys; k++) {
                for (const GKSQLStatisticalAttr& attribute : type.attributes) {
                    const double missing = nullValue(attribute);
                    const unsigned int a = attribute.index;
                    for (unsigned int s = firstSlot; s < type.slotCount; s++) {
                        const double n = store->getCellCount(p, a, s, int(k));
                        const double sum = store->getCellValue(p, a, s, int(k));
                        const double squares = store->getCellDeviation(p, a, s, int(k));
                        double value = sum;
                        double deviation = squares;
                        switch (attribute.aggregationType) {
                        case eTotalAggregation:
                            value = n > 0 ? sum : 0.0;
                            deviation = missing;
                            break;
                        case eMeanAggregation:
                            value = n > 0 ? sum / n : missing;
                            deviation = n > 0 ? sampleStandardDeviation(squares, sum, n) : missing;
                            break;
                        case eGivenAggregation:
                            break;
                        case eGivenValueAggregation:
                            deviation = missing;
                            break;
                        case eInverseMeanAggregation:
                            value = n > 0 ? n / sum : missing;
                            deviation = n > 0 ? sampleStandardDeviation(squares, sum, n) : missing;
                            break;
                        default:
                            break;
                        }
                        store->setCellValue(p, a, s, value, int(k));
                        store->setCellDeviation(p, a, s, deviation, int(k));
                    }
                }
            }
        }
    }
}

void GKSQLStatisticalCalculator::setAggregateValuesInTS(unsigned int group)
{
    for (int t = 0; t < types.size() && t < valueStores.size(); t++) {
        const GKSQLStatisticalType& type = types.at(t);
        if (!inGroup(type, group) || !type.setInTS || type.objectsByPosition.isEmpty())
            continue;
        GKSQLStatisticalCalculatorValues* store = valueStores.at(t);
        const unsigned int positions = qMin(type.objectCount, unsigned(type.objectsByPosition.size()));
        for (unsigned int p = 0; p < positions; p++) {
            const QVector<GKObject*>& objects = type.objectsByPosition.at(int(p));
            if (objects.isEmpty())
                continue;
            for (unsigned int s = 0; s < type.slotCount; s++) {
                const unsigned int keys = store->keyCount(p);
                for (unsigned int k = 0; k < keys; k++) {
                    for (const GKSQLStatisticalAttr& attribute : type.attributes) {
                        double value = store->getCellValue(p, attribute.index, s, int(k));
                        if (attribute.aggregationType == eTotalAggregation && value < 0.0)
                            value = 0.0;
                        const double deviation = store->getCellDeviation(p, attribute.index, s, int(k));
                        if (s < unsigned(attribute.columns.size()))
                            setTSValue(type, objects, attribute.columns.at(int(s)), attribute.description,
                                type.currentInterval, value, deviation, type.seriesCapacity);
                    }
                }
            }
        }
    }
}

void GKSQLStatisticalCalculator::setTSValue(const GKSQLStatisticalType& type,
    const QVector<GKObject*>& objects, GKColumn* column, GKTSDescription* description,
    unsigned int intervalIndex, double value, double deviation, unsigned int capacity)
{
    if (!column)
        return;
    if (!useTS) {
        if (objects.size() == 1)
            objects.first()->setDataValueDouble(column, value);
        return;
    }
    if (!description) {
        qDebug("GKSQLStatisticalCalculator::setTSValue: NULL DESCRIPTION for COLUMN %s",
            column->getName().toLocal8Bit().constData());
        return;
    }
    if (!type.multiKeyCallback) {
        if (objects.size() != 1)
            return;
        if (intervalIndex == aggregatedInsertStep)
            objects.first()->setAggregatedValueInTS(column, value, deviation, description);
        else
            objects.first()->setDataValueInTS(
                column, int(intervalIndex), value, deviation, description, int(capacity));
        return;
    }
    if (intervalIndex != aggregatedInsertStep)
        type.multiKeyCallback(type.callbackData, objects, column, int(intervalIndex), value, deviation,
            description, int(capacity));
}

// ---------------------------------------------------------------------------
// Queries

int GKSQLStatisticalCalculator::getArrayPositionForObject(unsigned int type, unsigned int id) const
{
    return getArrayPositionForObject(type, QVector<unsigned int> { id });
}

int GKSQLStatisticalCalculator::getArrayPositionForObject(
    unsigned int type, const QVector<unsigned int>& ids) const
{
    if (ids.isEmpty())
        return -1;
    if (type < unsigned(types.size())) {
        const GKSQLStatisticalType& target = types.at(int(type));
        const unsigned int second = ids.size() > 1 ? ids.at(1) : 0;
        const auto first = target.positionsById.constFind(ids.at(0));
        if (first != target.positionsById.constEnd()) {
            const auto found = first->constFind(second);
            if (found != first->constEnd())
                return int(found.value());
        }
    }
    qDebug("GKSQLStatisticalCalculator::getArrayPositionForObject : Object not found: type %i id %i",
        int(type), int(ids.at(0)));
    return -1;
}

const QVector<QVector<GKObject*>>& GKSQLStatisticalCalculator::getObjects(unsigned int type) const
{
    if (type >= unsigned(types.size()))
        return noObjects;
    return types.at(int(type)).objectsByPosition;
}

QVector<unsigned int> GKSQLStatisticalCalculator::getObjectIdFromPos(
    unsigned int type, unsigned int position) const
{
    if (type >= unsigned(types.size()) || position >= unsigned(types.at(int(type)).idsByPosition.size()))
        return {};
    return types.at(int(type)).idsByPosition.at(int(position));
}

QVector<QString> GKSQLStatisticalCalculator::getObjectEIdFromPos(
    unsigned int type, unsigned int position) const
{
    if (type >= unsigned(types.size())
        || position >= unsigned(types.at(int(type)).externalIdsByPosition.size()))
        return {};
    return types.at(int(type)).externalIdsByPosition.at(int(position));
}

QVector<GKObject*> GKSQLStatisticalCalculator::getObjectFromPos(
    unsigned int type, unsigned int position) const
{
    if (type >= unsigned(types.size()) || position >= unsigned(types.at(int(type)).objectsByPosition.size()))
        return {};
    return types.at(int(type)).objectsByPosition.at(int(position));
}

QVector<unsigned int> GKSQLStatisticalCalculator::getSubObjects(const QString& tableName) const
{
    QVector<unsigned int> result;
    for (const GKSQLStatisticalType& type : types) {
        if (!tableName.isEmpty() && type.name != tableName)
            continue;
        for (unsigned int id : type.subObjects) {
            if (!result.contains(id))
                result.append(id);
        }
    }
    return result;
}

void GKSQLStatisticalCalculator::getIntervalValueByPos(unsigned int type, unsigned int position,
    unsigned int attribute, double& value, double& deviation, unsigned int slot) const
{
    if (type >= unsigned(valueStores.size())) {
        value = 0.0;
        deviation = 0.0;
        return;
    }
    const GKSQLStatisticalCalculatorValues* store = valueStores.at(int(type));
    value = store->getCellValue(position, attribute, slot, 0);
    deviation = store->getCellDeviation(position, attribute, slot, 0);
}
