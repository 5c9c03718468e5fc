#include "microkernel/network/YXKCnxa.h"

#include "microkernel/network/enti.h"
#include "simlibs/dynassign/costs/DTATurningCost.h"

#include <algorithm>

YXKCnxa::YXKCnxa() = default;

YXKCnxa::~YXKCnxa()
{
    ReleaseEntityList(&shadowEntities);
    ReleaseEntityList(&entities);
}

bool YXKCnxa::isPriority(const YXKCnxa* other) const
{
    return std::find(yieldTo.begin(), yieldTo.end(), other) == yieldTo.end();
}

double YXKCnxa::getStopLinePrevioustoPosition(const enti* entity, double position) const
{
    const std::vector<StopLine>* lines = getStopLines(entity);
    if (!lines)
        return 0.0;
    for (auto line = lines->rbegin(); line != lines->rend(); ++line)
        if ((*line)[0] <= position)
            return (*line)[0];
    return 0.0;
}

void YXKCnxa::setStopLines(enti* entity, std::vector<StopLine> lines)
{
    std::stable_sort(
        lines.begin(), lines.end(), [](const StopLine& a, const StopLine& b) { return a[0] < b[0]; });
    stopLineCount = static_cast<int>(lines.size());
    stopLines[entity] = std::move(lines);
}

const std::vector<YXKCnxa::StopLine>* YXKCnxa::getStopLines(const enti* entity) const
{
    auto found = stopLines.find(entity);
    return found != stopLines.end() && !found->second.empty() ? &found->second : nullptr;
}
