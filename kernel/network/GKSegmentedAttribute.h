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

    /// The count, then each value as a double.
    void store(GKDataStream& stream) const;
    /// Appends the values read to those already held; a count larger than the data reads nothing.
    void restore(GKDataStream& stream);

protected:
    QVector<double> values;
};

/// A stretch: its start and its length; −1 stands for any start or any length.
class VRXKERNEL_EXPORT GKSegmentedPosition
{
public:
    static const double anyFrom;
    static const double anyLength;

    GKSegmentedPosition()
        : from(anyFrom)
        , length(anyLength)
    {
    }
    GKSegmentedPosition(double aFrom, double aLength)
        : from(aFrom)
        , length(aLength)
    {
    }

    double from;
    double length;
};

/// A value attached to a stretch; values are ordered by their start.
class VRXKERNEL_EXPORT GKSegmentedAttributeValue
{
public:
    GKSegmentedAttributeValue()
        : value(0.0f)
        , from(GKSegmentedPosition::anyFrom)
        , length(GKSegmentedPosition::anyLength)
    {
    }

    float getValue() const { return value; }
    void setValue(float v) { value = v; }
    double getFrom() const { return from; }
    double getLength() const { return length; }
    void setPosition(const GKSegmentedPosition& position)
    {
        from = position.from;
        length = position.length;
    }

    bool operator==(const GKSegmentedAttributeValue& other) const { return compare(other) == 0; }
    bool operator!=(const GKSegmentedAttributeValue& other) const { return compare(other) != 0; }
    bool operator<(const GKSegmentedAttributeValue& other) const { return compare(other) < 0; }

protected:
    /// 0 when the other, of any length, starts within this stretch or both cover the same stretch; otherwise
    /// the order of the starts.
    int compare(const GKSegmentedAttributeValue& other) const;

private:
    float value;
    double from;
    double length;
};
