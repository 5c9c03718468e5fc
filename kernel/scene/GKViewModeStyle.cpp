#include "kernel/scene/GKViewModeStyle.h"

#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/scene/GKViewModeStyleRange.h"

VRX_DECLARE_TYPE(GKViewModeStyle)

GKViewModeStyle::GKViewModeStyle()
    : typeOwner(nullptr), column(nullptr), defaultRange(nullptr), styleType(eColor), variableType(eContinuous),
      hidden(false)
{
}

GKViewModeStyle::~GKViewModeStyle()
{
    // The default range may be one of the list or a range of its own.
    if (defaultRange && !ranges.contains(defaultRange))
        delete defaultRange;
    qDeleteAll(ranges);
}

void GKViewModeStyle::setColumn(GKType* owner, GKColumn* value)
{
    typeOwner = owner;
    column = value;
}

bool GKViewModeStyle::usesColumn(const GKColumn* value) const
{
    if (!value)
        return false;
    if (column == value)
        return true;
    if (styleType != eSpot)
        return false;
    for (const GKViewModeStyleRange* range : ranges) {
        if (range->getSpotColumn() == value)
            return true;
    }
    return false;
}

GKViewModeStyleRange* GKViewModeStyle::getRange(float a, float b) const
{
    for (GKViewModeStyleRange* range : ranges) {
        if (range->getLowerBound() != a)
            continue;
        if (variableType == eDiscrete || range->getUpperBound() == b)
            return range;
    }
    return nullptr;
}

GKViewModeStyleRange* GKViewModeStyle::newRange(float from, float to, bool isDefault)
{
    auto* range = new GKViewModeStyleRange();
    range->setBounds(from, to);
    range->setViewModeStyle(this);
    if (isDefault) {
        if (defaultRange && !ranges.contains(defaultRange))
            delete defaultRange;
        defaultRange = range;
    } else {
        ranges.append(range);
    }
    return range;
}

GKViewModeStyleRange* GKViewModeStyle::addRange(float from, float to, bool isDefault)
{
    variableType = eContinuous;
    return newRange(from, to, isDefault);
}

GKViewModeStyleRange* GKViewModeStyle::addRange(float value, bool isDefault)
{
    GKViewModeStyleRange* range = newRange(value, value, isDefault);
    variableType = eDiscrete;
    return range;
}

void GKViewModeStyle::removeAllRanges()
{
    if (ranges.contains(defaultRange))
        defaultRange = nullptr;
    qDeleteAll(ranges);
    ranges.clear();
}

GKObject* GKViewModeStyleFactory(GKModel*, GKType*)
{
    return new GKViewModeStyle();
}
