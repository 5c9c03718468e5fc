#include "plugins/micro/run/GVemoraSimulatorPrivate.h"

#include "kernel/core/GKLog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKPreferencesValues.h"
#include "kernel/demand/GKTrafficDemand.h"
#include "kernel/network/GKSection.h"
#include "kernel/scenario/GKExperiment.h"
#include "kernel/scenario/GKReplication.h"
#include "kernel/scenario/GKScenario.h"
#include "microkernel/input/QKIBuildNetwork.h"
#include "microkernel/model/YXKModel.h"
#include "plugins/micro/connection/GVemoraConnection.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>

#include <chrono>

GTulvexModule* GVemoraSimulatorPrivate::gm = nullptr;

GVemoraSimulatorPrivate::GVemoraSimulatorPrivate() = default;

GVemoraSimulatorPrivate::~GVemoraSimulatorPrivate()
{
    endRun();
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
    clearVemoraIds();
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

bool GVemoraSimulatorPrivate::prepareVemora(GKReplication* value)
{
    GKModel* model = value ? value->getModel() : nullptr;
    const GKExperiment* experiment = value ? value->getExperiment() : nullptr;
    GKScenario* scenario = experiment ? experiment->getScenario() : nullptr;
    GKTrafficDemand* demand = scenario ? scenario->getDemand() : nullptr;
    auto fail = [model]() {
        if (model)
            model->getLog().addError(
                QCoreApplication::translate("GVemoraSimulatorPrivate", "Error: Cannot Simulate"));
        return false;
    };
    if (!demand || !demand->isValid(true))
        return fail();
    if (buildNetwork(value) != 0)
        return fail();
    if (connection->setTulvexDemand(scenario, nullptr) != 0)
        return fail();
    return true;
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
