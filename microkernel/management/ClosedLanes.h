#pragma once
// Lanes closed by traffic management: (section id, lane) pairs.

#include "microkernel/yxkernel_export.h"

#include <set>
#include <utility>

class YXKERNEL_EXPORT ClosedLanes
{
public:
    void Reset() { closed.clear(); }
    void Close(int section, int lane) { closed.insert({ section, lane }); }
    void Open(int section, int lane) { closed.erase({ section, lane }); }
    bool IsClosed(int section, int lane) const { return closed.count({ section, lane }) != 0; }

private:
    std::set<std::pair<int, int>> closed;
};
