#pragma once
// One node of a priority tree: an entity from which vehicles reach a conflict zone of a
// priority movement, with its distances to the zone and the turnings that lead there.

#include "microkernel/yxkernel_export.h"

#include <vector>

class YXKCnxa;
struct enti;

class YXKERNEL_EXPORT EntitatPrio
{
public:
    EntitatPrio(enti* entity, double toBegin, double toEnd, int depth, std::vector<const YXKCnxa*> path);
    ~EntitatPrio();
    EntitatPrio(const EntitatPrio&) = delete;
    EntitatPrio& operator=(const EntitatPrio&) = delete;

    enti* entity;
    /// From the end of the entity to the begin and the end of the zone (negative at the root).
    double distanceToZoneBegin;
    double distanceToZoneEnd;
    /// Turnings between the entity and the conflict.
    int depth;
    /// Index 0 the priority movement's turning, index k the turning entering the entity of depth k.
    std::vector<const YXKCnxa*> turningPath;
    std::vector<EntitatPrio*> children;
};
