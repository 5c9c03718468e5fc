#include "kernel/commands/GKObjectConnectionDelCmd.h"

GKObjectConnectionDelCmd::GKObjectConnectionDelCmd() : owner(nullptr), removed(nullptr), done(false) {}

GKObjectConnectionDelCmd::~GKObjectConnectionDelCmd() = default;

bool GKObjectConnectionDelCmd::init(GKObject* o, GKObject* r)
{
    owner = o;
    removed = r;
    return true;
}

// Object connections come with their own classes; the base keeps none to remove.
void GKObjectConnectionDelCmd::doit()
{
    done = true;
}

void GKObjectConnectionDelCmd::undoit()
{
    done = false;
}
