#include "kernel/scene/GK3DSystem.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKPreferences.h"
#include "kernel/core/GKPreferencesAttribute.h"
#include "kernel/core/GKPreferencesGroup.h"
#include "kernel/core/GKSystem.h"
#include "kernel/scene/GKFloor.h"
#include "kernel/scene/GKTexture.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QImage>
#include <QOpenGLContext>

#include <GL/gl.h>

namespace {

const char* const preferenceContext = "GK3DSystem";

QString label(const char* text)
{
    return QCoreApplication::translate(preferenceContext, text);
}

// A texture is a file: a folder of the same name (the floor's default names one) is none.
bool isFile(const QString& path)
{
    return QFileInfo(path).isFile();
}

GKPreferencesGroup* newGroup(const char* name, const char* externalName)
{
    auto* group = new GKPreferencesGroup();
    group->setName(QLatin1String(name));
    group->setExternalName(label(externalName));
    return group;
}

GKPreferencesAttribute* newAttribute(GKPreferencesGroup* group, const char* name, const char* externalName,
    GKPreferencesAttributeType type, const QString& defaultValue)
{
    GKPreferencesAttribute* attribute = group->addNewAttribute();
    attribute->setName(QLatin1String(name));
    attribute->setExternalName(label(externalName));
    attribute->setType(type);
    attribute->setDefault(defaultValue);
    return attribute;
}

GKPreferencesAttribute* newLevel(
    GKPreferencesGroup* group, const char* name, const char* externalName, const char* defaultValue)
{
    GKPreferencesAttribute* attribute = newAttribute(
        group, name, externalName, GKPreferencesAttributeType::UInt, QLatin1String(defaultValue));
    attribute->setLimits(0, 255);
    return attribute;
}

} // namespace

GK3DSystem& GK3DSystem::get3DSystem()
{
    static GK3DSystem system;
    return system;
}

GK3DSystem::~GK3DSystem()
{
    // Textures are ours alone (pixels only, no GL names), so they go with the system at exit.
    qDeleteAll(systemTextures);
    for (const QHash<QString, GKTexture*>& own : qAsConst(modelTextures))
        qDeleteAll(own);
}

void GK3DSystem::init()
{
    if (GKSystem::getSystem().getPreferencesDefinition().getGroup(QStringLiteral("3D::General")))
        return;
    createPreferences();
}

// ---- preferences ----

void GK3DSystem::createPreferences()
{
    GKPreferencesGroup* top = newGroup("3D::General", QT_TRANSLATE_NOOP("GK3DSystem", "3D"));
    top->setPriority(80);
    GKSystem::getSystem().getPreferencesDefinition().addGroup(top, nullptr);
    createGeneralPreferences(top);
    createPerformancePreferences(top);
    createLightPreferences(top);
    createSkyAndFloorPreferences(top);
    createSimulationPreferences(top);
    createFogPreferences(top);
}

void GK3DSystem::createGeneralPreferences(GKPreferencesGroup* top)
{
    using Type = GKPreferencesAttributeType;
    const QString on = QStringLiteral("1");
    newAttribute(
        top, "3D::General::DrawSections", QT_TRANSLATE_NOOP("GK3DSystem", "Draw Sections"), Type::Bool, on);
    newAttribute(
        top, "3D::General::DrawBlocks", QT_TRANSLATE_NOOP("GK3DSystem", "Draw Blocks"), Type::Bool, on);
    newAttribute(
        top, "3D::General::DrawNodes", QT_TRANSLATE_NOOP("GK3DSystem", "Draw Nodes"), Type::Bool, on);
    newAttribute(top, "3D::General::DrawYellowBoxesAsYellow",
        QT_TRANSLATE_NOOP("GK3DSystem", "Draw Yellow Boxes as Yellow"), Type::Bool, on);
    newAttribute(
        top, "3D::General::DrawCameras", QT_TRANSLATE_NOOP("GK3DSystem", "Draw Cameras"), Type::Bool, on);
    newAttribute(
        top, "3D::General::DrawIncidents", QT_TRANSLATE_NOOP("GK3DSystem", "Draw Incidents"), Type::Bool, on);
    GKPreferencesAttribute* thickness = newAttribute(top, "3D::General::SectionThickness",
        QT_TRANSLATE_NOOP("GK3DSystem", "Section Thickness"), Type::Double, QStringLiteral("1"));
    thickness->setConversion(GKPreferencesAttributeConversion::Distance);
    thickness->setLimits(0.01, 5);
}

