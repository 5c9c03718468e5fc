#include "kernel/scene/GK3DPreferences.h"

GK3DPreferences::GK3DPreferences() = default;
GK3DPreferences::~GK3DPreferences() = default;

// The 3D values and their preference names come with the 3D system.
void GK3DPreferences::actValues(GKModel*) {}
