#include "kernel/commands/demand/GKCentroidConfigurationDelCmd.h"

#include "kernel/commands/objects/GKCatalogScan.h"
#include "kernel/scenario/GKForceTurning.h"

#include "kernel/core/GKLog.h"
#include "kernel/core/GKModel.h"
#include "kernel/demand/GKCentroidConfiguration.h"
#include "kernel/network/GKCentroid.h"

#include <QCoreApplication>

GKCentroidConfigurationDelCmd::GKCentroidConfigurationDelCmd() = default;

GKCentroidConfigurationDelCmd::~GKCentroidConfigurationDelCmd()
{
    qDeleteAll(centroidDeletions);
}

bool GKCentroidConfigurationDelCmd::init(GKObject* object)
{
    qDeleteAll(centroidDeletions);
    centroidDeletions.clear();
    auto* configuration = dynamic_cast<GKCentroidConfiguration*>(object);
    if (!configuration || !GKObjectDelCmd::init(object))
        return false;
    for (GKCentroid* centroid : configuration->getCentroids()) {
        GKObjectDelCmd* deletion = centroid->getDelCmd();
        // A half-prepared deletion never runs.
        if (!deletion) {
            qDeleteAll(centroidDeletions);
            centroidDeletions.clear();
            return false;
        }
        centroidDeletions.append(deletion);
    }
    GKModel* model = configuration->getModel();
    wasActive = model && model->getActiveCentroidConfiguration(false) == configuration;
    return true;
}

void GKCentroidConfigurationDelCmd::doit()
{
    auto* deleted = static_cast<GKCentroidConfiguration*>(getObject());
    forceTurnings = GKObjectsOfType<GKForceTurning>(deleted ? deleted->getModel() : nullptr, "GKForceTurning",
        [&](const GKForceTurning* turning) { return turning->getCentroidConfiguration() == deleted; });
    for (GKForceTurning* turning : forceTurnings)
        turning->setCentroidConfiguration(nullptr);
    for (GKObjectDelCmd* deletion : centroidDeletions)
        deletion->doit();
    GKObjectDelCmd::doit();
    auto* configuration = static_cast<GKCentroidConfiguration*>(getObject());
    GKModel* model = configuration ? configuration->getModel() : nullptr;
    if (wasActive && model) {
        model->setActiveCentroidConfiguration(nullptr);
        model->getLog().addWarning(QCoreApplication::translate("GKCentroidConfigurationDelCmd",
            "The Active Centroid Configuration has been removed. Please select another one."));
    }
}

void GKCentroidConfigurationDelCmd::undoit()
{
    GKObjectDelCmd::undoit();
    for (auto it = centroidDeletions.rbegin(); it != centroidDeletions.rend(); ++it)
        (*it)->undoit();
    auto* configuration = static_cast<GKCentroidConfiguration*>(getObject());
    GKModel* model = configuration ? configuration->getModel() : nullptr;
    if (wasActive && model) {
        configuration->activate();
        model->getLog().addInfo(QCoreApplication::translate(
            "GKCentroidConfigurationDelCmd", "The Undo command has activated a Centroid Configuration."));
    }
    for (GKForceTurning* turning : forceTurnings)
        turning->setCentroidConfiguration(configuration);
    forceTurnings.clear();
}

void GKCentroidConfigurationDelCmd::setDone(bool value)
{
    GKObjectDelCmd::setDone(value);
    for (GKObjectDelCmd* deletion : centroidDeletions)
        deletion->setDone(value);
}