void GK3DSystem::createPerformancePreferences(GKPreferencesGroup* top)
{
    using Type = GKPreferencesAttributeType;
    GKPreferencesGroup* group = newGroup("3D::Performance", QT_TRANSLATE_NOOP("GK3DSystem", "Performance"));
    newAttribute(group, "3D::Performance::DrawSimpleTrafficLights",
        QT_TRANSLATE_NOOP("GK3DSystem", "Draw Simple Traffic Lights"), Type::Bool, QStringLiteral("0"));
    newAttribute(group, "3D::Performance::DrawVehiclesAsBoundingBoxes",
        QT_TRANSLATE_NOOP("GK3DSystem", "Draw Vehicles as Bounding Boxes"), Type::Bool, QStringLiteral("0"));
    top->addGroup(group);
}

void GK3DSystem::createLightPreferences(GKPreferencesGroup* top)
{
    GKPreferencesGroup* group = newGroup("3D::Light", QT_TRANSLATE_NOOP("GK3DSystem", "Light"));
    newLevel(group, "3D::Light::AmbientLight", QT_TRANSLATE_NOOP("GK3DSystem", "Ambient Light"), "100");
    GKPreferencesAttribute* useCamera = newAttribute(group, "3D::Light::UseCameraLight",
        QT_TRANSLATE_NOOP("GK3DSystem", "Use Camera Light"), GKPreferencesAttributeType::Bool,
        QStringLiteral("1"));
    top->addGroup(group);

    GKPreferencesGroup* camera
        = newGroup("3D::Light::CameraLight", QT_TRANSLATE_NOOP("GK3DSystem", "Camera Light"));
    camera->setEditorPlace(GKPreferencesEditorPlace::InParent);
    camera->addDisableCondition(useCamera, QStringLiteral("0"));
    newLevel(camera, "3D::Light::CameraLight::AmbientLight", QT_TRANSLATE_NOOP("GK3DSystem", "Ambient Light"),
        "100");
    newLevel(camera, "3D::Light::CameraLight::DiffuseLight", QT_TRANSLATE_NOOP("GK3DSystem", "Diffuse Light"),
        "100");
    newLevel(camera, "3D::Light::CameraLight::SpecularLight",
        QT_TRANSLATE_NOOP("GK3DSystem", "Specular Light"), "50");
    group->addGroup(camera);
}

void GK3DSystem::createSkyAndFloorPreferences(GKPreferencesGroup* top)
{
    using Type = GKPreferencesAttributeType;
    GKSystem& system = GKSystem::getSystem();
    GKPreferencesGroup* group = newGroup("3D::SkyAndFloor", QT_TRANSLATE_NOOP("GK3DSystem", "Sky And Floor"));
    newAttribute(group, "3D::SkyAndFloor::SkyColour", QT_TRANSLATE_NOOP("GK3DSystem", "Sky Colour"),
        Type::Color, QStringLiteral("Blue"));
    newAttribute(group, "3D::SkyAndFloor::SkyTexture", QT_TRANSLATE_NOOP("GK3DSystem", "Sky Texture"),
        Type::File,
        system.convertVariablePath(QStringLiteral("$RESOURCES_HOME/shapes/textures/sky.png"), nullptr));
    newAttribute(group, "3D::SkyAndFloor::FloorColour", QT_TRANSLATE_NOOP("GK3DSystem", "Floor Colour"),
        Type::Color, QStringLiteral("lightGray"));
    newAttribute(group, "3D::SkyAndFloor::FloorTexture", QT_TRANSLATE_NOOP("GK3DSystem", "Floor Texture"),
        Type::File, system.convertVariablePath(QStringLiteral("$RESOURCES_HOME/shapes/textures/"), nullptr));
    top->addGroup(group);
}

void GK3DSystem::createSimulationPreferences(GKPreferencesGroup* top)
{
    GKPreferencesGroup* group = newGroup("3D::Simulation", QT_TRANSLATE_NOOP("GK3DSystem", "Simulation"));
    newAttribute(group, "3D::Simulation::MeteringBarrierMovingTime",
        QT_TRANSLATE_NOOP("GK3DSystem", "Metering as Barrier's Moving Time"),
        GKPreferencesAttributeType::Double, QStringLiteral("1.5"));
    top->addGroup(group);
}

void GK3DSystem::createFogPreferences(GKPreferencesGroup* top)
{
    using Type = GKPreferencesAttributeType;
    GKPreferencesGroup* group = newGroup("3D::Fog", QT_TRANSLATE_NOOP("GK3DSystem", "Fog"));
    GKPreferencesAttribute* useFog = newAttribute(group, "3D::Fog::UseFog",
        QT_TRANSLATE_NOOP("GK3DSystem", "Use Fog"), Type::Bool, QStringLiteral("0"));
    top->addGroup(group);

    GKPreferencesGroup* properties
        = newGroup("3D::Fog::FogProperties", QT_TRANSLATE_NOOP("GK3DSystem", "Fog Properties"));
    properties->setEditorPlace(GKPreferencesEditorPlace::InParent);
    properties->addDisableCondition(useFog, QStringLiteral("0"));
    newAttribute(properties, "3D::Fog::FogProperties::FogColour",
        QT_TRANSLATE_NOOP("GK3DSystem", "Fog Colour"), Type::Color, QStringLiteral("Grey"));
    newAttribute(properties, "3D::Fog::FogProperties::FogDensity",
        QT_TRANSLATE_NOOP("GK3DSystem", "Fog Density"), Type::Double, QStringLiteral("0.002"));
    group->addGroup(properties);
}

