#pragma once
// The 3D preference values cached in every model.

#include "kernel/vrxkernel_export.h"

class GKModel;

class VRXKERNEL_EXPORT GK3DPreferences
{
public:
    GK3DPreferences();
    ~GK3DPreferences();

    /// Reloads the values from the model's preferences.
    void actValues(GKModel* model);
};
