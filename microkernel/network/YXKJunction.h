#pragma once
// A junction of the kernel network: its entrance and exit sections and how their lanes meet,
// through junction entities (one per lane-to-lane movement) or directly.

#include "microkernel/yxkernel_export.h"

#include <cstdint>
#include <vector>

class QKANode;
class YXKModel;
class YXKSection;

struct YXKERNEL_EXPORT nodo
{
    enum Kind : std::uint8_t { eWithEntities = 0, eDirect = 1 };

    int id = 0;
    std::uint8_t kind = eWithEntities;
    bool yellowBox = false;
    /// Sections leaving the junction (first part of each group) and entering it (last part).
    std::vector<YXKSection*> outgoing;
    std::vector<YXKSection*> incoming;
    /// Junction entities made so far; they are numbered 1, 2, … in this order.
    int entityCount = 0;
};

/// The entrance sections from the record; an unknown id (1002) or an exit (1003) is thrown.
YXKERNEL_EXPORT void SetNodeEntranceSections(YXKModel& model, nodo& junction, const QKANode& input);
/// The exit sections from the record; an unknown id is thrown as 1002.
YXKERNEL_EXPORT void SetNodeExitSections(YXKModel& model, nodo& junction, const QKANode& input);
/// Junction entities (kind 0) or direct lane links (kind 1) for the record's movements; 0 or the
/// code of a failure.
YXKERNEL_EXPORT int BuildNodeEntities(YXKModel& model, nodo& junction, const QKANode& input);
