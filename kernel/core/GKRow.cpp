#include "kernel/core/GKRow.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKContext.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKType.h"
#include "kernel/network/GKSegmentedAttribute.h"
#include "kernel/scenario/GKTSDescription.h"
#include "kernel/scenario/GKTimeDuration.h"
#include "kernel/scenario/GKTimeSerie.h"

#include <QDate>
#include <QTime>
#include <QVariant>

namespace {
// Shared results of the readers that return references: valid until the next call.
QString sharedString;
QDate sharedDate;
QTime sharedTime;
GKTimeDuration sharedDuration;

enum SlotForm { eIntegerSlot, eDoubleSlot, eSegmentedSlot, eSeriesSlot, eVariantSlot };

SlotForm slotForm(const GKColumn* column)
{
    switch (column->getColumnType()) {
    case GKColumn::Int:
    case GKColumn::UInt:
    case GKColumn::Bool:
    case GKColumn::Object:
    case GKColumn::Enum:
        return eIntegerSlot;
    case GKColumn::Double:
        return eDoubleSlot;
    case GKColumn::SegmentedAttribute:
        return eSegmentedSlot;
    case GKColumn::TimeSerie:
        return eSeriesSlot;
    default:
        return eVariantSlot;
    }
}

double seriesContextValue(const GKTimeSerie* series, const GKContext& context)
{
    const GKTSDescription* description = series->getDescription();
    if (context.isAggregated() && description) {
        switch (description->getAggregationType()) {
        case GKTSDescription::eMeanAggregation:
            return series->getMean(QDateTime(), QDateTime(), true);
        case GKTSDescription::eSumAggregation:
            return series->getSum(QDateTime(), QDateTime(), true);
        case GKTSDescription::eStoredAggregation:
            return series->getAggregatedValue();
        default:
            break;
        }
    }
    return series->getValue(context);
}
}

GKRow::GKRow() = default;

GKRow::~GKRow()
{
    for (GKRowEntry& entry : entries)
        freeSlot(entry);
}

void GKRow::freeSlot(GKRowEntry& entry)
{
    switch (slotForm(entry.column)) {
    case eIntegerSlot:
        break;
    case eDoubleSlot:
        delete entry.slot.doubleValue;
        break;
    case eSegmentedSlot:
        delete entry.slot.segmented;
        break;
    case eSeriesSlot:
        delete entry.slot.series;
        break;
    case eVariantSlot:
        delete entry.slot.variant;
        break;
    }
    entry.slot.variant = nullptr;
}

const GKColumn* GKRow::getRealColumn(const GKColumn* column)
{
    if (!column)
        return nullptr;
    const GKColumn* real = column->getRealColumn();
    return real ? real : column;
}

const GKRowEntry* GKRow::getRowEntry(const GKColumn* column) const
{
    for (const GKRowEntry& entry : entries) {
        if (entry.column == column)
            return &entry;
    }
    return nullptr;
}

GKRowEntry* GKRow::getRowEntryCreateIfNeeded(const GKColumn* column)
{
    column = getRealColumn(column);
    for (GKRowEntry& entry : entries) {
        if (entry.column == column)
            return &entry;
    }
    entries.append(GKRowEntry(column));
    return &entries.last();
}

QVariant* GKRow::getEntry(const GKColumn* column) const
{
    column = getRealColumn(column);
    const GKRowEntry* entry = getRowEntry(column);
    if (!entry || slotForm(column) != eVariantSlot)
        return nullptr;
    return entry->slot.variant;
}

GKTimeSerie* GKRow::getEntryTimeSerie(const GKColumn* column) const
{
    column = getRealColumn(column);
    const GKRowEntry* entry = getRowEntry(column);
    if (!entry || slotForm(column) != eSeriesSlot)
        return nullptr;
    return entry->slot.series;
}

int GKRow::getEntryInt(const GKColumn* column, const GKContext& context) const
{
    column = getRealColumn(column);
    const GKRowEntry* entry = getRowEntry(column);
    if (!entry)
        return 0;
    switch (slotForm(column)) {
    case eIntegerSlot:
        return entry->slot.value;
    case eDoubleSlot:
        return entry->slot.doubleValue ? int(*entry->slot.doubleValue) : 0;
    case eSegmentedSlot:
        return entry->slot.segmented ? int(entry->slot.segmented->getValue(0)) : 0;
    case eSeriesSlot:
        return entry->slot.series ? int(seriesContextValue(entry->slot.series, context)) : 0;
    case eVariantSlot:
        return (entry->slot.variant && entry->slot.variant->isValid()) ? entry->slot.variant->toInt() : 0;
    }
    return 0;
}

