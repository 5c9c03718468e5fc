// The extensions of a run: simulation extensions of other plug-ins, created from their registered
// descriptions and called at fixed points of the run, and the scenario's API extension files that
// the kernel loads.
#include "plugins/micro/run/GVemoraSimulatorPrivate.h"

#include "kernel/core/GKLog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSimulatorExtensionDescription.h"
#include "kernel/core/GKSystem.h"
#include "kernel/scenario/GKExperiment.h"
#include "kernel/scenario/GKReplication.h"
#include "kernel/scenario/GKScenario.h"
#include "kernel/scenario/GKScenarioInputData.h"
#include "microkernel/api/QKIApi.h"
#include "microkernel/api/YXExtension.h"
#include "microkernel/behaviour/veh.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/network/YXKCnxa.h"
#include "microkernel/network/YXKJunction.h"
#include "microkernel/network/YXKSection.h"
#include "microkernel/network/enti.h"
#include "microkernel/run/QKIRun.h"
#include "plugins/micro/run/GKVemoraExtension.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

const GKScenarioInputData* inputDataOf(const GKReplication* replication)
{
    const GKExperiment* experiment = replication ? replication->getExperiment() : nullptr;
    const GKScenario* scenario = experiment ? experiment->getScenario() : nullptr;
    return scenario ? &scenario->getInputData() : nullptr;
}

/// The model section a vehicle is on, or the id of the junction that holds its entity.
int sectionIdOf(const veh* vehicle)
{
    const enti* entity = vehicle->currentEntity;
    if (!entity || !entity->section)
        return -1;
    if (entity->kind != enti::eJunction)
        return static_cast<const YXKSection*>(entity->section)->GetIdVRX();
    return static_cast<const nodo*>(entity->section)->id;
}

/// Every vehicle of every lane entity: the sections' in id order, then the junctions'.
template <typename Visit> void forEachKernelVehicle(const YXKModel& kernel, Visit&& visit)
{
    const auto entityVehicles = [&visit](void* entity) {
        for (void* item = static_cast<enti*>(entity)->vehicles.head; item; item = NextElem(item))
            visit(static_cast<veh*>(item));
    };
    for (const auto& entry : kernel.sections)
        if (entry.second)
            for (void* entity = entry.second->GetEntities().head; entity; entity = NextElem(entity))
                entityVehicles(entity);
    for (const auto& entry : kernel.GetNodes()) {
        if (!entry.second)
            continue;
        for (YXKSection* section : entry.second->incoming) {
            for (int i = 0; section && i < section->GetNbCnxas(); ++i)
                if (YXKCnxa* turning = section->GetCnxa(i))
                    for (void* entity = turning->entities.head; entity; entity = NextElem(entity))
                        entityVehicles(entity);
        }
    }
}

} // namespace

void GVemoraSimulatorPrivate::readExtensions()
{
    const GKScenarioInputData* input = inputDataOf(replication);
    if (!input)
        return;
    GKModel* model = getModel();
    const GKSystem& system = GKSystem::getSystem();
    for (const GKScenarioInputData::Entry& entry : input->getVemoraExtensions()) {
        // A project's name reaches only what a plug-in registered under it.
        const GKSimulatorExtensionDescription* description = system.getVemoraExtension(entry.first);
        if (!description)
            continue;
        GKSimulatorExtension* made = description->createExtension();
        auto* extension = dynamic_cast<GKVemoraExtension*>(made);
        if (!extension) {
            delete made;
            continue;
        }
        if (std::find(extensions.begin(), extensions.end(), extension) != extensions.end())
            continue;
        extension->setDescription(description);
        extension->setParameters(entry.second);
        extension->setReplication(replication);
        extension->setSimulator(this);
        extensions.push_back(extension);
        const bool interests[eListCount] = {
            extension->interestedInVehicles(GKVemoraExtension::eVehicleEntering),
            extension->interestedInVehicles(GKVemoraExtension::eVehicleLeaving),
            extension->interestedInVehicles(GKVemoraExtension::eVehicleEachStep),
            extension->interestedInOutput(GKVemoraExtension::eDetectionOutput),
            extension->interestedInOutput(GKVemoraExtension::eStatisticsOutput),
            extension->interestedInOutput(GKVemoraExtension::ePathStatisticsOutput),
            extension->interestedInControlPlanChanges(),
            extension->interestedInVirtualStep(),
        };
        for (int list = 0; list < eListCount; ++list)
            if (interests[list])
                interested[list].push_back(extension);
        if (model)
            model->getLog().addInfo(
                tr("Loading Enhanced Vemora API %1.").arg(description->getName().toHtmlEscaped()));
    }
}

