#include "kernel/tests/testplugin/VemoraTestPlugin.h"

#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/vrxkernel_export.h"

#include <QVariant>

class GKModel;
class GKObject;
class GKType;

VemoraTestPlugin::VemoraTestPlugin(const QString& name)
{
    setName(name);
}

void VemoraTestPlugin::install()
{
    setProperty("installCount", property("installCount").toInt() + 1);
}

// A type that this library declares, and one it exports without declaring it.
VRX_DECLARE_TYPE(VemoraTestType)

extern "C" {
VRXKERNEL_EXPORT GKPlugin* VemoraTestPluginFactory()
{
    return new VemoraTestPlugin("Vemora Test Plug-in");
}

// The same plug-in under a second registration name.
VRXKERNEL_EXPORT GKPlugin* VemoraOtherPluginFactory()
{
    return new VemoraTestPlugin("Vemora Other Plug-in");
}

VRXKERNEL_EXPORT GKPlugin* VemoraNullPluginFactory()
{
    return nullptr;
}

VRXKERNEL_EXPORT GKPlugin* VemoraUnnamedPluginFactory()
{
    return new VemoraTestPlugin(QString());
}

VRXKERNEL_EXPORT void VemoraTestTypeInitType(GKModel*, GKType*) {}

VRXKERNEL_EXPORT GKObject* VemoraTestTypeFactory(GKModel*, GKType*)
{
    return nullptr;
}

VRXKERNEL_EXPORT GKObject* VemoraUndeclaredTypeFactory(GKModel*, GKType*)
{
    return nullptr;
}
}
