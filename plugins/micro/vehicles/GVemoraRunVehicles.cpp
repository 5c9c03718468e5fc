#include "plugins/micro/vehicles/GVemoraRunVehicles.h"

#include "gui/editors/GEditor.h"
#include "gui/mainwindow/GGui.h"
#include "gui/view2d/G2DView.h"
#include "gui/views/GView.h"
#include "gui/views/GViewWindow.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKType.h"
#include "kernel/demand/GKVehicle.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKLayer.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKRoadType.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKTurning.h"
#include "kernel/scenario/GKTSDescription.h"
#include "microkernel/api/QKIApi.h"
#include "microkernel/api/QKIRunServices.h"
#include "microkernel/api/QKIVehicleRecords.h"
#include "microkernel/behaviour/veh.h"
#include "microkernel/demand/VirtualEntranceQueue.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/network/YXKCnxa.h"
#include "microkernel/network/YXKJunction.h"
#include "microkernel/network/YXKSection.h"
#include "microkernel/network/enti.h"
#include "microkernel/run/QKIRun.h"
#include "plugins/micro/dialog/GTulvexSimControlDialog.h"
#include "plugins/micro/vehicles/GKSimVehicle.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {

void createdHook(void* context, void* vehicle)
{
    static_cast<GVemoraRunVehicles*>(context)->vemoraVehicleCreated(nullptr, vehicle);
}

void removedHook(void* context, void* vehicle)
{
    static_cast<GVemoraRunVehicles*>(context)->vemoraVehicleDeleted(vehicle);
}

/// The kernel section whose lane entity holds the vehicle; null inside a junction.
YXKSection* sectionOfEntity(const enti* entity)
{
    return entity && entity->kind != enti::eJunction ? static_cast<YXKSection*>(entity->section) : nullptr;
}

bool isIncident(const veh* vehicle)
{
    return vehicle->type == veh::eObstacle;
}

bool isPublicTransport(const veh* vehicle)
{
    return vehicle->extraInf && vehicle->extraInf->GetExtraInfType() == VehExtraInf::ePT;
}

/// Every object of the type and of its used sub-types, type after type, each in id order.
template <typename T, typename F> void forEachObject(GKModel* model, const QString& typeName, F&& visit)
{
    const GKType* type = model->getType(typeName);
    if (!type)
        return;
    for (const GKCatalog::ObjectMap* objects : model->getCatalog().getUsedSubTypesFromType(type))
        for (GKObject* object : *objects)
            if (T* typed = dynamic_cast<T*>(object))
                visit(typed);
}

} // namespace

GVemoraRunVehicles::GVemoraRunVehicles()
    : ownerThread(std::this_thread::get_id())
{
}

GVemoraRunVehicles::~GVemoraRunVehicles()
{
    // The kernel must not call a run that is gone.
    YXKModel* kernel = YXKModel::getModel();
    if (kernel->vehicleDeletedContext == this) {
        kernel->vehicleDeletedCallback = nullptr;
        kernel->vehicleDeletedContext = nullptr;
    }
    if (kernel->vehicleCreatedContext == this) {
        kernel->vehicleCreatedCallback = nullptr;
        kernel->vehicleCreatedContext = nullptr;
    }
}

bool GVemoraRunVehicles::onModelThread() const
{
    return std::this_thread::get_id() == ownerThread;
}

// ---- time-series descriptions ----

GKTSDescription* GVemoraRunVehicles::vehicleDescription(GKTSDescription*& kept, const char* name,
    int aggregation, const QString& typeName, double minimum, double maximum)
{
    const QTime timeOfDay = QTime(0, 0).addSecs(int(std::trunc(QKIGetTimeSta())));
    const QDateTime now(getStartTime().date(), timeOfDay);
    if (!kept) {
        const int milliseconds = int(std::lround(QKIGetSimulationStepTime() * 1000.0));
        const GKTimeDuration interval(0, 0, 0, milliseconds);
        kept = GKTSDescription::getCreateDescription(QLatin1String(name), now, now, interval,
            GKTSDescription::GKTSDescriptionAggregation(aggregation));
        kept->setTypeName(typeName);
        kept->setMinMax(minimum, maximum);
        kept->setToTimeKnow(false);
    } else {
        kept->setFromTime(now);
        kept->setToTime(now);
    }
    return kept;
}

