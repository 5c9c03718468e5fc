#pragma once
// Undoable deletion of a view style: out of the geo model's styles, of the modes that hold it and of
// the modes that sort by it.

#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/vrxkernel_export.h"

#include <QVector>

class GKViewMode;
class GKViewModeStyle;

class VRXKERNEL_EXPORT GKViewModeStyleDelCmd : public GKObjectDelCmd
{
public:
    GKViewModeStyleDelCmd();
    ~GKViewModeStyleDelCmd() override;

    void doit() override;
    void undoit() override;
    /// Records, once, the modes that hold the style and the modes that sort by it.
    bool init(GKObject* object) override;
    using GKObjectDelCmd::init;

private:
    GKViewModeStyle* style;
    QVector<GKViewMode*> containing;
    QVector<GKViewMode*> sorting;
};
