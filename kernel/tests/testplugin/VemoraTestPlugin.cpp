#include "kernel/tests/testplugin/VemoraTestPlugin.h"

#include "kernel/core/GKSimulatorExtensionDescription.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/demand/GKTrafficDemandItem.h"
#include "kernel/demand/GKTrafficDemandItemMethodologyData.h"
#include "kernel/scenario/GKSimulatorExtension.h"
#include "kernel/storage/GKDataStream.h"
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

// Methodology data of a demand item: one number, under the name given at creation.
class VemoraTestMethodologyData : public GKTrafficDemandItemMethodologyData
{
public:
    explicit VemoraTestMethodologyData(const QString& kind)
        : kind(kind)
    {
    }
    void store(GKDataStream& stream) const override { stream << value; }
    void restore(GKDataStream& stream) override { stream >> value; }
    GKTrafficDemandItemMethodologyData* clone() const override
    {
        auto* copy = new VemoraTestMethodologyData(kind);
        copy->value = value;
        return copy;
    }
    QWidget* getWidget(QWidget*) const override { return nullptr; }
    QString getWidgetTitle() override { return QStringLiteral("Test Methodology"); }
    QString getInternalName() override { return kind; }

    QString kind;
    qint32 value = 0;
};
} // namespace

void VemoraTestPlugin::install()
{
    setProperty("installCount", property("installCount").toInt() + 1);
    // The library may be installed under several plug-in names; its kind is registered once.
    static VemoraTestExtensionDescription description;
    static bool registered = false;
    if (!registered) {
        GKSystem::getSystem().registerVemoraExtension(&description);
        GKTrafficDemandItem::registerMethodologyDataKind(QStringLiteral("VemoraTestMethodology"));
        // Data written by the former adjustment tool is made by the kind that replaced it.
        GKTrafficDemandItem::registerMethodologyDataKind(QStringLiteral("VemoraMacroMethodology"));
    }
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

VRXKERNEL_EXPORT void VemoraTestTypeInitType(GKModel*, GKType*) { }

VRXKERNEL_EXPORT GKObject* VemoraTestTypeFactory(GKModel*, GKType*)
{
    return nullptr;
}

VRXKERNEL_EXPORT GKObject* VemoraUndeclaredTypeFactory(GKModel*, GKType*)
{
    return nullptr;
}

// Methodology data kinds: two registered at install, one exported but never registered.
VRXKERNEL_EXPORT GKTrafficDemandItemMethodologyData* VemoraTestMethodologyFactory()
{
    return new VemoraTestMethodologyData(QStringLiteral("VemoraTestMethodology"));
}

VRXKERNEL_EXPORT GKTrafficDemandItemMethodologyData* VemoraMacroMethodologyFactory()
{
    return new VemoraTestMethodologyData(QStringLiteral("VemoraMacroMethodology"));
}

VRXKERNEL_EXPORT GKTrafficDemandItemMethodologyData* VemoraUnregisteredMethodologyFactory()
{
    return new VemoraTestMethodologyData(QStringLiteral("VemoraUnregisteredMethodology"));
}
}
