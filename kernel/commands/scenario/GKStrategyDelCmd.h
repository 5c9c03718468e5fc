#pragma once
// Undoable deletion of a strategy or a traffic condition: the scenarios that apply it lose it and get it back
// in its place on undo.

#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/vrxkernel_export.h"

#include <QVector>

class GKScenario;

/// What the deletions of strategies and traffic conditions share.
class VRXKERNEL_EXPORT GKScenarioEntryDelCmd : public GKObjectDelCmd
{
public:
    GKScenarioEntryDelCmd();
    ~GKScenarioEntryDelCmd() override;

    /// Collects the scenarios that apply the object.
    bool init(GKObject* object) override;
    using GKObjectDelCmd::init;
    void doit() override;
    void undoit() override;

protected:
    /// Whether the object is of the kind this deletion handles.
    virtual bool accepts(GKObject* object) const = 0;

private:
    QVector<GKScenario*> scenarios;
    // Each scenario's list before the removal.
    QVector<QVector<GKObject*>> listsBefore;
};

class VRXKERNEL_EXPORT GKStrategyDelCmd : public GKScenarioEntryDelCmd
{
public:
    GKStrategyDelCmd();
    ~GKStrategyDelCmd() override;

protected:
    bool accepts(GKObject* object) const override;
};
