#pragma once
// Statistics store holding, per cell, one value, deviation and count per key (several sub-rows per object).

#include "kernel/statistics/GKSQLStatisticalCalculatorValues.h"

#include <QVector>

class VRXKERNEL_EXPORT GKSQLStatisticalCalculatorValuesComplex : public GKSQLStatisticalCalculatorValues
{
public:
    explicit GKSQLStatisticalCalculatorValuesComplex(GKSQLStatisticalCalculator* calculator);
    ~GKSQLStatisticalCalculatorValuesComplex() override;

    void initForType(unsigned int typeIndex) override;
    void resetInterval() override;
    void clearStore() override;
    void copyStoreFrom(const GKSQLStatisticalCalculatorValues* other) override;
    unsigned int keyCount(unsigned int position) const override;

    /// k = -1 appends a key; an existing key is replaced; any other key is ignored.
    void setCellValue(unsigned int p, unsigned int a, unsigned int s, double x, int k) override;
    /// Adds to key 0, creating it in an empty cell.
    void addCellValue(unsigned int p, unsigned int a, unsigned int s, double x) override;
    /// Slot 0 without the key answers slot 1's entry when more than one slot is stored.
    double getCellValue(unsigned int p, unsigned int a, unsigned int s, int k) const override;
    void setCellDeviation(unsigned int p, unsigned int a, unsigned int s, double x, int k) override;
    void addCellDeviation(unsigned int p, unsigned int a, unsigned int s, double x) override;
    double getCellDeviation(unsigned int p, unsigned int a, unsigned int s, int k) const override;
    void setCellCount(unsigned int p, unsigned int a, unsigned int s, double x, int k) override;
    void addCellCount(unsigned int p, unsigned int a, unsigned int s, double x) override;
    double getCellCount(unsigned int p, unsigned int a, unsigned int s, int k) const override;
    bool isStoreEmpty() const override;

private:
    typedef QVector<QVector<double>> Cells;

    /// Sets or appends; returns the list length afterwards, or -1 when nothing was written.
    int setCell(Cells& cells, unsigned int p, unsigned int a, unsigned int s, double x, int k);
    /// Returns the list length afterwards, or -1 when nothing was written.
    int addCell(Cells& cells, unsigned int p, unsigned int a, unsigned int s, double x);
    double getCell(
        const Cells& cells, unsigned int p, unsigned int a, unsigned int s, int k, double missing) const;
    void raiseKeyCount(unsigned int p, int length);

    Cells values;
    Cells deviations;
    Cells counts;
    QVector<int> keyCounts;
};