// ---- paths ----

QString GK3DSystem::modelFolder(GKModel* model) const
{
    return QFileInfo(model->getDocumentFileName()).absolutePath();
}

QString GK3DSystem::getModelShapesPath(GKModel* model) const
{
    if (!model) {
        qDebug("GK3DSystem::getModelShapesPath(): gkModel is NULL!!");
        return QString();
    }
    return modelFolder(model) + QStringLiteral("/shapes/");
}

QString GK3DSystem::getModelVehsPath(GKModel* model) const
{
    return model ? modelFolder(model) + QStringLiteral("/shapes/cars/") : QString();
}

QString GK3DSystem::getModelTexturePath(GKModel* model) const
{
    return model ? modelFolder(model) + QStringLiteral("/shapes/textures/") : QString();
}

QString GK3DSystem::discoverTexturePath(GKModel* model, const QString& name) const
{
    const QString fileName = QFileInfo(name).fileName();
    if (model && !model->getDocumentFileName().isEmpty())
        return QStringLiteral("%1/shapes/textures/%2").arg(modelFolder(model), fileName);
    const QString shared
        = QStringLiteral("%1/shapes/textures/%2").arg(GKSystem::getSystem().getResourcesHome(), fileName);
    return isFile(shared) ? shared : name;
}

// ---- textures ----

GKTexture* GK3DSystem::newTexture(const QString& path) const
{
    GLuint id = 0;
    if (QOpenGLContext::currentContext())
        glGenTextures(1, &id);
    auto* texture = new GKTexture(path, id);
    texture->enable();
    return texture;
}

void GK3DSystem::textureNotFound(const QString& name)
{
    if (texturesNotFound.contains(name))
        return;
    texturesNotFound.insert(name, true);
    GKSystem& system = GKSystem::getSystem();
    system.getLog().addWarning(QCoreApplication::translate("GK3DSystem", "Texture %1 not found.")
                                   .arg(system.convertVariablePath(name, nullptr)));
}

bool GK3DSystem::addTexture(
    GKModel* model, const QString& name, GKTexture*& texture, double* width, double* height)
{
    texture = nullptr;
    if (!model || model->getDocumentFileName().isEmpty())
        return addTextureToSystem(name, texture, width, height);
    const QString path = discoverTexturePath(model, name);
    QHash<QString, GKTexture*>& own = modelTextures[model];
    GKTexture* held = own.value(name);
    if (!held && isFile(path)) {
        held = newTexture(path);
        own.insert(name, held);
    }
    if (!held)
        return addTextureToSystem(name, texture, width, height);
    texture = held;
    if (width)
        *width = held->getWidth();
    if (height)
        *height = held->getHeight();
    return true;
}

bool GK3DSystem::addTextureToSystem(const QString& name, GKTexture*& texture, double* width, double* height)
{
    texture = nullptr;
    GKTexture* held = systemTextures.value(name);
    if (!held) {
        const QString path = discoverTexturePath(nullptr, name);
        if (isFile(path)) {
            held = newTexture(path);
            systemTextures.insert(name, held);
        }
    }
    if (!held) {
        if (width)
            *width = 0;
        if (height)
            *height = 0;
        textureNotFound(name);
        return false;
    }
    texture = held;
    if (width)
        *width = held->getWidth();
    if (height)
        *height = held->getHeight();
    return true;
}

void GK3DSystem::addTextureEnabling(
    GKModel* model, const QString& name, GKTexture*& texture, GKTextureType kind)
{
    texture = nullptr;
    // A project never saved has no folder of its own: only the shared folders are searched.
    if (model && !model->getDocumentFileName().isEmpty()) {
        const QString folder = kind == eVehicleFolder ? getModelVehsPath(model)
            : kind == eShapeFolder                    ? getModelShapesPath(model)
                                                      : getModelTexturePath(model);
        const QString path = folder + name;
        QHash<QString, GKTexture*>& own = modelTextures[model];
        if (GKTexture* held = own.value(name)) {
            texture = held;
            return;
        }
        if (isFile(path)) {
            texture = newTexture(path);
            own.insert(name, texture);
            return;
        }
    }
    addTextureEnablingToSystem(name, texture, kind);
}

