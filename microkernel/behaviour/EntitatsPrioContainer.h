#pragma once
// The priority trees of the model, one per (yielding entity, priority entity), built on first
// request and kept until `Reset`. Requests may come from several simulation threads.

#include "microkernel/yxkernel_export.h"

#include <map>
#include <mutex>
#include <utility>

class EntitatPrio;
struct enti;

class YXKERNEL_EXPORT EntitatsPrioContainer
{
public:
    EntitatsPrioContainer() = default;
    EntitatsPrioContainer(const EntitatsPrioContainer&) = delete;
    EntitatsPrioContainer& operator=(const EntitatsPrioContainer&) = delete;
    ~EntitatsPrioContainer();

    void Reset();
    /// Whether a tree (possibly none) is kept for the pair; `root` gets it.
    bool Find(const enti* yielding, const enti* prioritary, EntitatPrio** root);
    /// Keeps the root (possibly null) for the pair; a tree kept meanwhile by another thread wins
    /// and the given one is deleted. The kept root.
    EntitatPrio* Store(const enti* yielding, const enti* prioritary, EntitatPrio* root);
    bool IsEmpty() const { return roots.empty(); }

private:
    std::mutex mutex;
    std::map<std::pair<const enti*, const enti*>, EntitatPrio*> roots;
};
