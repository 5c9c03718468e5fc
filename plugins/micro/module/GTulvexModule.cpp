#include "plugins/micro/module/GTulvexModule.h"

#include "gui/framework/GKGUISystem.h"
#include "gui/mainwindow/GGui.h"
#include "gui/views/GView.h"
#include "kernel/core/GKContext.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKType.h"
#include "kernel/scenario/GKExperiment.h"
#include "kernel/scenario/GKReplication.h"
#include "kernel/scenario/GKScenario.h"
#include "kernel/scenario/GKScenarioInputData.h"
#include "microkernel/resultsdb/YXDBConnection.h"
#include "plugins/micro/dialog/GTulvexSimControlDialog.h"
#include "plugins/micro/module/GKReplicationTulvexActionMenu.h"
#include "plugins/micro/run/GVemoraSimulator.h"
#include "plugins/micro/run/GVemoraSimulatorPrivate.h"
#include "plugins/micro/vehicles/GKSimVehicleActionMenu.h"
#include "simlibs/dynassign/manager/DTAManager.h"

#include <memory>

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
    GVemoraSimulator::module = this;
    GTulvexSimControlDialog::module = this;
}

GTulvexModule::~GTulvexModule()
{
    if (GVemoraSimulatorPrivate::gm == this)
        GVemoraSimulatorPrivate::gm = nullptr;
    if (GVemoraSimulator::module == this)
        GVemoraSimulator::module = nullptr;
    if (GTulvexSimControlDialog::module == this)
        GTulvexSimControlDialog::module = nullptr;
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
    // The registry owns the menu and drops it with the model.
    if (GKType* vehicles = model->getType(QStringLiteral("GKSimVehicle")))
        GKGUISystem::getGUISystem().addMenu(vehicles, new GKSimVehicleActionMenu(), true, true);
    if (GKType* replications = model->getType(QStringLiteral("GKReplication")))
        GKGUISystem::getGUISystem().addMenu(
            replications, new GKReplicationTulvexActionMenu(this), true, true);
    const QStringList all { QStringLiteral("all") };
    createSectionAttributes(model, nullptr, all);
    createDetectorAttributes(model, nullptr, all);
    createNodeAndTurningAttributes(model, nullptr, all);
}

void GTulvexModule::docClosed(GGui* gui, GKModel* model)
{
    deleteSimulator();
    if (currentModel == model)
        currentModel = nullptr;
    GKPlugin::docClosed(gui, model);
}

GVemoraSimulator* GTulvexModule::getCreateSimulator(GKModel* model)
{
    if (!simulator)
        simulator = new GVemoraSimulator();
    simulator->setModel(model);
    setEnabledMenuItemsWithSim(true);
    return simulator;
}

void GTulvexModule::deleteSimulator()
{
    if (!simulator)
        return;
    if (GVemoraSimulatorPrivate* run = simulator->getSimulator())
        run->deleteSimControl();
    if (simulator->isRunning())
        simulator->exit(0);
    if (GVemoraSimulatorPrivate* run = simulator->getSimulator())
        if (DTAManager* manager = run->getDTAManager())
            manager->setFinishSimulation();
    setEnabledMenuItemsWithSim(false);
    if (disableDelete)
        return;
    GVemoraSimulator* going = simulator;
    simulator = nullptr;
    // A simulator whose simulate() is on the stack goes once control is back in the event loop.
    if (going->isInsideRun()) {
        going->markDestroyed();
        going->deleteLater();
    } else {
        delete going;
    }
}

bool GTulvexModule::isSimulatorAvailable() const
{
    if (!simulator || simulator->isSimulatorAvailable())
        return true;
    const GVemoraSimulatorPrivate* run = simulator->getSimulator();
    const DTAManager* manager = run ? run->getDTAManager() : nullptr;
    return !(manager && manager->getIsSimulating());
}

void GTulvexModule::setEnabledMenuItemsWithSim(bool enable)
{
    if (simulator && simulator->getModel())
        simulator->getModel()->setDrawInvisibleSections(!enable);
}

void GTulvexModule::simulateReplication(GKReplication* replication, int mode, unsigned int)
{
    if (!replication || !replication->getModel())
        return;
    if (!isSimulatorAvailable())
        return;
    deleteSimulator();
    GKModel* model = replication->getModel();
    // Without a window nobody could step an animated run.
    const int used = model->getGui() ? mode : 2;
    GVemoraSimulator* made = getCreateSimulator(model);
    made->addSimulationTask(replication, used, QString());
    made->simulate();
}

bool GTulvexModule::simulateBatch(void* object)
{
    auto* replication = dynamic_cast<GKReplication*>(static_cast<GKObject*>(object));
    if (!replication || !replication->getModel())
        return false;
    if (!isSimulatorAvailable()) {
        replication->getModel()->getLog().addError(
            tr("Vemora is simulating a network right now, wait until it "
               "completes the current simulation before starting a new one"));
        return false;
    }
    deleteSimulator();
    GVemoraSimulator* made = getCreateSimulator(replication->getModel());
    made->addSimulationTask(replication, 2, QString());
    return made->simulate() && replication->getSimulationStatus() == 3;
}

