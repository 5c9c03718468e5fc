#include "kernel/scenario/GKScenarioInputData.h"

namespace {

void choose(QSet<const GKObject*>& set, const GKObject* object, bool chosen)
{
    if (chosen)
        set.insert(object);
    else
        set.remove(object);
}

} // namespace

void GKScenarioInputData::setSectionInStatistics(const GKObject* section, bool chosen)
{
    choose(chosenSections, section, chosen);
}

void GKScenarioInputData::setPTLineInStatistics(const GKObject* line, bool chosen)
{
    choose(chosenLines, line, chosen);
}

void GKScenarioInputData::setUsesStatStream(const GKObject* stream, bool chosen)
{
    choose(chosenStreams, stream, chosen);
}
