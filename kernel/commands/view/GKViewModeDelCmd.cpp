#include "kernel/commands/view/GKViewModeDelCmd.h"

#include "kernel/core/GKModel.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/scene/GKViewMode.h"

GKViewModeDelCmd::GKViewModeDelCmd()
    : mode(nullptr)
{
}

GKViewModeDelCmd::~GKViewModeDelCmd() = default;

bool GKViewModeDelCmd::init(GKObject* object)
{
    mode = dynamic_cast<GKViewMode*>(object);
    return GKObjectDelCmd::init(object);
}

void GKViewModeDelCmd::doit()
{
    if (mode && mode->getModel())
        mode->getModel()->getGeoModel().removeMode(mode);
    GKObjectDelCmd::doit();
}

void GKViewModeDelCmd::undoit()
{
    if (mode && mode->getModel())
        mode->getModel()->getGeoModel().addMode(mode);
    GKObjectDelCmd::undoit();
}
