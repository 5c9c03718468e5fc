#include "kernel/tests/testplugin/VemoraTestPlugin.h"

#include "kernel/core/GKSimulatorExtensionDescription.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/scenario/GKSimulatorExtension.h"
#include "kernel/vrxkernel_export.h"

#include <QVariant>

class GKModel;
class GKObject;
class GKType;

VemoraTestPlugin::VemoraTestPlugin(const QString& name)
{
    setName(name);
}

namespace {
// A simulator-extension kind, registered as plug-ins register theirs.
class VemoraTestExtensionDescription : public GKSimulatorExtensionDescription
{
public:
    VemoraTestExtensionDescription()
    {
        setInternalName(QStringLiteral("VemoraTestExtension"));
        setName(QStringLiteral("Vemora Test Extension"));
        setVersion(QStringLiteral("1.0"));
        setDefaultParameters(QStringLiteral("rate=1"));
    }

    GKSimulatorExtension* createExtension() const override
    {
        auto* extension = new GKSimulatorExtension();
        extension->setDescription(this);
        return extension;
    }
};
} // namespace

void VemoraTestPlugin::install()
{
    setProperty("installCount", property("installCount").toInt() + 1);
    // The library may be installed under several plug-in names; its kind is registered once.
    static VemoraTestExtensionDescription description;
    static bool registered = false;
    if (!registered)
        GKSystem::getSystem().registerVemoraExtension(&description);
    registered = true;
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
