#pragma once
// Priority relations between junction entities: for an entity, the entities it gives way to.

#include "microkernel/yxkernel_export.h"

#include <map>
#include <vector>

struct enti;

class YXKERNEL_EXPORT EntitatsPrioContainer
{
public:
    void Reset() { priorities.clear(); }
    void Add(enti* yielding, enti* prioritary) { priorities[yielding].push_back(prioritary); }
    const std::vector<enti*>* Get(enti* yielding) const
    {
        auto found = priorities.find(yielding);
        return found != priorities.end() ? &found->second : nullptr;
    }
    bool IsEmpty() const { return priorities.empty(); }

private:
    std::map<enti*, std::vector<enti*>> priorities;
};
