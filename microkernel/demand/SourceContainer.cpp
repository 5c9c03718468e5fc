#include "microkernel/demand/SourceContainer.h"

#include "microkernel/demand/centroide.h"

#include <cmath>

namespace {

void moveAll(std::map<double, std::list<source*>>& map, std::list<source*>& out)
{
    for (auto& entry : map)
        out.splice(out.end(), entry.second);
    map.clear();
}

} // namespace

void SourceContainer::AddSource(source* item)
{
    if (item->pendingASAP > 0)
        pending[item->lastASAPTime].push_back(item);
    else
        timed[item->nextTime].push_back(item);
}

void SourceContainer::AddSource(const std::list<source*>& items)
{
    for (source* item : items)
        AddSource(item);
}

void SourceContainer::RemoveValidSource2Generate(std::list<source*>& out, double now, double step)
{
    out.clear();
    moveAll(pending, out);
    for (auto it = timed.begin(); it != timed.end() && std::fabs(it->first - now) < step;) {
        out.splice(out.end(), it->second);
        it = timed.erase(it);
    }
}

void SourceContainer::RemoveAllSources(std::list<source*>& out)
{
    out.clear();
    moveAll(pending, out);
    moveAll(timed, out);
}

source* SourceContainer::RemoveFirstSource()
{
    for (auto* map : { &pending, &timed }) {
        if (map->empty())
            continue;
        auto first = map->begin();
        source* item = first->second.front();
        first->second.pop_front();
        if (first->second.empty())
            map->erase(first);
        return item;
    }
    return nullptr;
}

void SourceContainer::Reset()
{
    pending.clear();
    timed.clear();
}
