#pragma once
// Undoable deletion of a public line with its timetables: they leave the catalog and every plan; undo puts
// them back. The scenarios' statistics lists let go of the line through their own connection deletion.

#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/vrxkernel_export.h"

#include <QVector>

class GKPublicLinePlan;
class GKPublicLineTimeTable;

class VRXKERNEL_EXPORT GKPublicLineDelCmd : public GKObjectDelCmd
{
public:
    GKPublicLineDelCmd();
    /// Frees the timetables too while the deletion is done: the line no longer lists them then.
    ~GKPublicLineDelCmd() override;

    bool init(GKObject* object) override;
    using GKObjectDelCmd::init;
    void doit() override;
    void undoit() override;

private:
    struct PlanList
    {
        GKPublicLinePlan* plan;
        QVector<const GKPublicLineTimeTable*> timetables;
    };

    QVector<GKPublicLineTimeTable*> timetables;
    QVector<PlanList> plans;
};
