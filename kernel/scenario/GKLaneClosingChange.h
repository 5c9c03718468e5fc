#pragma once
// Closes a lane range of a section.

#include "kernel/scenario/GKSectionChange.h"
#include "kernel/vrxkernel_export.h"

class GKTurning;

class VRXKERNEL_EXPORT GKLaneClosingChange : public GKSectionChange
{
public:
    GKLaneClosingChange();
    ~GKLaneClosingChange() override;

    /// Sets "Consider in 2-Lanes Car Following model".
    void init() override;
    /// Keeps the lane range within the section's lanes; offset and length stay.
    void adjust() override;
    /// Whether the closure takes lanes the turning leaves or enters the section by.
    bool afected(const GKTurning* turning) const;

    static GKColumn* considerIn2LanesCFModelAtt;
};

extern "C" VRXKERNEL_EXPORT void GKLaneClosingChangeInitType(GKModel* model, GKType* type);
extern "C" VRXKERNEL_EXPORT GKObject* GKLaneClosingChangeFactory(GKModel* model, GKType* type);
