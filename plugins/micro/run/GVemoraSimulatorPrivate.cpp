#include "plugins/micro/run/GVemoraSimulatorPrivate.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKPreferencesValues.h"
#include "kernel/demand/GKTrafficDemand.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKSectionLane.h"
#include "kernel/scenario/GKExperiment.h"
#include "kernel/scenario/GKReplication.h"
#include "kernel/scenario/GKScenario.h"
#include "kernel/scenario/GKScenarioInputData.h"
#include "kernel/scene/GKMobileAgent.h"
#include "microkernel/api/QKIApi.h"
#include "microkernel/api/QKIRunServices.h"
#include "microkernel/input/QKIBuildNetwork.h"
#include "microkernel/model/SimulationState.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/network/YXKSection.h"
#include "microkernel/run/QKIRun.h"
#include "plugins/micro/connection/GVemoraConnection.h"
#include "simlibs/dynassign/manager/DTAManager.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>

#include <chrono>

GTulvexModule* GVemoraSimulatorPrivate::gm = nullptr;

GVemoraSimulatorPrivate::GVemoraSimulatorPrivate() = default;

GVemoraSimulatorPrivate::~GVemoraSimulatorPrivate()
{
    removeAllSimVehiclesAndTrafficLights();
    deleteSimControl();
    deleteExtensions();
    finishSimulator();
    endRun();
    if (DTAManager* manager = DTAManager::getManagerWithoutCreate();
        manager && manager->getSimulator() == this)
        manager->setSimulatorOnly(nullptr);
    YXKModel& kernel = *YXKModel::getModel();
    if (kernel.pluginContext == this)
        kernel.pluginContext = nullptr;
    // The manager may be cleared after this run: the kernel must not keep reaching it.
    if (getDTAManager() && kernel.assignmentManager == getDTAManager())
        kernel.assignmentManager = nullptr;
}

int GVemoraSimulatorPrivate::getSimulationOrderFromAPI(double* parameter)
{
    if (parameter)
        *parameter = apiOrderParameter;
    return apiOrder;
}

void GVemoraSimulatorPrivate::setDrawVehicles(bool value)
{
    drawVehicles = value;
    if (!value)
        QKIVehClearMapVehPosLaneChanging();
}

void GVemoraSimulatorPrivate::enableCAM(bool value)
{
    nodeDataEachStep = value;
    YXKModel::getModel()->lostVehicles.setEnabled(value);
}

void GVemoraSimulatorPrivate::preferencesChanged(GKModel* model)
{
    if (!model)
        return;
    GKPreferencesValues& preferences = model->getPreferences();
    auto integer
        = [&preferences](const char* key) { return preferences.getValue(QLatin1String(key)).toInt(); };
    warnings = integer("DYNAMIC::Simulation::showSimulationWarnings") > 0;
    simple = integer("GGui::View2D::simpleVehicleDrawing") > 0;
    const QString colour = preferences.getValue(QStringLiteral("DYNAMIC::Simulation::IncidentsColor"));
    if (!colour.isEmpty())
        incidentsColor.setNamedColor(colour);
}

double GVemoraSimulatorPrivate::getInitialSimTime() const
{
    return QTime(0, 0).secsTo(startTime.time());
}

double GVemoraSimulatorPrivate::getAbsoluteSimTime() const
{
    return QKIGetTimeSta();
}

double GVemoraSimulatorPrivate::getCycle() const
{
    return QKIGetSimulationStepTime();
}

double GVemoraSimulatorPrivate::getRelativeSimTime() const
{
    return QKIGetSimulationStepTime() * stepCount;
}

double GVemoraSimulatorPrivate::getTime() const
{
    return QKIGetCurrentSimulationTime();
}

bool GVemoraSimulatorPrivate::isStationary() const
{
    return QKICheckIsStationary() != 0;
}

double GVemoraSimulatorPrivate::getTimeSta() const
{
    return QKIGetTimeSta();
}

bool GVemoraSimulatorPrivate::canFinishNetworkLoadingDTA() const
{
    return QKICheckEndSimulation() != 0;
}

void GVemoraSimulatorPrivate::dynamicalRouteChange()
{
    // The kernel keeps no route re-evaluation of its own yet; vehicles keep their paths.
}

int GVemoraSimulatorPrivate::getNumberVehicles() const
{
    return YXKModel::getModel()->vehicleTypeCount;
}