double GKRow::getEntryDouble(const GKColumn* column, const GKContext& context) const
{
    column = getRealColumn(column);
    const GKRowEntry* entry = getRowEntry(column);
    if (!entry)
        return 0.0;
    switch (slotForm(column)) {
    case eIntegerSlot:
        return double(entry->slot.value);
    case eDoubleSlot:
        return entry->slot.doubleValue ? *entry->slot.doubleValue : 0.0;
    case eSegmentedSlot:
        return entry->slot.segmented ? entry->slot.segmented->getValue(0) : 0.0;
    case eSeriesSlot:
        return entry->slot.series ? seriesContextValue(entry->slot.series, context) : 0.0;
    case eVariantSlot:
        return (entry->slot.variant && entry->slot.variant->isValid()) ? entry->slot.variant->toDouble() : 0.0;
    }
    return 0.0;
}

bool GKRow::getEntryBool(const GKColumn* column, const GKContext& context) const
{
    return getEntryInt(column, context) > 0;
}

const QString& GKRow::getEntryString(const GKColumn* column, const GKContext& context) const
{
    sharedString = QString();
    column = getRealColumn(column);
    const GKRowEntry* entry = getRowEntry(column);
    if (!entry)
        return sharedString;
    switch (column->getColumnType()) {
    case GKColumn::Double:
        sharedString = QString::number(getEntryDouble(column, context), 'g', 6);
        break;
    case GKColumn::Int:
    case GKColumn::UInt:
    case GKColumn::Bool:
        sharedString = QString::number(getEntryInt(column, context));
        break;
    case GKColumn::Object: {
        const GKType* type = column->getType();
        GKModel* model = type ? type->getModel() : nullptr;
        GKObject* object = model ? model->getCatalog().find(unsigned(entry->slot.value)) : nullptr;
        sharedString = object ? object->getExtendedId() : QString::number(entry->slot.value);
        break;
    }
    case GKColumn::Enum:
        sharedString = column->getEnumString(entry->slot.value);
        break;
    case GKColumn::SegmentedAttribute:
    case GKColumn::TimeSerie:
        sharedString = QString::number(getEntryDouble(column, context), 'g', 6);
        break;
    default:
        if (entry->slot.variant && entry->slot.variant->isValid())
            sharedString = entry->slot.variant->toString();
        break;
    }
    return sharedString;
}

const QDate& GKRow::getEntryDate(const GKColumn* column, const GKContext&) const
{
    sharedDate = QDate();
    const QVariant* variant = getEntry(column);
    const GKColumn* real = getRealColumn(column);
    if (variant && variant->isValid() && real->getColumnType() == GKColumn::Date)
        sharedDate = variant->toDate();
    return sharedDate;
}

const QTime& GKRow::getEntryTime(const GKColumn* column, const GKContext&) const
{
    sharedTime = QTime();
    const QVariant* variant = getEntry(column);
    const GKColumn* real = getRealColumn(column);
    if (variant && variant->isValid() && real->getColumnType() == GKColumn::Time)
        sharedTime = variant->toTime();
    return sharedTime;
}

const GKTimeDuration& GKRow::getEntryTimeDuration(const GKColumn* column, const GKContext&) const
{
    sharedDuration = GKTimeDuration();
    const QVariant* variant = getEntry(column);
    const GKColumn* real = getRealColumn(column);
    if (variant && variant->isValid() && real->getColumnType() == GKColumn::TimeDuration)
        sharedDuration = GKTimeDuration().addMSecs(variant->toLongLong());
    return sharedDuration;
}

double GKRow::getEntryTS(const GKColumn* column, unsigned int index, double* deviation) const
{
    const GKTimeSerie* series = getEntryTimeSerie(column);
    if (!series) {
        if (deviation)
            *deviation = 0.0;
        return 0.0;
    }
    if (deviation)
        *deviation = series->getDeviation(index);
    return series->getValue(index);
}

void GKRow::setEntryInt(const GKColumn* column, int value)
{
    column = getRealColumn(column);
    if (!column)
        return;
    if (slotForm(column) == eIntegerSlot)
        getRowEntryCreateIfNeeded(column)->slot.value = value;
    else
        setEntry(column, QVariant(value));
}

