#pragma once
// Statistics store holding one value, deviation and count per cell.

#include "kernel/statistics/GKSQLStatisticalCalculatorValues.h"

#include <QVector>

class VRXKERNEL_EXPORT GKSQLStatisticalCalculatorValuesSimple : public GKSQLStatisticalCalculatorValues
{
public:
    explicit GKSQLStatisticalCalculatorValuesSimple(GKSQLStatisticalCalculator* calculator);
    ~GKSQLStatisticalCalculatorValuesSimple() override;

    void initForType(unsigned int typeIndex) override;
    void resetInterval() override;
    void clearStore() override;
    void copyStoreFrom(const GKSQLStatisticalCalculatorValues* other) override;
    /// Always 1: every position has its one cell.
    unsigned int keyCount(unsigned int position) const override;

    void setCellValue(unsigned int p, unsigned int a, unsigned int s, double x, int k) override;
    void addCellValue(unsigned int p, unsigned int a, unsigned int s, double x) override;
    double getCellValue(unsigned int p, unsigned int a, unsigned int s, int k) const override;
    void setCellDeviation(unsigned int p, unsigned int a, unsigned int s, double x, int k) override;
    void addCellDeviation(unsigned int p, unsigned int a, unsigned int s, double x) override;
    double getCellDeviation(unsigned int p, unsigned int a, unsigned int s, int k) const override;
    void setCellCount(unsigned int p, unsigned int a, unsigned int s, double x, int k) override;
    void addCellCount(unsigned int p, unsigned int a, unsigned int s, double x) override;
    double getCellCount(unsigned int p, unsigned int a, unsigned int s, int k) const override;
    bool isStoreEmpty() const override { return false; }

private:
    void setCell(QVector<double>& cells, unsigned int p, unsigned int a, unsigned int s, double x);
    void addCell(QVector<double>& cells, unsigned int p, unsigned int a, unsigned int s, double x);
    double getCell(
        const QVector<double>& cells, unsigned int p, unsigned int a, unsigned int s, double outside) const;

    QVector<double> values;
    QVector<double> deviations;
    QVector<double> counts;
    QVector<int> keyCounts;
};