void GVemoraSimulatorPrivate::prepareExtensions()
{
    const GKScenarioInputData* input = inputDataOf(replication);
    if (!input || input->getExtensions().isEmpty())
        return;
    GKModel* model = getModel();
    extensionFiles.clear();
    for (const GKScenarioInputData::Entry& entry : input->getExtensions()) {
        bool number = false;
        if (entry.second.toInt(&number) != 1 || !number)
            continue;
        QString path = entry.first;
        // The kernel opens the file itself, never a name a loader would search for.
        QString canonical;
        if (model && model->checkAndFixPath(path, tr("Missing Vemora Extension"))) {
            const QFileInfo found(QFileInfo(path).canonicalFilePath());
            if (found.isFile())
                canonical = found.absoluteFilePath();
        }
        if (canonical.isEmpty()) {
            if (model)
                model->getLog().addError(
                    tr("Loading Vemora API %1 not loaded (missing file).").arg(path.toHtmlEscaped()));
            continue;
        }
        extensionFiles.append(canonical);
        if (model)
            model->getLog().addInfo(tr("Loading Vemora API %1.").arg(path.toHtmlEscaped()));
    }
    std::vector<QByteArray> names;
    std::vector<const char*> paths;
    names.reserve(size_t(extensionFiles.size()));
    for (const QString& file : extensionFiles) {
        names.push_back(QFile::encodeName(file));
        paths.push_back(names.back().constData());
    }
    const QKIExtensionsScenario list { int(paths.size()), paths.data() };
    QKILoadExtensionsScenario(&list);
}

bool GVemoraSimulatorPrivate::initExtensions()
{
    GKSQLStatisticalCalculator* calculator = QKIGetStatisticalCalculator();
    for (GKVemoraExtension* extension : extensions) {
        extension->init();
        if (extension->isAborted())
            return false;
        if (calculator)
            extension->initStatistics(calculator);
    }
    return true;
}

void GVemoraSimulatorPrivate::preManageExtensions(double time)
{
    for (GKVemoraExtension* extension : extensions)
        extension->preManage(time);
    // Policy requests of the API wait for the run's policies, which are not kept yet.
}

void GVemoraSimulatorPrivate::setOutputsAvailable(bool value)
{
    const std::pair<bool, ExtensionList> kinds[] = { { detectionReady, eDetectionList },
        { statisticsReady, eStatisticsList }, { pathStatisticsReady, ePathStatisticsList } };
    for (const auto& kind : kinds) {
        if (!kind.first)
            continue;
        for (GKVemoraExtension* extension : interested[kind.second]) {
            if (kind.second == eDetectionList)
                extension->setDetectionAvailable(value);
            else if (kind.second == eStatisticsList)
                extension->setStatsAvailable(value);
            else
                extension->setPathStatsAvailable(value);
        }
    }
}

void GVemoraSimulatorPrivate::readSimulationOrder()
{
    int parameter = 0;
    if (const int order = VRXGetSimulationOrder(&parameter)) {
        apiOrder = order;
        apiOrderParameter = parameter;
    }
}