GKTSDescription* GVemoraRunVehicles::getVehicleDistanceTSDescription()
{
    return vehicleDescription(distanceDescription, "vehicle distance", GKTSDescription::eSumAggregation,
        QCoreApplication::translate("GVemoraRunVehicles", "Distance"), 0.0, 10.0);
}

GKTSDescription* GVemoraRunVehicles::getVehicleSpeedTSDescription()
{
    return vehicleDescription(speedDescription, "vehicle speed", GKTSDescription::eMeanAggregation,
        QCoreApplication::translate("GVemoraRunVehicles", "Speed"), 0.0, 40.0);
}

GKTSDescription* GVemoraRunVehicles::getVehicleAccelerationTSDescription()
{
    return vehicleDescription(accelerationDescription, "vehicle acceleration",
        GKTSDescription::eMeanAggregation, QCoreApplication::translate("GVemoraRunVehicles", "Acceleration"),
        -10.0, 10.0);
}

// ---- mirrors ----

GKSimVehicle* GVemoraRunVehicles::getMirror(const void* vehicle) const
{
    std::lock_guard<std::recursive_mutex> lock(vehicleMutex);
    const auto found = mirrors.find(vehicle);
    return found == mirrors.end() ? nullptr : found->second;
}

void GVemoraRunVehicles::installRemovedHooks()
{
    YXKModel* kernel = YXKModel::getModel();
    if (!kernel->vehicleDeletedCallback) {
        kernel->vehicleDeletedCallback = removedHook;
        kernel->vehicleDeletedContext = this;
    }
}

void GVemoraRunVehicles::installCreatedHook()
{
    YXKModel* kernel = YXKModel::getModel();
    if (!kernel->vehicleCreatedCallback) {
        kernel->vehicleCreatedCallback = createdHook;
        kernel->vehicleCreatedContext = this;
    }
}

GKSimVehicle* GVemoraRunVehicles::makeMirror(GKGeoObject* where, void* vehicle)
{
    auto* record = static_cast<veh*>(vehicle);
    GKModel* model = getModel();
    const GKReplication::GKSimulationMode mode = getSimulationMode();
    GKReplication* replication = getReplication();
    if (!model)
        return nullptr;
    if (mode != GKReplication::eAnimated && !(replication && replication->isEnabledVehiclesInBatch()))
        return nullptr;
    const QString typeName = isIncident(record) ? QStringLiteral("GKSimIncident")
        : isPublicTransport(record)             ? QStringLiteral("GKSimPTVehicle")
                                                : QStringLiteral("GKSimVehicle");
    auto* mirror = dynamic_cast<GKSimVehicle*>(GKSystem::newObject(typeName, model, -2, true));
    if (!mirror)
        return nullptr;
    mirror->setTemporal(true);
    mirror->setSimulator(this);
    if (record->type >= 1) {
        const GKMobileAgent* type = getVehicleTypeFromVemoraType(record->type);
        mirror->setVehicleType(type);
        if (mode == GKReplication::eAnimated) {
            const auto* vehicleType = dynamic_cast<const GKVehicle*>(type);
            if (vehicleType && vehicleType->isArticulated())
                mirror->setArticulated(true);
        }
        mirror->initColumns();
        const GKSimVehicleColumns& columns = GKSimVehicle::getColumns(model);
        if (columns.distanceTSAtt)
            mirror->setDataValueInTS(
                columns.distanceTSAtt, -1, 0.0, 0.0, getVehicleDistanceTSDescription(), 0);
        if (columns.speedTSAtt)
            mirror->setDataValueInTS(columns.speedTSAtt, -1, 0.0, 0.0, getVehicleSpeedTSDescription(), 0);
        if (columns.accelerationTSAtt)
            mirror->setDataValueInTS(
                columns.accelerationTSAtt, -1, 0.0, 0.0, getVehicleAccelerationTSDescription(), 0);
    }
    mirrors[record] = mirror;
    mirror->setVemoraVehicle(record);
    if (mode == GKReplication::eAnimated) {
        GKGeoObject* place = where;
        if (!place) {
            if (YXKSection* section = sectionOfEntity(record->currentEntity))
                place = section->modelObject;
        }
        if (place && place->getLayer())
            model->getGeoModel().add(place->getLayer(), mirror);
    }
    installRemovedHooks();
    return mirror;
}

