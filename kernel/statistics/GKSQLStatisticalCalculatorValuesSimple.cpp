#include "kernel/statistics/GKSQLStatisticalCalculatorValuesSimple.h"

GKSQLStatisticalCalculatorValuesSimple::GKSQLStatisticalCalculatorValuesSimple(
    GKSQLStatisticalCalculator* owner)
    : GKSQLStatisticalCalculatorValues(owner)
{
}

GKSQLStatisticalCalculatorValuesSimple::~GKSQLStatisticalCalculatorValuesSimple() = default;

void GKSQLStatisticalCalculatorValuesSimple::initForType(unsigned int typeIndex)
{
    GKSQLStatisticalCalculatorValues::initForType(typeIndex);
    values.fill(0.0, cellCount());
    deviations.fill(0.0, cellCount());
    counts.fill(0.0, cellCount());
    keyCounts.fill(0, int(objectCount));
}

void GKSQLStatisticalCalculatorValuesSimple::resetInterval()
{
    values.fill(0.0);
    deviations.fill(0.0);
    counts.fill(0.0);
    keyCounts.fill(0);
}

void GKSQLStatisticalCalculatorValuesSimple::clearStore()
{
    GKSQLStatisticalCalculatorValues::clearStore();
    values.clear();
    deviations.clear();
    counts.clear();
    keyCounts.clear();
}

void GKSQLStatisticalCalculatorValuesSimple::copyStoreFrom(const GKSQLStatisticalCalculatorValues* other)
{
    const auto* same = dynamic_cast<const GKSQLStatisticalCalculatorValuesSimple*>(other);
    if (!same || same == this)
        return;
    // The sizes come along so that the bounds keep matching the arrays.
    GKSQLStatisticalCalculatorValues::operator=(*same);
    values = same->values;
    deviations = same->deviations;
    counts = same->counts;
    keyCounts = same->keyCounts;
}

unsigned int GKSQLStatisticalCalculatorValuesSimple::keyCount(unsigned int) const
{
    return 1;
}

void GKSQLStatisticalCalculatorValuesSimple::setCell(
    QVector<double>& cells, unsigned int p, unsigned int a, unsigned int s, double x)
{
    if (canWrite(p, a, s))
        cells[cellIndex(p, a, s)] = x;
}

void GKSQLStatisticalCalculatorValuesSimple::addCell(
    QVector<double>& cells, unsigned int p, unsigned int a, unsigned int s, double x)
{
    if (canWrite(p, a, s))
        cells[cellIndex(p, a, s)] += x;
}

double GKSQLStatisticalCalculatorValuesSimple::getCell(
    const QVector<double>& cells, unsigned int p, unsigned int a, unsigned int s, double outside) const
{
    if (!canRead(p, a, s))
        return outside;
    return cells.at(cellIndex(p, a, s));
}

void GKSQLStatisticalCalculatorValuesSimple::setCellValue(
    unsigned int p, unsigned int a, unsigned int s, double x, int)
{
    setCell(values, p, a, s, x);
}

void GKSQLStatisticalCalculatorValuesSimple::addCellValue(
    unsigned int p, unsigned int a, unsigned int s, double x)
{
    addCell(values, p, a, s, x);
}

double GKSQLStatisticalCalculatorValuesSimple::getCellValue(
    unsigned int p, unsigned int a, unsigned int s, int) const
{
    return getCell(values, p, a, s, -1.0);
}

void GKSQLStatisticalCalculatorValuesSimple::setCellDeviation(
    unsigned int p, unsigned int a, unsigned int s, double x, int)
{
    setCell(deviations, p, a, s, x);
}

void GKSQLStatisticalCalculatorValuesSimple::addCellDeviation(
    unsigned int p, unsigned int a, unsigned int s, double x)
{
    addCell(deviations, p, a, s, x);
}

double GKSQLStatisticalCalculatorValuesSimple::getCellDeviation(
    unsigned int p, unsigned int a, unsigned int s, int) const
{
    return getCell(deviations, p, a, s, 0.0);
}

void GKSQLStatisticalCalculatorValuesSimple::setCellCount(
    unsigned int p, unsigned int a, unsigned int s, double x, int)
{
    setCell(counts, p, a, s, x);
}

void GKSQLStatisticalCalculatorValuesSimple::addCellCount(
    unsigned int p, unsigned int a, unsigned int s, double x)
{
    addCell(counts, p, a, s, x);
}

double GKSQLStatisticalCalculatorValuesSimple::getCellCount(
    unsigned int p, unsigned int a, unsigned int s, int) const
{
    return getCell(counts, p, a, s, 0.0);
}