void GVemoraSimulatorPrivate::getNumberVehicles(
    int type, int* waiting, int* inside, int* out, int* lostIn, int* lostOut) const
{
    const SimulationState* state = YXKModel::getModel()->getSimulationState();
    auto put = [](int* target, int value) {
        if (target)
            *target = value;
    };
    put(waiting, state ? state->GetVehWaiting(type) : -1);
    put(inside, state ? state->GetVehIn(type) : -1);
    put(out, state ? state->GetVehOut(type) : -1);
    put(lostIn, state ? state->GetVehLostIn(type) : -1);
    put(lostOut, state ? state->GetVehLostOut(type) : -1);
}

void GVemoraSimulatorPrivate::getVehicleName(int index, QString& name) const
{
    name = YXKModel::getModel()->GetNameVehType(index);
}

void GVemoraSimulatorPrivate::deactiveOutputs()
{
    if (DTAManager* manager = getDTAManager())
        manager->enablePathStats(false);
}

void GVemoraSimulatorPrivate::activeOutputs()
{
    if (DTAManager* manager = getDTAManager())
        manager->enablePathStats(true);
}

bool GVemoraSimulatorPrivate::slowOutputsActive() const
{
    const GKExperiment* experiment = replication ? replication->getExperiment() : nullptr;
    const GKScenario* scenario = experiment ? experiment->getScenario() : nullptr;
    if (!scenario)
        return false;
    const GKScenarioInputData& input = scenario->getInputData();
    const bool stored = input.storeStatisticsEnabled() && input.getActivateStatistics();
    const bool any = input.getSectionsStatistics() || input.getTurnsStatistics()
        || input.getSystemStatistics() || input.getMatrixStatistics() || input.getPTStatistics()
        || input.getStreamsStatistics() || input.getFuelConsumption() || input.getPollutionEmission();
    return (stored && any) || input.getSavePathStatistics()
        || (input.getKeepHistoryPathStat() && input.getActivatePathStat());
}

void GVemoraSimulatorPrivate::setInterChangeHybridVehiclesCallback(void (*callback)(void*, void*))
{
    YXKModel::getModel()->setInterChangeHybridVehsCallback(callback);
}

GKModel* GVemoraSimulatorPrivate::getModel() const
{
    return replication ? replication->getModel() : nullptr;
}