void GVemoraRunVehicles::vemoraVehicleCreated(GKGeoObject* where, void* vehicle)
{
    if (!vehicle)
        return;
    std::lock_guard<std::recursive_mutex> lock(vehicleMutex);
    mirrorVehicle(where, vehicle);
    // Told now, on whatever thread: the kernel's record is only sure to live during the hook.
    vehicleEntered(vehicle);
}

void GVemoraRunVehicles::mirrorVehicle(GKGeoObject* where, void* vehicle)
{
    if (mirrors.find(vehicle) != mirrors.end())
        return;
    if (onModelThread()) {
        makeMirror(where, vehicle);
        return;
    }
    // Model objects are made on the model's thread only: at the end of the step.
    const bool queued = std::any_of(queuedChanges.begin(), queuedChanges.end(),
        [vehicle](const QueuedChange& queued) { return queued.creationOf == vehicle; });
    if (!queued)
        queuedChanges.push_back({ [this, where, vehicle] {
                                     std::lock_guard<std::recursive_mutex> lock(vehicleMutex);
                                     mirrorVehicle(where, vehicle);
                                 },
            vehicle, nullptr });
}

void GVemoraRunVehicles::vemoraVehicleDeleted(void* vehicle)
{
    if (!vehicle)
        return;
    GKSimVehicle* mirror = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(vehicleMutex);
        vehicleLeaving(vehicle);
        // A vehicle that leaves in the step it came in never gets its mirror: the kernel frees
        // its record.
        queuedChanges.erase(
            std::remove_if(queuedChanges.begin(), queuedChanges.end(),
                [vehicle](const QueuedChange& queued) { return queued.creationOf == vehicle; }),
            queuedChanges.end());
        const auto found = mirrors.find(vehicle);
        if (found == mirrors.end())
            return;
        mirror = found->second;
        mirrors.erase(found);
        // The kernel frees its record after this call: the mirror must not read it any more.
        mirror->setVemoraVehicle(nullptr);
        if (!onModelThread()) {
            queuedChanges.push_back({ [this, mirror] { deleteVehicle(mirror, true); }, nullptr, mirror });
            return;
        }
    }
    deleteVehicle(mirror, true);
}

void GVemoraRunVehicles::queueModelChange(std::function<void()> change)
{
    if (!change)
        return;
    std::lock_guard<std::recursive_mutex> lock(vehicleMutex);
    queuedChanges.push_back({ std::move(change), nullptr, nullptr });
}

void GVemoraRunVehicles::applyQueuedModelChanges()
{
    if (!onModelThread())
        return;
    std::vector<QueuedChange> changes;
    {
        std::lock_guard<std::recursive_mutex> lock(vehicleMutex);
        changes.swap(queuedChanges);
    }
    for (QueuedChange& queued : changes)
        queued.change();
}

void GVemoraRunVehicles::clearQueuedModelChanges()
{
    std::lock_guard<std::recursive_mutex> lock(vehicleMutex);
    queuedChanges.clear();
}

void GVemoraRunVehicles::deleteVehicle(GKSimVehicle* mirror, bool removeFromLayer)
{
    if (!mirror)
        return;
    if (simControl)
        vehicleDeletedInControl(mirror);
    GKModel* model = mirror->getModel();
    if (removeFromLayer && model && mirror->getLayer())
        model->getGeoModel().remove(mirror->getLayer(), mirror);
    delete mirror;
}

void GVemoraRunVehicles::setSimControl(GTulvexSimControlDialog* dialog)
{
    simControl = dialog;
}

GTulvexSimControlDialog* GVemoraRunVehicles::getSimControl() const
{
    return static_cast<GTulvexSimControlDialog*>(simControl.data());
}

void GVemoraRunVehicles::deleteSimControl()
{
    GTulvexSimControlDialog* dialog = getSimControl();
    if (!dialog)
        return;
    simControl = nullptr;
    dialog->simulatorDeleted();
    dialog->deleteLater();
}

void GVemoraRunVehicles::vehicleDeletedInControl(GKSimVehicle* mirror)
{
    if (GTulvexSimControlDialog* dialog = getSimControl())
        dialog->vehicleDeleted(mirror);
}

// ---- step update ----

void GVemoraRunVehicles::getCurrentStepVehicles()
{
    applyQueuedModelChanges();
    YXKModel* kernel = YXKModel::getModel();
    for (const auto& entry : kernel->sections)
        if (entry.second)
            getCurrentStepVehiclesInSection(entry.second);
    for (const auto& entry : kernel->GetNodes())
        getCurrentStepVehiclesInJunction(entry.second.get());
}

