#pragma once
// Undoable deletion of a dynamic scenario, and the connection deletion that takes a deleted section, public
// line or centroid out of a scenario's statistics lists.

#include "kernel/commands/objects/GKObjectConnectionDelCmd.h"
#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/scenario/GKScenarioInputData.h"
#include "kernel/vrxkernel_export.h"

#include <QVector>

class GKScenario;

class VRXKERNEL_EXPORT GKScenarioDelCmd : public GKObjectDelCmd
{
public:
    GKScenarioDelCmd();
    ~GKScenarioDelCmd() override;
};

/// Removes the deleted object from the scenario's statistics lists; undo puts it back.
class VRXKERNEL_EXPORT GKScenarioDelConnectionCmd : public GKObjectConnectionDelCmd
{
public:
    bool init(GKObject* owner, GKObject* removed) override;
    void doit() override;
    void undoit() override;

private:
    GKScenario* scenario = nullptr;
    GKSection* section = nullptr;
    GKObject* line = nullptr;
    QVector<GKPairStat> pairs;
    // The lists as they were, so that undo puts each entry back in its place.
    QVector<GKSection*> sectionsBefore;
    QVector<GKObject*> linesBefore;
    QVector<GKPairStat> pairsBefore;
};
