#include "simlibs/signalplans/heads/Semafor.h"

#include "simlibs/signalplans/facade/CInterface.h"
#include "simlibs/signalplans/meterings/CtrlMetering.h"
#include "simlibs/signalplans/network/CtrlSignalGroup.h"
#include "simlibs/signalplans/network/NetMetering.h"

#include <initializer_list>

Semafor::Semafor(int count, int kind)
    : entityCount(static_cast<unsigned char>(count))
    , state(Red)
    , type(static_cast<unsigned char>(kind))
    , stopVehicles(static_cast<size_t>(entityCount), nullptr)
    , pendingReaction(nullptr)
    , pendingStateChange(nullptr)
{
}

Semafor::~Semafor() = default;

double Semafor::GetDistance(int) const
{
    return -1.0;
}

double Semafor::GetLength(int) const
{
    return 1.5;
}

void Semafor::AddEntity(int, int, double) { }

bool Semafor::GetEntityShared(int) const
{
    return false;
}

double Semafor::GetDistanceofEntity(int, int) const
{
    return -1.0;
}

int Semafor::GetNbCnxaAffected(int) const
{
    return -1;
}

void Semafor::GetDestinationArc(int, int, int*) const { }

CtrlSignalGroup* Semafor::GetSignalGroup() const
{
    return nullptr;
}

void Semafor::Copy(const Semafor& other)
{
    entityCount = other.entityCount;
    state = other.state;
    type = other.type;
    stopVehicles.resize(entityCount, nullptr);
}

bool Semafor::ChangesByTurning() const
{
    const CInterface* ci = CInterface::getCInterface();
    if (!ci)
        return false;
    if (ci->getHybridMode()) {
        const CtrlSignalGroup* group = GetSignalGroup();
        return group && group->GetMode() == 1;
    }
    return ci->isChangeSGbyTurning();
}

void Semafor::PlaceStopVehicles(int flag)
{
    const CInterface* ci = CInterface::getCInterface();
    if (!ci)
        return;
    std::vector<int> destinations;
    for (int i = 0; i < entityCount; ++i) {
        const int arc = GetIdArc(i);
        int count = 0;
        if (GetSignalGroup() && GetEntityShared(i)) {
            // The lane is also stopped by another head: stop only this head's turnings.
            count = GetNbCnxaAffected(arc);
            if (count > 0) {
                destinations.assign(static_cast<size_t>(count), 0);
                GetDestinationArc(arc, count, destinations.data());
            } else {
                count = 0;
            }
        }
        void* handle = ci->setToRed(GetpArc(i), GetIdEntity(i), GetDistance(i), type, count,
            count > 0 ? destinations.data() : nullptr, GetLength(i), flag);
        SetVehicleSemafor(handle, i);
    }
}

void Semafor::StopAtOnce()
{
    if (ChangesByTurning()) {
        TurningsToRed();
    } else {
        PlaceStopVehicles(0);
        TurningsToRedRTOR();
    }
}

void Semafor::ReleaseStopVehicles(std::vector<void*>& vehicles) const
{
    const CInterface* ci = CInterface::getCInterface();
    std::vector<int> destinations;
    for (size_t i = 0; i < vehicles.size(); ++i) {
        void* vehicle = vehicles[i];
        if (!vehicle)
            continue;
        vehicles[i] = nullptr;
        if (!ci)
            continue;
        const int entity = static_cast<int>(i);
        int count = 0;
        if (GetEntityShared(entity)) {
            count = GetNbCnxaAffected(GetIdArc(entity));
            if (count > 0) {
                destinations.assign(static_cast<size_t>(count), 0);
                GetDestinationArc(GetIdArc(entity), count, destinations.data());
            } else {
                count = 0;
            }
        }
        ci->setToGreen(vehicle, count, count > 0 ? destinations.data() : nullptr);
    }
}

std::vector<void*> Semafor::TakeStopVehicles()
{
    std::vector<void*> taken(stopVehicles.size(), nullptr);
    taken.swap(stopVehicles);
    return taken;
}

namespace {

enum class TurningCall { Green, Red, GreenRTOR, RedRTOR };

void callConnections(const CtrlSignalGroup* group, std::initializer_list<TurningCall> calls)
{
    const CInterface* ci = CInterface::getCInterface();
    if (!group || !ci)
        return;
    for (int i = 0; i < group->GetNbCnxa(); ++i) {
        const CtrlCnxa* cnxa = group->GetCnxa(i);
        for (TurningCall call : calls) {
            switch (call) {
            case TurningCall::Green:
                ci->setToGreenbyTurning(
                    cnxa->getSimulatedTurning(), cnxa->GetIdArcOrig(), cnxa->GetIdArcDesti());
                break;
            case TurningCall::Red:
                ci->setToRedbyTurning(
                    cnxa->getSimulatedTurning(), cnxa->GetIdArcOrig(), cnxa->GetIdArcDesti());
                break;
            case TurningCall::GreenRTOR:
                ci->setToGreenRTORbyTurning(
                    cnxa->getSimulatedTurning(), cnxa->GetIdArcOrig(), cnxa->GetIdArcDesti());
                break;
            case TurningCall::RedRTOR:
                ci->setToRedRTORbyTurning(
                    cnxa->getSimulatedTurning(), cnxa->GetIdArcOrig(), cnxa->GetIdArcDesti());
                break;
            }
        }
    }
}

} // namespace