void GVemoraRunVehicles::getCurrentStepVehiclesInSection(YXKSection* section)
{
    GKSection* place = section->modelObject;
    if (!place || place->isExternallyAdded())
        return;
    std::map<int, int>* turnAreas = G2DView::qualitySetting >= 5 ? getTurnArea(section) : nullptr;
    const GKRoadType* roadType = place->getRoadType();
    const bool drawsIncidents
        = !roadType || !GKRoadType::drawAtt || roadType->getDataValueInt(GKRoadType::drawAtt) < 3;
    // The section's lane entities, side lanes included.
    for (void* entity = section->GetEntities().head; entity; entity = NextElem(entity)) {
        for (void* item = static_cast<enti*>(entity)->vehicles.head; item; item = NextElem(item)) {
            const veh* vehicle = static_cast<const veh*>(item);
            if (vehicle->type >= 1 || (vehicle->type == veh::eObstacle && drawsIncidents))
                updateVehiclefromVemora(section, place, item, turnAreas);
        }
    }
}

void GVemoraRunVehicles::getCurrentStepVehiclesInJunction(void* node)
{
    auto* junction = static_cast<nodo*>(node);
    GKNode* place = junction ? findNode(unsigned(junction->id)) : nullptr;
    if (!place)
        return;
    for (YXKSection* section : junction->incoming) {
        if (!section)
            continue;
        for (int i = 0; i < section->GetNbCnxas(); ++i) {
            YXKCnxa* turning = section->GetCnxa(i);
            if (!turning)
                continue;
            for (void* entity = turning->entities.head; entity; entity = NextElem(entity)) {
                // Entities moved by another simulator in a hybrid run are not ours to show.
                if (static_cast<enti*>(entity)->updateType)
                    continue;
                for (void* item = static_cast<enti*>(entity)->vehicles.head; item; item = NextElem(item))
                    if (static_cast<const veh*>(item)->type >= 1)
                        updateVehiclefromVemora(nullptr, place, item, nullptr);
            }
        }
    }
}

void GVemoraRunVehicles::updateVehiclefromVemora(
    YXKSection* section, GKGeoObject* place, void* vehicle, std::map<int, int>* turnAreas)
{
    auto* record = static_cast<veh*>(vehicle);
    if (!record || record->idVeh == -1 || !place)
        return;
    GKLayer* target = place->getLayer();
    frontPositions.resize(1);
    backPositions.resize(1);
    const enti* entity = record->currentEntity;
    if (entity && entity->points) {
        GKPoint& front = frontPositions.front();
        GKPoint& back = backPositions.front();
        EntityPointAt(entity, record->position, &front.x, &front.y, &front.z);
        EntityPointAt(entity, record->position - record->length, &back.x, &back.y, &back.z);
    }
    GKSimVehicle* mirror = getMirror(record);
    if (mirror) {
        if (getSimulationMode() == GKReplication::eAnimated) {
            if (!section)
                target = getTopLayerForNode(place);
            GKModel* model = getModel();
            if (model && target && mirror->getLayer() != target) {
                if (mirror->getLayer())
                    model->getGeoModel().changeLayer(mirror->getLayer(), target, mirror);
                else
                    model->getGeoModel().add(target, mirror);
            }
        }
        const GKPoint& last = frontPositions.back();
        mirror->setStopped(last.x == mirror->getPosition().x && last.y == mirror->getPosition().y);
    } else {
        vemoraVehicleCreated(place, record);
        mirror = getMirror(record);
        installCreatedHook();
        if (!mirror)
            return;
    }
    mirror->setVemoraVehicle(record);
    if (!mirror->isStopped()) {
        updateVehiclePositions(mirror, section, place, record, frontPositions, backPositions);
        if (section && record->type >= 1 && turnAreas) {
            const auto found = turnAreas->find(QKIVehGetTurningAngle(record));
            if (found != turnAreas->end())
                mirror->setTurnArea(found->second);
        }
        mirror->increaseTick();
    }
    if (mirror->getCollectTS())
        mirror->appendTSValues();
}

