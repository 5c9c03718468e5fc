#include "kernel/network/GKSegmentedAttribute.h"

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