void Semafor::TurningsToGreen() const
{
    // Each connection gets its green and its green on red together.
    callConnections(GetSignalGroup(), { TurningCall::Green, TurningCall::GreenRTOR });
}

void Semafor::TurningsToRed() const
{
    callConnections(GetSignalGroup(), { TurningCall::Red });
}

void Semafor::TurningsToGreenRTOR() const
{
    callConnections(GetSignalGroup(), { TurningCall::GreenRTOR });
}

void Semafor::TurningsToRedRTOR() const
{
    callConnections(GetSignalGroup(), { TurningCall::RedRTOR });
}

void Semafor::ClearState()
{
    state = Red;
    pendingReaction = nullptr;
    pendingStateChange = nullptr;
}

// --- SemaforSignalGroup

SemaforSignalGroup::SemaforSignalGroup(CtrlNode* node, int count, CtrlSignalGroup* group)
    : Semafor(count, SignalGroupHead)
    , signalGroup(group)
    , junction(node)
{
}

SemaforSignalGroup::~SemaforSignalGroup()
{
    SemaforSignalGroup::Reset();
}

void SemaforSignalGroup::Reset()
{
    if (ChangesByTurning()) {
        TurningsToGreen();
    } else {
        ReleaseStopVehicles(stopVehicles);
        TurningsToGreenRTOR();
    }
    ClearState();
}

int SemaforSignalGroup::GetIdArc(int entity) const
{
    return signalGroup->GetIdArc(entity);
}

void* SemaforSignalGroup::GetpArc(int entity) const
{
    return signalGroup->GetpArc(entity);
}

int SemaforSignalGroup::GetIdEntity(int entity) const
{
    return signalGroup->GetIdEntity(entity);
}

bool SemaforSignalGroup::GetEntityShared(int entity) const
{
    return signalGroup->GetEntityShared(entity);
}

int SemaforSignalGroup::GetNbCnxaAffected(int arcId) const
{
    return signalGroup->GetNbCnxa(arcId);
}

void SemaforSignalGroup::GetDestinationArc(int arcId, int n, int* destinations) const
{
    for (int k = 0; k < n; ++k) {
        const CtrlCnxa* cnxa = signalGroup->GetCnxa(arcId, k);
        destinations[k] = cnxa ? cnxa->GetIdArcDesti() : 0;
    }
}

void SemaforSignalGroup::Copy(const Semafor& other)
{
    Semafor::Copy(other);
    if (const auto* head = dynamic_cast<const SemaforSignalGroup*>(&other)) {
        signalGroup = head->signalGroup;
        junction = head->junction;
    }
}

// --- SemaforMetering

SemaforMetering::SemaforMetering(int count, int kind)
    : Semafor(count, kind)
    , distances(static_cast<size_t>(entityCount), 0.0)
    , lanes(static_cast<size_t>(entityCount), 0)
    , arcIds(static_cast<size_t>(entityCount), 0)
    , arcHandles(static_cast<size_t>(entityCount), nullptr)
    , added(0)
    , metering(nullptr)
{
}

SemaforMetering::~SemaforMetering()
{
    SemaforMetering::Reset();
}

void SemaforMetering::Reset()
{
    ReleaseStopVehicles(stopVehicles);
    const CInterface* ci = CInterface::getCInterface();
    if (ci && metering && metering->GetKernelMetering())
        ci->setMeteringToGreen(metering->GetKernelMetering());
    ClearState();
}

int SemaforMetering::GetIdArc(int entity) const
{
    return arcIds[static_cast<size_t>(entity)];
}

void* SemaforMetering::GetpArc(int entity) const
{
    return arcHandles[static_cast<size_t>(entity)];
}

int SemaforMetering::GetIdEntity(int entity) const
{
    return lanes[static_cast<size_t>(entity)];
}

double SemaforMetering::GetDistance(int entity) const
{
    return distances[static_cast<size_t>(entity)];
}

void SemaforMetering::AddEntity(int arcId, int lane, double distance)
{
    if (added >= entityCount)
        return;
    const CInterface* ci = CInterface::getCInterface();
    arcIds[added] = arcId;
    arcHandles[added] = ci ? ci->getArc(arcId) : nullptr;
    lanes[added] = lane;
    distances[added] = distance;
    stopVehicles[added] = nullptr;
    ++added;
}

double SemaforMetering::GetDistanceofEntity(int arcId, int lane) const
{
    if (!metering || !metering->GetNetMetering())
        return -1.0;
    for (int i = 0; i < added; ++i) {
        if (arcIds[static_cast<size_t>(i)] == arcId && lanes[static_cast<size_t>(i)] == lane)
            return metering->GetNetMetering()->GetDistance();
    }
    return -1.0;
}