void GK3DSystem::addTextureEnablingToSystem(const QString& name, GKTexture*& texture, GKTextureType kind)
{
    const QString home = GKSystem::getSystem().getResourcesHome();
    const QString path = kind == eVehicleFolder ? QStringLiteral("%1/shapes/cars/%2").arg(home, name)
        : kind == eShapeFolder                  ? QStringLiteral("%1/shapes/%2").arg(home, name)
                                                : QStringLiteral("%1/shapes/textures/%2").arg(home, name);
    if (GKTexture* held = systemTextures.value(name)) {
        texture = held;
    } else if (isFile(path)) {
        texture = newTexture(path);
        systemTextures.insert(name, texture);
    } else {
        textureNotFound(name);
    }
}

void GK3DSystem::addTextureEnabling(GKModel* model, const QString&, const QString& name, GKTexture*& texture)
{
    texture = nullptr;
    if (!model)
        return;
    QString path = name;
    if (!model->checkAndFixPath(path, QCoreApplication::translate("GK3DSystem", "Missing Texture")))
        return;
    QHash<QString, GKTexture*>& own = modelTextures[model];
    if (GKTexture* held = own.value(name)) {
        texture = held;
        return;
    }
    if (!isFile(path))
        return;
    texture = newTexture(path);
    own.insert(name, texture);
}

void GK3DSystem::addExternalTexture(GKModel* model, const QString& name, GKTexture* texture)
{
    modelTextures[model].insert(name, texture);
}

GKTexture* GK3DSystem::getTexture(const QImage& image, const QString& name)
{
    GLuint id = 0;
    if (QOpenGLContext::currentContext())
        glGenTextures(1, &id);
    auto* texture = new GKTexture(image, id);
    texture->enable();
    const QString key = QStringLiteral("ThisIsTheNameOfTheTextureUsedForTheLogoIn3DView%1").arg(name);
    // The replaced one may still be bound by a drawer of this frame; it is not deleted.
    systemTextures.insert(key, texture);
    return texture;
}

GKTexture* GK3DSystem::getTexture(const QString& name, GKModel* model)
{
    GKTexture* texture = nullptr;
    if (!model) {
        if (GKTexture* held = systemTextures.value(name))
            return held;
        addTexture(nullptr, name, texture, nullptr, nullptr);
        return texture;
    }
    const auto own = modelTextures.constFind(model);
    if (own != modelTextures.constEnd()) {
        if (GKTexture* held = own->value(name))
            return held;
    }
    addTexture(model, name, texture, nullptr, nullptr);
    return texture;
}

void GK3DSystem::enableTextures()
{
    for (GKTexture* texture : qAsConst(systemTextures)) {
        if (texture)
            texture->enable();
    }
    for (const QHash<QString, GKTexture*>& own : qAsConst(modelTextures)) {
        for (GKTexture* texture : own) {
            if (texture)
                texture->enable();
        }
    }
}

int GK3DSystem::getNbTextures() const
{
    int count = systemTextures.size();
    for (const QHash<QString, GKTexture*>& own : modelTextures)
        count += own.size();
    return count;
}

int GK3DSystem::getNbTextures(GKModel* model) const
{
    return systemTextures.size() + modelTextures.value(model).size();
}

// ---- shapes ----

void GK3DSystem::addShapeNotFoundWarning(const QString& name)
{
    if (shapesNotFound.contains(name))
        return;
    shapesNotFound.insert(name, true);
    GKSystem::getSystem().getLog().addWarning(
        QCoreApplication::translate("GK3DSystem", "3DS Shape: %1 not found").arg(name));
}

// ---- floors ----

GKFloor* GK3DSystem::getFloor(GKModel* model)
{
    if (!model)
        return nullptr;
    if (GKFloor* floor = floors.value(model))
        return floor;
    GKType* floorType = model->getType(QStringLiteral("GKFloor"));
    if (!floorType)
        return nullptr;
    GKObject* last = nullptr;
    for (const GKCatalog::ObjectMap* objects : model->getCatalog().getUsedSubTypesFromType(floorType)) {
        for (GKObject* object : *objects) {
            last = object;
            if (auto* floor = dynamic_cast<GKFloor*>(object))
                floors.insert(model, floor);
        }
    }
    return dynamic_cast<GKFloor*>(last);
}

void GK3DSystem::forgetFloor(GKFloor* floor)
{
    for (auto it = floors.begin(); it != floors.end();) {
        if (it.value() == floor)
            it = floors.erase(it);
        else
            ++it;
    }
}

// ---- closing ----

void GK3DSystem::modelClosed(GKModel* model)
{
    const auto own = modelTextures.find(model);
    if (own != modelTextures.end()) {
        qDeleteAll(*own);
        modelTextures.erase(own);
    }
    floors.remove(model);
    texturesNotFound.clear();
    shapesNotFound.clear();
}
