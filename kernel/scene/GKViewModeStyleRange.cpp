#include "kernel/scene/GKViewModeStyleRange.h"

GKViewModeStyleRange::GKViewModeStyleRange()
    : lowerBound(1.0f), upperBound(1.0f), color(Qt::black), spotColumn(nullptr), style(nullptr)
{
}

GKViewModeStyleRange::GKViewModeStyleRange(const GKViewModeStyleRange& other) = default;
GKViewModeStyleRange& GKViewModeStyleRange::operator=(const GKViewModeStyleRange& other) = default;
GKViewModeStyleRange::~GKViewModeStyleRange() = default;

void GKViewModeStyleRange::setBounds(float lower, float upper)
{
    lowerBound = lower;
    upperBound = upper;
}
