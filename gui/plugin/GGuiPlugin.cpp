#include "gui/plugin/GGuiPlugin.h"

#include "gui/framework/GKGUISystem.h"
#include "gui/mainwindow/GGui.h"
#include "gui/tools/GSelectionActionTool.h"
#include "gui/view3d/G3DViewActionMenu.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKPreferences.h"
#include "kernel/core/GKPreferencesAttribute.h"
#include "kernel/core/GKPreferencesGroup.h"
#include "kernel/core/GKSystem.h"
#include "kernel/geometry/GKGeoModel.h"

#include <QDomElement>

bool GGuiPlugin::showTurningListFromToColumns = false;

namespace {
// The tool bar entry that creates a sub-network from a selected polygon.
GSelectionActionTool* subNetworkTool(GGui* gui)
{
    return gui ? gui->findChild<GSelectionActionTool*>(QStringLiteral("sub-network creation")) : nullptr;
}

struct KeyDefinition
{
    const char* key;
    const char* externalName;
    GKPreferencesAttributeType type;
    const char* value;
};

GKPreferencesAttribute* addAttribute(GKPreferencesGroup* group, const KeyDefinition& definition)
{
    auto* attribute = new GKPreferencesAttribute();
    attribute->setName(QString::fromLatin1(definition.key));
    attribute->setExternalName(QObject::tr(definition.externalName));
    attribute->setType(definition.type);
    attribute->setDefault(QString::fromLatin1(definition.value));
    group->addAttribute(attribute);
    return attribute;
}

GKPreferencesGroup* newGroup(const char* name, const char* externalName)
{
    auto* group = new GKPreferencesGroup();
    group->setName(QString::fromLatin1(name));
    group->setExternalName(QObject::tr(externalName));
    return group;
}
} // namespace

GGuiPlugin::GGuiPlugin() = default;

GGuiPlugin::~GGuiPlugin() = default;

void GGuiPlugin::install()
{
    createPreferences();
}

void GGuiPlugin::createPreferences()
{
    using Type = GKPreferencesAttributeType;
    GKPreferences& definition = GKSystem::getSystem().getPreferencesDefinition();

    GKPreferencesGroup* general = definition.getGroup(QStringLiteral("GGui::General"));
    if (!general) {
        general = newGroup("GGui::General", "General");
        definition.addGroup(general, nullptr);
    }
    general->setPriority(20);
    GKPreferencesAttribute* useAutoSave
        = addAttribute(general, { "GGui::General::UseAutoSave", "Use Auto Save", Type::Bool, "0" });
    GKPreferencesAttribute* autoSaveTime = addAttribute(
        general, { "GGui::General::AutoSaveTime", "Auto Save Time (in minutes)", Type::UInt, "10" });
    autoSaveTime->addDisableCondition(useAutoSave, QStringLiteral("0"));
    addAttribute(general,
        { "GGui::General::RenameSiteObjects", "Ask for a new name after creating non graphical objects",
            Type::Bool, "0" });
    addAttribute(general, { "GGui::General::showVemoraLogo", "Show Vemora Logo", Type::Bool, "1" });

    GKPreferencesGroup* files = newGroup("GGui::General::FileGroup", "Files");
    files->setScope(true, false);
    files->setEditorPlace(GKPreferencesEditorPlace::InParent);
    general->addGroup(files);
    addAttribute(files, { "GGui::General::FilesInOpenHistory", "Files in Open History", Type::UInt, "20" });
    addAttribute(files, { "GGui::General::OpenHistory", "Open History", Type::String, "" })
        ->setEditable(false);

    GKPreferencesGroup* accessibility = newGroup("GGui::General::Accessibility", "Accessibility");
    accessibility->setScope(true, false);
    accessibility->setEditorPlace(GKPreferencesEditorPlace::InParent);
    general->addGroup(accessibility);
    addAttribute(accessibility, { "GGui::General::BigPixmaps", "Use Big Icons", Type::Bool, "0" });

    GKPreferencesGroup* view2D = newGroup("GGui::View2D", "2D");
    view2D->setScope(true, true);
    view2D->setPriority(70);
    definition.addGroup(view2D, nullptr);
    addAttribute(view2D, { "GGui::View2D::BackgroundColor", "Background Color", Type::Color, "White" });
    GKPreferencesAttribute* altitude = addAttribute(
        view2D, { "GGui::View2D::AltitudeIncrement", "Altitude Increment", Type::Double, "0.1" });
    altitude->setLimits(0, 9999999999999.9);
    altitude->setConversion(GKPreferencesAttributeConversion::Distance);
    addAttribute(view2D, { "GGui::View2D::qualitySetting", "Quality", Type::UInt, "5" })->setLimits(0, 10);
    addAttribute(view2D, { "GGui::View2D::RotationAngle", "Rotation Angle", Type::Double, "0.0" })
        ->setLimits(0, 360);
    addAttribute(view2D, { "GGui::View2D::UseThreads", "Use Threads", Type::Bool, "0" });
}

void GGuiPlugin::initModel(GKModel* model)
{
    GKGUISystem::getGUISystem().docOpened(model);
}

void GGuiPlugin::docOpened(GGui* gui, GKModel* model)
{
    GKGUISystem::getGUISystem().addMenu(model, QStringLiteral("G3DView"), new G3DViewActionMenu(), true);
    if (GSelectionActionTool* tool = subNetworkTool(gui)) {
        tool->enableCondition(&model->getGeoModel().getSelection(),
            model->getType(QStringLiteral("GKPolygon")), 1, eExactlySelected);
    }
}

void GGuiPlugin::guiReady(GGui*, GKModel*)
{
    // Dynamic labels are re-created here once their kinds can read what they stored.
    restoredData.clear();
}

void GGuiPlugin::docClosed(GGui* gui, GKModel* model)
{
    if (GSelectionActionTool* tool = subNetworkTool(gui))
        tool->disableCondition();
    GKGUISystem::getGUISystem().docClosed(model);
}

QString GGuiPlugin::store(GKModel*)
{
    return QStringLiteral("<plugin><DyLabels></DyLabels>")
        + QStringLiteral("<ShowTurningListFromToColumns value='%1' />")
              .arg(showTurningListFromToColumns ? 1 : 0)
        + QStringLiteral("</plugin>");
}

void GGuiPlugin::restore(GKModel*, QDomNode& node)
{
    restoredData = node.cloneNode(true);
    const QDomElement flag = node.firstChildElement(QStringLiteral("ShowTurningListFromToColumns"));
    showTurningListFromToColumns = !flag.isNull() && flag.attribute(QStringLiteral("value")).toInt() != 0;
}

GKPlugin* GGuiPluginFactory()
{
    return new GGuiPlugin();
}
