#include "kernel/core/GKKernelPlugin.h"

GKKernelPlugin::GKKernelPlugin()
{
    setName(tr("Vemora Kernel"));
}

GKKernelPlugin::~GKKernelPlugin() = default;

void GKKernelPlugin::install()
{
}

void GKKernelPlugin::initModel(GKModel*)
{
}

void GKKernelPlugin::about(GGui*) const
{
}

GKKernelPlugin* GKKernelPluginFactory()
{
    return new GKKernelPlugin();
}