void GVemoraRunVehicles::updateVehiclePositions(GKSimVehicle* mirror, YXKSection* section, GKGeoObject* place,
    void* vehicle, const std::vector<GKPoint>& front, const std::vector<GKPoint>& back)
{
    auto* record = static_cast<veh*>(vehicle);
    mirror->setCurrentObject(place);
    int lane = record->currentEntity ? record->currentEntity->lane : -1;
    auto* modelSection = dynamic_cast<GKSection*>(place);
    if (modelSection && section)
        lane = getCorrectTulvexLane(section, modelSection, lane);
    mirror->setGKLane(lane, modelSection);
    if (front.empty() || back.empty())
        return;
    const GKPoint& rear = back.back();
    mirror->setPosition(front.back(), rear.x, rear.y, rear.z);
    mirror->calcCurrentMidPos();
    if (!mirror->isArticulated())
        return;
    ComplementaryInfVeh info {};
    GetComplementaryVehicleInf(record, &info);
    mirror->setLengthOut(info.positionFromEntityEnd);
    YXKModel* kernel = YXKModel::getModel();
    const auto nextOf = [&](int id, int reportedLane, GKSection*& next, int& nextLane) {
        next = nullptr;
        nextLane = reportedLane;
        if (id == -1)
            return;
        GKModel* model = getModel();
        const GKSection* mapped = getSectionOfVemoraId(unsigned(id));
        next
            = mapped && model ? dynamic_cast<GKSection*>(model->getCatalog().find(mapped->getId())) : nullptr;
        nextLane = getCorrectTulvexLane(kernel->GetSection(id), next, reportedLane);
    };
    GKSection* next = nullptr;
    int nextLane = -1;
    nextOf(info.idNextSection, info.nextLane, next, nextLane);
    mirror->setNextGKSection(next, nextLane);
    nextOf(info.idSecondSection, info.secondLane, next, nextLane);
    mirror->setNextNextGKSection(next, nextLane);
}

GKLayer* GVemoraRunVehicles::getTopLayerForNode(GKGeoObject* place)
{
    const auto cached = topLayers.constFind(place);
    if (cached != topLayers.constEnd())
        return cached.value();
    GKLayer* layer = place ? place->getLayer() : nullptr;
    auto* node = dynamic_cast<GKNode*>(place);
    if (!node)
        return layer;
    const auto consider = [&layer](const GKSection* section) {
        GKLayer* other = section ? section->getLayer() : nullptr;
        if (layer && other && other->getLevel() > layer->getLevel()
            && layer->getDrawMode() != GKLayer::eNeverDraw && other->getDrawMode() != GKLayer::eNeverDraw)
            layer = other;
    };
    for (const GKTurning* turning : node->getTurnings()) {
        consider(turning->getOrigin());
        consider(turning->getDestination());
    }
    topLayers.insert(place, layer);
    return layer;
}

void GVemoraRunVehicles::removeAllSimVehiclesAndTrafficLights()
{
    GKModel* model = getModel();
    GKType* type = model ? model->getType(QStringLiteral("GKSimVehicle")) : nullptr;
    if (type) {
        YXKModel* kernel = YXKModel::getModel();
        if (kernel->vehicleDeletedContext == this) {
            kernel->vehicleDeletedCallback = nullptr;
            kernel->vehicleDeletedContext = nullptr;
        }
        {
            std::lock_guard<std::recursive_mutex> lock(vehicleMutex);
            mirrors.clear();
            // Queued mirror changes name objects that go now; other changes stay.
            queuedChanges.erase(
                std::remove_if(queuedChanges.begin(), queuedChanges.end(),
                    [](const QueuedChange& queued) { return queued.creationOf || queued.deletionOf; }),
                queuedChanges.end());
        }
        model->getGeoModel().removeAllObjects(type, true);
        model->removeAllObjects(type);
    }
    QKIVehClearMapVehPosLaneChanging();
}

// ---- per-step data ----

void GVemoraRunVehicles::findStepDataColumns()
{
    GKModel* model = getModel();
    const auto column
        = [model](const char* name) { return model ? model->getColumn(QLatin1String(name)) : nullptr; };
    detectorPresenceAtt = column("DYNAMIC::SI_GKDetector_detector si presence_");
    detectorSpeedAtt = column("DYNAMIC::SI_GKDetector_detector si speed_");
    nodeLostAtt = column("DYNAMIC::SI_GKNode_lost vehicles_");
    sectionDensityAtt = column("DYNAMIC::SI_GKSection_density_");
    sectionQueueAtt = column("DYNAMIC::SI_GKSection_virtual queue_");
    sectionMaxQueueAtt = column("DYNAMIC::SI_GKSection_max virtual queue_");
}