void GKRow::setEntryDouble(const GKColumn* column, double value)
{
    column = getRealColumn(column);
    if (!column)
        return;
    if (slotForm(column) != eDoubleSlot) {
        setEntry(column, QVariant(value));
        return;
    }
    GKRowEntry* entry = getRowEntryCreateIfNeeded(column);
    if (!entry->slot.doubleValue)
        entry->slot.doubleValue = new double(0.0);
    *entry->slot.doubleValue = value;
}

void GKRow::setEntry(const GKColumn* column, const QVariant& value)
{
    column = getRealColumn(column);
    if (!column)
        return;
    switch (slotForm(column)) {
    case eSeriesSlot:
    case eSegmentedSlot:
        return;
    case eDoubleSlot:
        setEntryDouble(column, value.toDouble());
        return;
    case eIntegerSlot:
        setEntryInt(column, value.toInt());
        return;
    case eVariantSlot: {
        GKRowEntry* entry = getRowEntryCreateIfNeeded(column);
        if (!entry->slot.variant) {
            entry->slot.variant = new QVariant(value);
        } else if (entry->slot.variant != &value) {
            entry->slot.variant->clear();
            *entry->slot.variant = value;
        }
        return;
    }
    }
}

void GKRow::setEntryTS(const GKColumn* column, const GKTimeSerie& series)
{
    column = getRealColumn(column);
    if (!column || slotForm(column) != eSeriesSlot)
        return;
    GKRowEntry* entry = getRowEntryCreateIfNeeded(column);
    GKTSDescription* description = const_cast<GKTSDescription*>(series.getDescription());
    if (entry->slot.series)
        entry->slot.series->setDescription(description);
    else
        entry->slot.series = new GKTimeSerie(description, 0);
    if (entry->slot.series != &series)
        *entry->slot.series = series;
}

void GKRow::setEntryTS(const GKColumn* column, int index, double value, double deviation,
                       GKTSDescription* description, int segments)
{
    column = getRealColumn(column);
    if (!column || slotForm(column) != eSeriesSlot)
        return;
    GKRowEntry* entry = getRowEntryCreateIfNeeded(column);
    if (!entry->slot.series)
        entry->slot.series = new GKTimeSerie(description, segments);
    else if (description)
        entry->slot.series->setDescription(description);
    if (index < 0)
        entry->slot.series->appendValue(value, deviation, -1.0);
    else
        entry->slot.series->setValue(unsigned(index), value, deviation, -1.0);
}

void GKRow::setAggregatedEntryTS(const GKColumn* column, double value, double deviation,
                                 GKTSDescription* description)
{
    column = getRealColumn(column);
    if (!column || slotForm(column) != eSeriesSlot)
        return;
    GKRowEntry* entry = getRowEntryCreateIfNeeded(column);
    if (!entry->slot.series)
        entry->slot.series = new GKTimeSerie(description, 0);
    else if (description)
        entry->slot.series->setDescription(description);
    entry->slot.series->setAggregatedValue(value, deviation);
}

void GKRow::clearEntryTS(const GKColumn* column, GKTSDescription* description)
{
    column = getRealColumn(column);
    if (!column || slotForm(column) != eSeriesSlot)
        return;
    GKRowEntry* entry = getRowEntryCreateIfNeeded(column);
    if (entry->slot.series) {
        entry->slot.series->setDescription(description);
        entry->slot.series->clear();
    } else {
        entry->slot.series = new GKTimeSerie(description, 0);
    }
}

void GKRow::clearEntry(const GKColumn* column)
{
    column = getRealColumn(column);
    if (!column)
        return;
    for (GKRowEntry& entry : entries) {
        if (entry.column != column || !entry.slot.variant)
            continue;
        switch (slotForm(column)) {
        case eSeriesSlot:
            entry.slot.series->clear();
            break;
        case eSegmentedSlot:
            entry.slot.segmented->clear();
            break;
        case eDoubleSlot:
            *entry.slot.doubleValue = 0.0;
            break;
        case eIntegerSlot:
            break;
        case eVariantSlot:
            entry.slot.variant->clear();
            break;
        }
    }
}

void GKRow::removeEntry(const GKColumn* column)
{
    column = getRealColumn(column);
    for (int i = 0; i < entries.size(); ++i) {
        if (entries[i].column == column) {
            freeSlot(entries[i]);
            entries.remove(i);
            return;
        }
    }
}
