#include "kernel/network/GKSegmentedAttribute.h"

#include "kernel/storage/GKDataStream.h"

#include <algorithm>

GKSegmentedAttribute::GKSegmentedAttribute(int capacity)
{
    if (capacity > 0)
        values.reserve(capacity);
}

GKSegmentedAttribute::~GKSegmentedAttribute() = default;

void GKSegmentedAttribute::setValue(unsigned int index, double value)
{
    while (unsigned(values.size()) <= index)
        values.append(-1.0);
    values[int(index)] = value;
}

void GKSegmentedAttribute::appendValue(double value)
{
    values.append(value);
}

void GKSegmentedAttribute::clear()
{
    values.clear();
}

double GKSegmentedAttribute::getValue(unsigned int index, bool* ok) const
{
    if (values.isEmpty() || int(index) < 0 || int(index) >= values.size()) {
        if (ok)
            *ok = false;
        return -1.0;
    }
    if (ok)
        *ok = true;
    return values[int(index)];
}

double GKSegmentedAttribute::getSum() const
{
    double sum = 0.0;
    for (double value : values)
        sum += value;
    return sum;
}

double GKSegmentedAttribute::getMean() const
{
    return values.isEmpty() ? 0.0 : getSum() / values.size();
}

double GKSegmentedAttribute::getMax() const
{
    return values.isEmpty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

double GKSegmentedAttribute::getMin() const
{
    return values.isEmpty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

void GKSegmentedAttribute::store(GKDataStream& stream) const
{
    stream << qint32(values.size());
    for (double value : values)
        stream << value;
}

void GKSegmentedAttribute::restore(GKDataStream& stream)
{
    qint32 count = 0;
    stream >> count;
    if (count <= 0 || !stream.checkCount(count, 8))
        return;
    values.reserve(values.size() + count);
    for (qint32 i = 0; i < count; ++i) {
        double value = 0.0;
        stream >> value;
        values.append(value);
    }
}

const double GKSegmentedPosition::anyFrom = -1.0;
const double GKSegmentedPosition::anyLength = -1.0;

int GKSegmentedAttributeValue::compare(const GKSegmentedAttributeValue& other) const
{
    if (other.length == GKSegmentedPosition::anyLength && other.from <= from && from + length <= other.from)
        return 0;
    if (other.from == from && other.length == length)
        return 0;
    if (other.from < from)
        return 1;
    if (other.from > from)
        return -1;
    return 0;
}