int GVemoraSimulatorPrivate::buildNetwork(GKReplication* value)
{
    endRun();
    replication = value;
    GKModel* model = getModel();
    connection = std::make_unique<GVemoraConnection>(this);
    // Kernel ids of earlier preparations keep naming their sections.
    kernelIds.clear();
    polylines.clear();
    restricted = false;
    simulated.clear();
    YXKModel::getModel()->pluginContext = this;
    connection->init(model, replication);
    connection->setExternFunctions();
    const int roadSide
        = model ? model->getPreferences().getValue(QStringLiteral("GKModel::Location::RoadSide")).toInt() : 0;
    const GKScenario* scenario = connection->getScenario();
    const GKTrafficDemand* demand = scenario ? scenario->getDemand() : nullptr;
    const QFileInfo file(model ? model->getDocumentFileName() : QString());
    const QString name = file.fileName();
    const QString folder = file.absolutePath();
    const auto started = std::chrono::steady_clock::now();
    const int result = QKIBuildNetworkFromRX(reinterpret_cast<const char16_t*>(name.utf16()),
        reinterpret_cast<const char16_t*>(folder.utf16()), roadSide,
        model && model->getNetworkUnits() == 1 ? 1 : 0,
        demand && demand->getDemandType() == GKTrafficDemand::eODMatrix ? 1 : 0);
    qDebug("Build Net took %.2f s",
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    if (result != 0)
        return result;
    GKBBox box = connection->getBBox();
    box.expandWidth(10.0);
    box.expandHeight(10.0);
    YXKModel::getModel()->SetWorldCoordinates(
        box.from.x, box.from.y, box.from.z, box.to.x, box.to.y, box.to.z);
    return 0;
}

void GVemoraSimulatorPrivate::endRun()
{
    connection.reset();
    for (auto& parts : kernelIds)
        for (auto& entry : parts)
            entry.second = nullptr;
}

bool GVemoraSimulatorPrivate::isOn(const GKGeoObject* object) const
{
    if (!object)
        return false;
    return !restricted || simulated.contains(object);
}

void GVemoraSimulatorPrivate::setSimulatedObjects(const QSet<GKGeoObject*>& objects)
{
    restricted = true;
    simulated.clear();
    for (GKGeoObject* object : objects)
        simulated.insert(object);
}

void GVemoraSimulatorPrivate::setVemoraId(const GKSection* section, unsigned int part, unsigned int id)
{
    if (!section)
        return;
    QVector<QPair<unsigned int, YXKSection*>>& parts = kernelIds[section];
    if (parts.size() < int(part) + 1)
        parts.resize(int(part) + 1);
    parts[int(part)] = qMakePair(id, static_cast<YXKSection*>(nullptr));
    sectionOfKernelId[id] = section;
}

unsigned int GVemoraSimulatorPrivate::getVemoraId(const GKSection* section, int part) const
{
    if (!section)
        return 0;
    const int parts = connection ? connection->getNbMicroParts(section) : 0;
    if (part < 0)
        part = parts - 1;
    if (parts < 2 || part >= parts)
        return section->getId();
    auto found = kernelIds.constFind(section);
    if (found == kernelIds.constEnd() || part < 0 || part >= found->size())
        return section->getId();
    return found->at(part).first;
}

const QVector<QPair<unsigned int, YXKSection*>>* GVemoraSimulatorPrivate::getVemoraIds(
    const GKSection* section) const
{
    auto found = kernelIds.constFind(section);
    return found != kernelIds.constEnd() ? &found.value() : nullptr;
}

const GKSection* GVemoraSimulatorPrivate::getSectionOfVemoraId(unsigned int id) const
{
    auto found = sectionOfKernelId.find(id);
    return found != sectionOfKernelId.end() ? found->second : nullptr;
}

void GVemoraSimulatorPrivate::clearVemoraIds()
{
    kernelIds.clear();
    sectionOfKernelId.clear();
}

void GVemoraSimulatorPrivate::buildYXKSectionMaps()
{
    const YXKModel* kernel = YXKModel::getModel();
    for (auto& parts : kernelIds)
        for (auto& entry : parts)
            entry.second = kernel->GetSection(int(entry.first));
}

const GKPoints& GVemoraSimulatorPrivate::calculatePolyline(const GKBezierCurve* curve)
{
    static const GKPoints none;
    if (!curve)
        return none;
    auto found = polylines.find(curve);
    if (found == polylines.end()) {
        GKPoints polyline;
        curve->calculatePolyline(polyline, GKPoints::gkDefaultBezierPoints);
        found = polylines.insert(curve, polyline);
    }
    return found.value();
}

void GVemoraSimulatorPrivate::setPolyline(const GKBezierCurve* curve, const GKPoints& polyline)
{
    if (curve)
        polylines.insert(curve, polyline);
}

GKNode* GVemoraSimulatorPrivate::findNode(unsigned int id)
{
    GKModel* model = getModel();
    return model ? dynamic_cast<GKNode*>(model->getCatalog().find(id)) : nullptr;
}

int GVemoraSimulatorPrivate::getCorrectTulvexLane(YXKSection* part, GKSection* section, int lane)
{
    if (!part || !section || section->getNbLanes() == 0)
        return lane;
    if (part->GetNbLanes() == int(section->getNbLanes()))
        return lane;
    const GKSectionLane& last = section->getLane(section->getNbLanes() - 1);
    if (last.getInitialOffset() == 0.0f && last.getFinalOffset() == 0.0f)
        return lane;
    for (int i = 0; i < part->laterals && i < 2; ++i)
        if (part->lateral[i].kind == 1 || part->lateral[i].kind == 3)
            return lane;
    return lane + 1;
}

void GVemoraSimulatorPrivate::findVehicleTypes()
{
    const YXKModel& kernel = *YXKModel::getModel();
    GKModel* model = getModel();
    // The kernel keeps its types at positions 1..n.
    const int types = std::min<int>(kernel.vehicleTypeCount, int(kernel.vehicleTypes.size()) - 1);
    vehicleAgents.fill(nullptr, std::max(types, 0) + 1);
    for (int i = 1; i <= types; ++i) {
        const vehmodal& type = kernel.vehicleTypes[size_t(i)];
        GKObject* object = model ? model->getCatalog().find(unsigned(type.id)) : nullptr;
        vehicleAgents[i] = dynamic_cast<GKMobileAgent*>(object);
        if (!vehicleAgents[i])
            qDebug("NULL veh Type called %s with id %d", qPrintable(kernel.GetNameVehType(i)), type.id);
    }
}

GKMobileAgent* GVemoraSimulatorPrivate::getVehicleTypeFromVemoraType(int type) const
{
    return type >= 1 && type < vehicleAgents.size() ? vehicleAgents[type] : nullptr;
}
