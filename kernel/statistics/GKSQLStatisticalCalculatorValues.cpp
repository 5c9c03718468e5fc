#include "kernel/statistics/GKSQLStatisticalCalculatorValues.h"

#include "kernel/statistics/GKSQLStatisticalCalculator.h"

#include <QDebug>

#include <climits>

GKSQLStatisticalCalculatorValues::GKSQLStatisticalCalculatorValues(GKSQLStatisticalCalculator* owner)
    : group(0)
    , calculator(owner)
    , objectCount(0)
    , attributeCount(0)
    , slotCount(0)
    , storedSlotCount(0)
    , compact(false)
{
}

GKSQLStatisticalCalculatorValues::~GKSQLStatisticalCalculatorValues()
{
    objectCount = attributeCount = slotCount = storedSlotCount = 0;
}

void GKSQLStatisticalCalculatorValues::initForType(unsigned int typeIndex)
{
    if (!calculator || typeIndex >= unsigned(calculator->types.size()))
        return;
    const GKSQLStatisticalCalculator::GKSQLStatisticalType& type = calculator->types.at(int(typeIndex));
    group = type.group;
    objectCount = type.objectCount;
    attributeCount = unsigned(type.attributes.size());
    slotCount = type.slotCount;
    // Sizes whose cells an int cannot count leave the store empty: every write is out of bounds.
    if (qint64(objectCount) * qMax(1u, attributeCount) * qMax(1u, slotCount) > qint64(INT_MAX)) {
        qDebug("GKSQLStatisticalCalculatorValues::initForType : type %u too large", typeIndex);
        objectCount = attributeCount = slotCount = 0;
    }
    if (slotCount == 2 && calculator->getCompactSingleDisgregatedValues()) {
        storedSlotCount = 1;
        compact = true;
    } else {
        storedSlotCount = slotCount;
        compact = false;
    }
}

void GKSQLStatisticalCalculatorValues::clearStore()
{
    objectCount = attributeCount = slotCount = storedSlotCount = 0;
}

bool GKSQLStatisticalCalculatorValues::canWrite(unsigned int p, unsigned int a, unsigned int s) const
{
    if (compact && s != 0)
        return false;
    return p < objectCount && a < attributeCount && s < slotCount;
}

bool GKSQLStatisticalCalculatorValues::canRead(unsigned int p, unsigned int a, unsigned int s) const
{
    return p < objectCount && a < attributeCount && s < slotCount;
}

int GKSQLStatisticalCalculatorValues::cellIndex(unsigned int p, unsigned int a, unsigned int s) const
{
    return int((qint64(p) * attributeCount + a) * storedSlotCount + storedSlot(s));
}

int GKSQLStatisticalCalculatorValues::cellCount() const
{
    return int(qint64(objectCount) * attributeCount * storedSlotCount);
}
