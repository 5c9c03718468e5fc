#include "plugins/micro/module/GTulvexModule.h"

#include "kernel/core/GKModel.h"
#include "kernel/core/GKType.h"
#include "plugins/micro/run/GVemoraSimulatorPrivate.h"

namespace {

GTulvexModule* theModule = nullptr;

void declareType(
    GKModel* model, const char* name, const char* superType, const QString& userName, bool artificial)
{
    GKType* type = model->registerType(QLatin1String(name), QLatin1String(superType));
    if (!type)
        return;
    type->setExternalName(userName);
    type->setInstanciable(true);
    type->setArtificial(artificial);
}

} // namespace

GTulvexModule::GTulvexModule()
{
    setName(tr("Vemora Microscopic Simulator"));
    GVemoraSimulatorPrivate::gm = this;
}

GTulvexModule::~GTulvexModule()
{
    if (GVemoraSimulatorPrivate::gm == this)
        GVemoraSimulatorPrivate::gm = nullptr;
    if (theModule == this)
        theModule = nullptr;
}

void GTulvexModule::initModel(GKModel* model)
{
    if (!model)
        return;
    declareType(model, "GKSimVehicle", "GKDPoint", tr("Simulation Vehicle"), false);
    declareType(model, "GKSimPTVehicle", "GKSimVehicle", tr("Simulation PT Vehicle"), false);
    declareType(model, "GKSimIncident", "GKSimVehicle", tr("Simulation Incident"), true);
}

GKPlugin* GTulvexFactory()
{
    theModule = new GTulvexModule();
    return theModule;
}