void GVemoraRunVehicles::moveDataToDetectorsEachStep()
{
    // The kernel keeps no instant detection measures yet: no measure is available, so no
    // detector is touched.
}

void GVemoraRunVehicles::moveDataToNodesEachStep()
{
    GKModel* model = getModel();
    if (!nodeLostAtt || !model)
        return;
    const TurningLostVeh& lost = YXKModel::getModel()->lostVehicles;
    forEachObject<GKNode>(model, QStringLiteral("GKNode"), [&](GKNode* node) {
        if (!isOn(node))
            return;
        double total = 0.0;
        for (const GKTurning* turning : node->getTurnings())
            if (turning->getOrigin() && turning->getDestination())
                total += lost.getNbVehs(
                    int(turning->getOrigin()->getId()), int(turning->getDestination()->getId()), 0);
        node->setDataValueDouble(nodeLostAtt, total);
    });
}

void GVemoraRunVehicles::moveDataToSectionsEachStep()
{
    GKModel* model = getModel();
    if (!model)
        return;
    YXKModel* kernel = YXKModel::getModel();
    if (sectionDensityAtt) {
        for (const auto& entry : kernel->sections) {
            GKSection* section = entry.second ? entry.second->modelObject : nullptr;
            if (section && isOn(section))
                section->setDataValueDouble(sectionDensityAtt, entry.second->GetDensity());
        }
    }
    if (!sectionQueueAtt || !sectionMaxQueueAtt)
        return;
    for (const auto& entry : kernel->vehicleQueues) {
        const GKSection* mapped = getSectionOfVemoraId(unsigned(entry.first));
        auto* section
            = mapped ? dynamic_cast<GKSection*>(model->getCatalog().find(mapped->getId())) : nullptr;
        if (!entry.second || !section || !isOn(section))
            continue;
        const auto* queue = dynamic_cast<const VirtualEntranceQueueSection*>(entry.second.get());
        const double waiting = queue ? queue->Size() : 0.0;
        section->setDataValueDouble(sectionQueueAtt, waiting);
        if (section->getDataValueDouble(sectionMaxQueueAtt, GKContext::anyContext) < waiting)
            section->setDataValueDouble(sectionMaxQueueAtt, waiting);
    }
}

// ---- views and editors ----

void GVemoraRunVehicles::resetViews()
{
    GKModel* model = getModel();
    GGui* gui = model ? model->getGui() : nullptr;
    if (!gui)
        return;
    gui->setDefaultViewTimeContext(getSimulationContext());
    for (GViewWindow* window : gui->getOpenViews())
        if (GView* view = window->getView())
            view->setTimeContext(getSimulationContext());
}

void GVemoraRunVehicles::endSimViews()
{
    GKModel* model = getModel();
    if (!model || !model->getGui())
        return;
    resetViews();
    model->getGui()->invalidateViews(false);
}

void GVemoraRunVehicles::updateViews()
{
    GKModel* model = getModel();
    GGui* gui = model ? model->getGui() : nullptr;
    if (!gui)
        return;
    const QDateTime now = getSimulationContext().getNow();
    for (GViewWindow* window : gui->getOpenViews()) {
        GView* view = window->getView();
        if (view && view->getTimeContext().getNow() != now)
            window->setNowTime(now, 0);
    }
    const GKReplication::GKSimulationMode mode = getSimulationMode();
    if (mode == GKReplication::eAnimated || mode == GKReplication::eAnimatedQuickStart)
        gui->invalidateViews(false);
}

void GVemoraRunVehicles::updateEditors(bool)
{
    GKModel* model = getModel();
    GGui* gui = model ? model->getGui() : nullptr;
    if (!gui)
        return;
    // An editor may close while others update: walk a copy.
    const QList<GEditor*> editors = gui->getOpenEditors();
    for (GEditor* editor : editors)
        if (!editor->isClosing())
            editor->update();
}

void GVemoraRunVehicles::forceDrawCars()
{
    if (getSimulationMode() != GKReplication::eAnimated)
        return;
    getCurrentStepVehicles();
    const QDateTime midnight(getStartTime().date(), QTime(0, 0));
    getSimulationContext().setNow(midnight.addMSecs(qint64(std::trunc(QKIGetTimeSta() * 1000.0))), 0);
    updateViews();
}
