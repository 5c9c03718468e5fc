#pragma once
// The kernel's own plug-in, registered before any other.

#include "kernel/core/GKPlugin.h"
#include "kernel/vrxkernel_export.h"

class VRXKERNEL_EXPORT GKKernelPlugin : public GKPlugin
{
    Q_OBJECT
public:
    GKKernelPlugin();
    ~GKKernelPlugin() override;

    void install() override;
    void initModel(GKModel* model) override;
    void about(GGui* gui) const override;
};

extern "C" VRXKERNEL_EXPORT GKKernelPlugin* GKKernelPluginFactory();
