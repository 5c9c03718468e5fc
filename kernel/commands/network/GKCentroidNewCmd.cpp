#include "kernel/commands/network/GKCentroidNewCmd.h"

#include "kernel/commands/objects/GKFolderPlacedNewCmd.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKFolder.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSystem.h"
#include "kernel/demand/GKCentroidConfiguration.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/network/GKCentroid.h"

GKCentroidNewCmd::GKCentroidNewCmd()
    : centroid(nullptr)
    , configuration(nullptr)
    , configurationCreated(false)
    , folder(nullptr)
    , folderParent(nullptr)
    , folderCreated(false)
    , layer(nullptr)
    , previousActive(nullptr)
{
    setName(tr("New Centroid"));
}

GKCentroidNewCmd::~GKCentroidNewCmd()
{
    if (isDone())
        return;
    delete centroid;
    if (configurationCreated)
        delete configuration;
    // Out of every model while not done.
    if (folderCreated)
        qDeleteAll(madeFolders);
}

void GKCentroidNewCmd::setData(const GKPoint& point, GKCentroidConfiguration* value)
{
    position = point;
    configuration = value;
}

void GKCentroidNewCmd::doit()
{
    GKModel* model = getModel();
    if (!model)
        return;
    const bool redo = centroid != nullptr;
    if (!folder) {
        folder = GKFindOrMakeFolder(
            model->getCreateRootFolder(), QStringLiteral("GKModel::centroidsConf"), madeFolders);
        folderCreated = !madeFolders.isEmpty();
        folderParent = folderCreated ? dynamic_cast<GKFolder*>(madeFolders.first()->getRoot()) : nullptr;
    } else if (redo && folderCreated) {
        if (folderParent)
            folderParent->append(madeFolders.first());
        for (GKFolder* made : madeFolders)
            model->getCatalog().add(made);
    }
    if (!configuration) {
        previousActive = model->getActiveCentroidConfiguration(false);
        configuration = dynamic_cast<GKCentroidConfiguration*>(
            GKSystem::newObject(QStringLiteral("GKCentroidConfiguration"), model, -1, true));
        if (!configuration)
            return;
        configuration->activate();
        configurationCreated = true;
    } else if (redo && configurationCreated) {
        model->getCatalog().add(configuration);
        configuration->activate();
    }
    if (configurationCreated && folder)
        folder->append(configuration);
    if (!redo) {
        centroid
            = dynamic_cast<GKCentroid*>(GKSystem::newObject(QStringLiteral("GKCentroid"), model, -1, true));
        if (!centroid)
            return;
        centroid->setFromPosition(position);
        centroid->setName(QString());
        centroid->increaseTick();
        layer = model->getGeoModel().getActiveLayer(true);
    } else {
        model->getCatalog().add(centroid);
    }
    configuration->addCentroid(centroid);
    model->getGeoModel().add(layer, centroid);
}

void GKCentroidNewCmd::undoit()
{
    GKModel* model = getModel();
    if (!model || !centroid)
        return;
    model->getGeoModel().remove(layer, centroid);
    model->getCatalog().remove(centroid);
    configuration->removeCentroid(centroid);
    if (configurationCreated) {
        if (folder)
            folder->remove(configuration);
        model->getCatalog().remove(configuration);
        // The model must not keep a configuration that left it as its active one.
        configuration->desactivate();
        if (previousActive)
            previousActive->activate();
    }
    if (folderCreated) {
        if (folderParent)
            folderParent->remove(madeFolders.first());
        for (GKFolder* made : madeFolders)
            model->getCatalog().remove(made);
    }
}
