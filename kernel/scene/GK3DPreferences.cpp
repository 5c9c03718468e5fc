#include "kernel/scene/GK3DPreferences.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKPreferencesValues.h"
#include "kernel/scene/GKFloor.h"

#include <QColor>

namespace {

QString valueOf(GKModel* model, const char* key)
{
    return model->getPreferences().getValue(QLatin1String(key));
}

// A text that is no number reads as 0, that is off.
bool switchOf(GKModel* model, const char* key)
{
    return valueOf(model, key).toInt() != 0;
}

// A light level from 0 to 255 becomes a grey light from 0 to 1.
void lightOf(GKModel* model, const char* key, float* rgb)
{
    const float level = float(valueOf(model, key).toInt()) / 255.0f;
    rgb[0] = rgb[1] = rgb[2] = level;
}

} // namespace

GK3DPreferences::GK3DPreferences() = default;
GK3DPreferences::~GK3DPreferences() = default;

void GK3DPreferences::actValues(GKModel* model)
{
    if (!model)
        return;
    actGeneral(model);
    actPerformance(model);
    actLight(model);
    actSkyAndFloor(model);
    actSimulation(model);
    actFog(model);
}

void GK3DPreferences::actGeneral(GKModel* model)
{
    drawSections = switchOf(model, "3D::General::DrawSections");
    drawBlocks = switchOf(model, "3D::General::DrawBlocks");
    drawNodes = switchOf(model, "3D::General::DrawNodes");
    drawYellowBoxesAsYellow = switchOf(model, "3D::General::DrawYellowBoxesAsYellow");
    drawCameras = switchOf(model, "3D::General::DrawCameras");
    drawIncidents = switchOf(model, "3D::General::DrawIncidents");
}

void GK3DPreferences::actPerformance(GKModel* model)
{
    drawSimpleTrafficLights = switchOf(model, "3D::Performance::DrawSimpleTrafficLights");
    drawVehiclesAsBoundingBoxes = switchOf(model, "3D::Performance::DrawVehiclesAsBoundingBoxes");
}

void GK3DPreferences::actLight(GKModel* model)
{
    lightOf(model, "3D::Light::AmbientLight", ambientLight);
    useCameraLight = switchOf(model, "3D::Light::UseCameraLight");
    lightOf(model, "3D::Light::CameraLight::AmbientLight", cameraAmbientLight);
    lightOf(model, "3D::Light::CameraLight::DiffuseLight", cameraDiffuseLight);
    lightOf(model, "3D::Light::CameraLight::SpecularLight", cameraSpecularLight);
}

void GK3DPreferences::actSkyAndFloor(GKModel* model)
{
    GKType* floorType = model->getType(QStringLiteral("GKFloor"));
    if (!floorType)
        return;
    for (const GKCatalog::ObjectMap* objects : model->getCatalog().getUsedSubTypesFromType(floorType)) {
        for (GKObject* object : *objects) {
            if (auto* floor = dynamic_cast<GKFloor*>(object))
                floor->applyModelPreferences();
        }
    }
}

void GK3DPreferences::actSimulation(GKModel* model)
{
    meteringBarrierMovingTime = valueOf(model, "3D::Simulation::MeteringBarrierMovingTime").toDouble();
}

void GK3DPreferences::actFog(GKModel* model)
{
    useFog = switchOf(model, "3D::Fog::UseFog");
    const QColor colour(valueOf(model, "3D::Fog::FogProperties::FogColour"));
    fogColour[0] = float(colour.red()) / 255.0f;
    fogColour[1] = float(colour.green()) / 255.0f;
    fogColour[2] = float(colour.blue()) / 255.0f;
    fogColour[3] = 1.0f;
    bool ok = false;
    const double density = valueOf(model, "3D::Fog::FogProperties::FogDensity").toDouble(&ok);
    if (ok)
        fogDensity = density;
}
