#include "kernel/commands/view/GKCameraNewCmd.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSystem.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/scene/GKCamera.h"

GKCameraNewCmd::GKCameraNewCmd() = default;

GKCameraNewCmd::~GKCameraNewCmd()
{
    if (!inModel)
        delete camera;
}

void GKCameraNewCmd::doit()
{
    GKModel* model = getModel();
    if (!model)
        return;
    if (camera) {
        model->getCatalog().add(camera);
    } else {
        camera = dynamic_cast<GKCamera*>(GKSystem::newObject(QStringLiteral("GKCamera"), model, -1, true));
        if (!camera)
            return;
        camera->initPars(
            position.x, position.y, position.z, position.x + 1.0, position.y, position.z, 0.0, 0.0, 1.0);
        camera->setName(tr("Camera %1").arg(camera->getId()));
        camera->setCameraType(GKCamera::eFreeCamera);
        camera->increaseTick();
        layer = model->getGeoModel().getActiveLayer(true);
    }
    model->getGeoModel().add(layer, camera);
    inModel = true;
}

void GKCameraNewCmd::undoit()
{
    GKModel* model = getModel();
    if (!model || !camera)
        return;
    model->getGeoModel().remove(layer, camera);
    model->getCatalog().remove(camera);
    inModel = false;
}
