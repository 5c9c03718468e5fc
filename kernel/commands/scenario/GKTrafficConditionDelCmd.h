#pragma once
// Undoable deletion of a traffic condition: the scenarios that apply it lose it and get it back on undo.

#include "kernel/commands/scenario/GKStrategyDelCmd.h"
#include "kernel/vrxkernel_export.h"

class VRXKERNEL_EXPORT GKTrafficConditionDelCmd : public GKScenarioEntryDelCmd
{
public:
    GKTrafficConditionDelCmd();
    ~GKTrafficConditionDelCmd() override;

protected:
    bool accepts(GKObject* object) const override;
};
