#pragma once
// The plug-in object of the microscopic simulator: declares the simulation-time types in every
// model and is the hub through which the rest of the plug-in reaches the kernel.

#include "kernel/core/GKPlugin.h"
#include "plugins/micro/vemoramicro_export.h"

class VEMORAMICRO_EXPORT GTulvexModule : public GKPlugin
{
    Q_OBJECT
public:
    GTulvexModule();
    ~GTulvexModule() override;

    /// Declares the simulated-vehicle types of the model.
    void initModel(GKModel* model) override;
};

extern "C" VEMORAMICRO_EXPORT GKPlugin* GTulvexFactory();
