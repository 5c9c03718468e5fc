#include "microkernel/input/QKIBuildNetwork.h"

#include "microkernel/model/YXKModel.h"
#include "microkernel/network/YXKCnxa.h"
#include "microkernel/network/YXKJunction.h"
#include "microkernel/network/YXKSection.h"
#include "microkernel/network/enti.h"
#include "microkernel/run/KernelMessages.h"

#include <QDebug>
#include <QString>

#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <utility>

namespace {

QString fromUtf16(const char16_t* text)
{
    return text ? QString::fromUtf16(text) : QString();
}

int connectionKey(const EntiSuccessorLink* link)
{
    return link->connection ? link->connection->exitAngle : 0;
}

/// Stable sort of an entity's successor links by angle key.
void sortSuccessors(enti* entity)
{
    std::vector<EntiSuccessorLink*> links;
    while (void* link = RemoveFirstElem(&entity->successors))
        links.push_back(static_cast<EntiSuccessorLink*>(link));
    std::stable_sort(links.begin(), links.end(), [](const EntiSuccessorLink* a, const EntiSuccessorLink* b) {
        return connectionKey(a) < connectionKey(b);
    });
    for (EntiSuccessorLink* link : links)
        InsertLastElem(&entity->successors, link);
}

/// Clears what a failed build left and hands its code back.
int failBuild(YXKModel& model, int code)
{
    model.Reset();
    return code;
}

} // namespace

int CheckLaneWayOuts(YXKModel& model)
{
    for (const auto& entry : model.sections)
        for (void* e = entry.second->GetEntities().head; e; e = NextElem(e)) {
            auto* entity = static_cast<enti*>(e);
            if (entity->kind == enti::eOnRamp || entity->numSuccessors != 0) {
                sortSuccessors(entity);
                continue;
            }
            return PrintKernelMessage(1033, int(entity->lane), entry.first);
        }
    return 0;
}

void BuildEntityArray(YXKModel& model)
{
    std::map<std::pair<int, int>, enti*> junctionEntities;
    std::vector<enti*> laneEntities;
    for (const auto& entry : model.sections) {
        YXKSection* section = entry.second;
        for (int i = 0; i < section->GetNbCnxas(); ++i)
            for (void* e = section->GetCnxa(i)->entities.head; e; e = NextElem(e)) {
                auto* entity = static_cast<enti*>(e);
                const auto* junction = static_cast<const nodo*>(entity->section);
                junctionEntities[{ junction ? junction->id : 0, entity->lane }] = entity;
            }
        for (void* e = section->GetEntities().head; e; e = NextElem(e))
            laneEntities.push_back(static_cast<enti*>(e));
    }
    model.entities.clear();
    model.entities.reserve(junctionEntities.size() + laneEntities.size());
    for (const auto& entry : junctionEntities)
        model.entities.push_back(entry.second);
    model.junctionEntityCount = static_cast<int>(junctionEntities.size());
    model.entities.insert(model.entities.end(), laneEntities.begin(), laneEntities.end());
}

void BuildLeaderInfoOrder(YXKModel& model)
{
    std::vector<YXKSection*> order;
    std::set<const YXKSection*> listed;
    for (const auto& entry : model.sections)
        if (entry.second->IsAnEntrance()) {
            order.push_back(entry.second);
            listed.insert(entry.second);
        }
    for (size_t i = 0; i < order.size(); ++i) {
        YXKSection* section = order[i];
        for (int c = 0; c < section->GetNbCnxas(); ++c) {
            YXKSection* next = section->GetCnxa(c)->destination;
            if (next && listed.insert(next).second)
                order.push_back(next);
        }
    }
    for (const auto& entry : model.sections)
        if (listed.insert(entry.second).second)
            order.push_back(entry.second);
    model.leaderInfoOrder.clear();
    model.leaderInfoOrder.reserve(model.entities.size());
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        for (void* e = (*it)->GetEntities().head; e; e = NextElem(e)) {
            auto* lane = static_cast<enti*>(e);
            model.leaderInfoOrder.push_back(lane);
            for (int p = 0; p < lane->numPredecessors; ++p)
                if (lane->predecessors[p]->kind == enti::eJunction)
                    model.leaderInfoOrder.push_back(lane->predecessors[p]);
        }
}

int QKIBuildNetworkFromRX(
    const char16_t* fileName, const char16_t* directory, int roadSide, int metric, int withODDemand)
{
    const auto started = std::chrono::steady_clock::now();
    YXKModel& model = *YXKModel::getModel();
    model.roadSide = roadSide;
    model.metricUnits = metric;
    model.networkName = fromUtf16(fileName);
    model.networkPath = fromUtf16(directory);
    model.vehicleClassNames.clear();
    model.vehicleClassCount = 0;
    model.SetSimulationWithOD(withODDemand != 0);
    // The builders throw their codes; the build reports them and leaves no partial network.
    model.pendingBuildError = 0;
    try {
        model.ReadSections();
        // A refused section leaves no network to join the nodes to.
        if (model.pendingBuildError != 0)
            throw model.pendingBuildError;
        model.nodeCounter = 0;
        if (model.nodeExternFunction && model.nodeExternContext)
            model.nodeExternFunction(model.nodeExternContext);
        if (model.detectorExternFunction && model.detectorExternContext)
            model.detectorExternFunction(model.detectorExternContext);
        UpdateHasDetectors(model);
        model.detectionOutput = false;
        if (model.pendingBuildError != 0)
            throw model.pendingBuildError;
    } catch (int code) {
        // The first refusal is the cause: a later error may only follow from it.
        return failBuild(model, model.pendingBuildError != 0 ? model.pendingBuildError : code);
    } catch (const std::bad_alloc&) {
        return failBuild(model, PrintKernelMessage(1002));
    }
    if (const int code = model.ObtenerQKAPrioritatsNodes())
        return failBuild(model, code);
    if (const int code = CheckLaneWayOuts(model))
        return failBuild(model, code);
    try {
        BuildEntityArray(model);
        BuildLeaderInfoOrder(model);
        model.Init_AMTBlock();
    } catch (const std::bad_alloc&) {
        return failBuild(model, PrintKernelMessage(1002));
    }
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    qDebug("QKIBuildNetworkFromRX time %.6f", elapsed);
    return 0;
}
