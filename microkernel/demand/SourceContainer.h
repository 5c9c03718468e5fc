#pragma once
// The vehicle sources of an O/D run ordered by when they are next due: those with vehicles
// waiting to enter as soon as possible first, by the time of their last such entry, then the
// others by their next arrival time. Equal times keep the order of addition. The container does
// not own the sources.

#include "microkernel/yxkernel_export.h"

#include <list>
#include <map>

struct source;

class YXKERNEL_EXPORT SourceContainer
{
public:
    SourceContainer() = default;
    SourceContainer(const SourceContainer&) = delete;
    SourceContainer& operator=(const SourceContainer&) = delete;
    ~SourceContainer() { Reset(); }

    void AddSource(source* item);
    void AddSource(const std::list<source*>& items);
    /// Every source with pending vehicles, then the timed ones while |time − now| < step.
    void RemoveValidSource2Generate(std::list<source*>& out, double now, double step);
    void RemoveAllSources(std::list<source*>& out);
    /// The first source of the pending map, else of the timed map; null when both are empty.
    source* RemoveFirstSource();
    void Reset();
    bool IsEmpty() const { return pending.empty() && timed.empty(); }

private:
    std::map<double, std::list<source*>> pending;
    std::map<double, std::list<source*>> timed;
};