void GVemoraSimulatorPrivate::postManageExtensions(double time)
{
    apiOrder = 0;
    apiOrderParameter = 0;
    setOutputsAvailable(true);
    for (GKVemoraExtension* extension : extensions) {
        extension->postManage(time);
        readSimulationOrder();
    }
    // API extensions give their orders inside the kernel step: read even without extensions here.
    readSimulationOrder();
    for (GKVemoraExtension* extension : interested[eEachStepList])
        reportVehicles(extension);
    setOutputsAvailable(false);
}

void GVemoraSimulatorPrivate::executeVirtualStepExtensions(double time)
{
    for (GKVemoraExtension* extension : interested[eVirtualStepList])
        extension->postManageVirtual(time);
}

void GVemoraSimulatorPrivate::reportVehicles(GKVemoraExtension* extension)
{
    if (!extension)
        return;
    YXKModel& kernel = *YXKModel::getModel();
    std::vector<veh*> removed;
    forEachKernelVehicle(kernel, [&](veh* vehicle) {
        if (vehicle->type <= 0)
            return;
        // Each call decides for its own vehicle: a flag left set would take every later one too.
        bool remove = false;
        extension->processVehicle(vehicle, remove);
        if (remove)
            removed.push_back(vehicle);
    });
    for (veh* vehicle : removed)
        QKIRemoveVehicleFromSystem(vehicle);
}

void GVemoraSimulatorPrivate::pauseExtensions()
{
    for (GKVemoraExtension* extension : extensions)
        extension->pause();
}

void GVemoraSimulatorPrivate::resumeExtensions()
{
    for (GKVemoraExtension* extension : extensions)
        extension->resume();
}

void GVemoraSimulatorPrivate::finishExtensions()
{
    for (GKVemoraExtension* extension : extensions)
        extension->finish();
}

void GVemoraSimulatorPrivate::deleteExtensions()
{
    for (GKVemoraExtension* extension : extensions)
        delete extension;
    extensions.clear();
    for (std::vector<GKVemoraExtension*>& list : interested)
        list.clear();
}

void GVemoraSimulatorPrivate::removeExtension(GKVemoraExtension* extension)
{
    const auto removeFirst = [extension](std::vector<GKVemoraExtension*>& list) {
        const auto found = std::find(list.begin(), list.end(), extension);
        if (found != list.end())
            list.erase(found);
    };
    removeFirst(extensions);
    for (std::vector<GKVemoraExtension*>& list : interested)
        removeFirst(list);
}

GKVemoraExtension* GVemoraSimulatorPrivate::getExtension(const QString& internalName) const
{
    for (GKVemoraExtension* extension : extensions) {
        const GKSimulatorExtensionDescription* description = extension->getDescription();
        if (description && description->getInternalName() == internalName)
            return extension;
    }
    return nullptr;
}

void GVemoraSimulatorPrivate::controlPlanChanged(int junction)
{
    for (GKVemoraExtension* extension : interested[eControlPlanList])
        extension->intersectionControlPlanChanged(junction);
}

void GVemoraSimulatorPrivate::vehicleEntered(void* vehicle)
{
    const auto* record = static_cast<const veh*>(vehicle);
    if (record->type < 1)
        return;
    if (RegisterFunctions::getRegisterFunctions())
        RegisterFunctions::ExecuteEnterVehicle(record->idVeh, sectionIdOf(record));
    for (GKVemoraExtension* extension : interested[eEnteringList])
        extension->newVehicle(vehicle);
}

void GVemoraSimulatorPrivate::vehicleLeaving(void* vehicle)
{
    const auto* record = static_cast<const veh*>(vehicle);
    if (record->type >= 1 && RegisterFunctions::getRegisterFunctions())
        RegisterFunctions::ExecuteFinishVehicle(record->idVeh, sectionIdOf(record));
    for (GKVemoraExtension* extension : interested[eLeavingList])
        extension->removeVehicle(vehicle);
}
