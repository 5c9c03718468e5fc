#include "kernel/statistics/GKSQLStatisticalCalculatorValuesComplex.h"

#include <algorithm>

GKSQLStatisticalCalculatorValuesComplex::GKSQLStatisticalCalculatorValuesComplex(
    GKSQLStatisticalCalculator* owner)
    : GKSQLStatisticalCalculatorValues(owner)
{
}

GKSQLStatisticalCalculatorValuesComplex::~GKSQLStatisticalCalculatorValuesComplex() = default;

void GKSQLStatisticalCalculatorValuesComplex::initForType(unsigned int typeIndex)
{
    GKSQLStatisticalCalculatorValues::initForType(typeIndex);
    values = Cells(cellCount());
    deviations = Cells(cellCount());
    counts = Cells(cellCount());
    keyCounts.fill(0, int(objectCount));
}

void GKSQLStatisticalCalculatorValuesComplex::resetInterval()
{
    for (Cells* cells : { &values, &deviations, &counts }) {
        for (QVector<double>& list : *cells)
            list.clear();
    }
    keyCounts.fill(0);
}

void GKSQLStatisticalCalculatorValuesComplex::clearStore()
{
    GKSQLStatisticalCalculatorValues::clearStore();
    values.clear();
    deviations.clear();
    counts.clear();
    keyCounts.clear();
}

void GKSQLStatisticalCalculatorValuesComplex::copyStoreFrom(const GKSQLStatisticalCalculatorValues* other)
{
    const auto* same = dynamic_cast<const GKSQLStatisticalCalculatorValuesComplex*>(other);
    if (!same || same == this)
        return;
    GKSQLStatisticalCalculatorValues::operator=(*same);
    values = same->values;
    deviations = same->deviations;
    counts = same->counts;
    keyCounts = same->keyCounts;
}

unsigned int GKSQLStatisticalCalculatorValuesComplex::keyCount(unsigned int position) const
{
    if (position >= unsigned(keyCounts.size()))
        return 0;
    return unsigned(keyCounts.at(int(position)));
}

bool GKSQLStatisticalCalculatorValuesComplex::isStoreEmpty() const
{
    return keyCounts.isEmpty();
}

int GKSQLStatisticalCalculatorValuesComplex::setCell(
    Cells& cells, unsigned int p, unsigned int a, unsigned int s, double x, int k)
{
    if (!canWrite(p, a, s))
        return -1;
    QVector<double>& list = cells[cellIndex(p, a, s)];
    if (k == -1)
        list.append(x);
    else if (k >= 0 && k < list.size())
        list[k] = x;
    return list.size();
}

int GKSQLStatisticalCalculatorValuesComplex::addCell(
    Cells& cells, unsigned int p, unsigned int a, unsigned int s, double x)
{
    if (!canWrite(p, a, s))
        return -1;
    QVector<double>& list = cells[cellIndex(p, a, s)];
    if (list.isEmpty())
        list.append(x);
    else
        list[0] += x;
    return list.size();
}

double GKSQLStatisticalCalculatorValuesComplex::getCell(
    const Cells& cells, unsigned int p, unsigned int a, unsigned int s, int k, double missing) const
{
    if (!canRead(p, a, s))
        return missing;
    const QVector<double>& list = cells.at(cellIndex(p, a, s));
    if (k >= 0 && k < list.size())
        return list.at(k);
    // The total slot answers for a key it lacks with the first sub-object's entry.
    if (storedSlot(s) == 0 && storedSlotCount > 1) {
        const QVector<double>& first = cells.at(cellIndex(p, a, 1));
        if (k >= 0 && k < first.size())
            return first.at(k);
    }
    return missing;
}

void GKSQLStatisticalCalculatorValuesComplex::raiseKeyCount(unsigned int p, int length)
{
    if (length >= 0 && p < unsigned(keyCounts.size()))
        keyCounts[int(p)] = std::max(keyCounts.at(int(p)), length);
}

void GKSQLStatisticalCalculatorValuesComplex::setCellValue(
    unsigned int p, unsigned int a, unsigned int s, double x, int k)
{
    raiseKeyCount(p, setCell(values, p, a, s, x, k));
}

void GKSQLStatisticalCalculatorValuesComplex::addCellValue(
    unsigned int p, unsigned int a, unsigned int s, double x)
{
    raiseKeyCount(p, addCell(values, p, a, s, x));
}

double GKSQLStatisticalCalculatorValuesComplex::getCellValue(
    unsigned int p, unsigned int a, unsigned int s, int k) const
{
    return getCell(values, p, a, s, k, -1.0);
}

void GKSQLStatisticalCalculatorValuesComplex::setCellDeviation(
    unsigned int p, unsigned int a, unsigned int s, double x, int k)
{
    setCell(deviations, p, a, s, x, k);
}

void GKSQLStatisticalCalculatorValuesComplex::addCellDeviation(
    unsigned int p, unsigned int a, unsigned int s, double x)
{
    addCell(deviations, p, a, s, x);
}

double GKSQLStatisticalCalculatorValuesComplex::getCellDeviation(
    unsigned int p, unsigned int a, unsigned int s, int k) const
{
    return getCell(deviations, p, a, s, k, 0.0);
}

void GKSQLStatisticalCalculatorValuesComplex::setCellCount(
    unsigned int p, unsigned int a, unsigned int s, double x, int k)
{
    setCell(counts, p, a, s, x, k);
}

void GKSQLStatisticalCalculatorValuesComplex::addCellCount(
    unsigned int p, unsigned int a, unsigned int s, double x)
{
    addCell(counts, p, a, s, x);
}

double GKSQLStatisticalCalculatorValuesComplex::getCellCount(
    unsigned int p, unsigned int a, unsigned int s, int k) const
{
    return getCell(counts, p, a, s, k, 0.0);
}
