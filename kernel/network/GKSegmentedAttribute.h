#pragma once
// A growable vector of double values indexed from 0, with simple statistics.

#include "kernel/vrxkernel_export.h"

#include <QVector>

class GKDataStream;

class VRXKERNEL_EXPORT GKSegmentedAttribute
{
public:
    explicit GKSegmentedAttribute(int capacity = 0);
    virtual ~GKSegmentedAttribute();
    /// Grows with -1 values up to the index.
    virtual void setValue(unsigned int index, double value);
    virtual void appendValue(double value);
    virtual void clear();
    /// -1 with ok false outside the values.
    virtual double getValue(unsigned int index, bool* ok = nullptr) const;

    int size() const { return values.size(); }
    const QVector<double>& getValues() const { return values; }
    double getSum() const;
    double getMean() const;
    double getMax() const;
    double getMin() const;

protected:
    QVector<double> values;
};