bool GTulvexModule::readResult(GKReplication* replication)
{
    GKModel* model = replication ? replication->getModel() : nullptr;
    if (!model)
        return false;
    auto connection = std::make_unique<YXDBConnection>();
    const bool restored = connection->restoreData(replication);
    GGui* gui = model->getGui();
    if (GView* view = gui ? gui->getActiveView(model) : nullptr) {
        GKSQLStatisticalCalculator& results = connection->getCalculator();
        const QDateTime start = results.getStartDate();
        const QDateTime first = start.addSecs(results.getInterval().toSeconds());
        GKContext context;
        context.setTime(first, start.addSecs(results.getDuration().toSeconds()), first, 0);
        view->setTimeContext(context);
    }
    connection.reset();
    if (gui) {
        gui->invalidateViews(false);
        gui->updateEditors();
    }
    return restored;
}

bool GTulvexModule::retrieveResults(GKReplication* replication)
{
    GKExperiment* experiment = replication ? replication->getExperiment() : nullptr;
    GKScenario* scenario = experiment ? experiment->getScenario() : nullptr;
    if (!scenario)
        return false;
    // Every stored table is read: the restore declares only what these settings ask for.
    const GKScenarioInputData kept = scenario->getInputData();
    GKScenarioInputData data = kept;
    data.setKeepHistoryDet(true);
    data.setKeepHistoryStat(true);
    data.setActivateDetection(true);
    data.setActivateStatistics(true);
    data.enableStoreStatistics(true);
    data.enableStoreDetection(true);
    scenario->setInputData(data);
    const bool restored = readResult(replication);
    scenario->setInputData(kept);
    return restored;
}

bool GTulvexModule::retrieveReplicationData(void* object)
{
    return retrieveResults(dynamic_cast<GKReplication*>(static_cast<GKObject*>(object)));
}

void GTulvexModule::resetAttributes(GKObject*)
{
    // Open editors are refreshed by the window; a model without one has nothing to update.
}

GKColumn* GTulvexModule::createSIColumn(GKModel* model, const char* typeName, const QString& key,
    const QString& label, GKColumn::GKColumnConversion conversion, const QString& unit,
    const QString& translatedUnit, GKObject* originator)
{
    GKType* type = model ? model->getType(QLatin1String(typeName)) : nullptr;
    if (!type)
        return nullptr;
    const QString name = QStringLiteral("DYNAMIC::SI_%1_%2_%3").arg(QLatin1String(typeName), key, QString());
    GKColumn* column = type->getColumn(name, GKType::eOnlyThisType);
    if (!column)
        column = type->addColumn(
            name, tr("%1 SI%2").arg(label, QString()), GKColumn::Double, GKColumn::eTemporal, true);
    if (!column)
        return nullptr;
    column->setConversion(conversion, unit, translatedUnit);
    column->setOriginator(originator);
    column->setContentName({ label, QString() });
    column->setContentNameDescription({ tr("Variable"), tr("Vehicle Type") });
    return column;
}

void GTulvexModule::createSectionAttributes(GKModel* model, GKReplication* originator, const QStringList&)
{
    const QString vehs = QStringLiteral("vehs");
    createSIColumn(model, "GKSection", QStringLiteral("virtual queue"), QStringLiteral("Virtual Queue"),
        GKColumn::eNoConversion, vehs, tr("vehs"), originator);
    createSIColumn(model, "GKSection", QStringLiteral("max virtual queue"),
        QStringLiteral("Maximum Virtual Queue"), GKColumn::eNoConversion, vehs, tr("vehs"), originator);
    createSIColumn(model, "GKSection", QStringLiteral("density"), QStringLiteral("Density"),
        GKColumn::eDensityConversion, QString(), QString(), originator);
}

void GTulvexModule::createNodeAndTurningAttributes(
    GKModel* model, GKReplication* originator, const QStringList&)
{
    createSIColumn(model, "GKNode", QStringLiteral("lost vehicles"), QStringLiteral("Lost Vehicles"),
        GKColumn::eNoConversion, QStringLiteral("vehs"), tr("vehs"), originator);
}

void GTulvexModule::createDetectorAttributes(GKModel* model, GKReplication* originator, const QStringList&)
{
    if (GKColumn* presence = createSIColumn(model, "GKDetector", QStringLiteral("detector si presence"),
            QStringLiteral("Presence"), GKColumn::eNoConversion, QString(), QString(), originator))
        presence->setColumnType(GKColumn::Bool);
    createSIColumn(model, "GKDetector", QStringLiteral("detector si speed"), QStringLiteral("Speed"),
        GKColumn::eSpeedConversion, QString(), QString(), originator);
}

void GTulvexModule::createBusStopAttributes(GKReplication* originator)
{
    GKModel* model = originator ? originator->getModel() : nullptr;
    GKType* type = model ? model->getType(QStringLiteral("GKBusStop")) : nullptr;
    if (!type)
        return;
    const QString name = QStringLiteral("DYNAMIC::simVehsInBusStopAtt");
    if (!type->getColumn(name, GKType::eOnlyThisType))
        type->addColumn(
            name, tr("Simulation Vehicles Inside Stop"), GKColumn::UInt, GKColumn::eTemporal, false);
}

GKPlugin* GTulvexFactory()
{
    theModule = new GTulvexModule();
    return theModule;
}
