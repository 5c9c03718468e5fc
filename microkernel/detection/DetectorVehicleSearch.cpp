// The vehicles whose body covered part of a detector during the step, with the moments their
// front reached it and their rear left it, taking the motion over the step as uniform.
#include "microkernel/detection/DetectorMeasuresManager.h"

#include "microkernel/behaviour/veh.h"
#include "microkernel/detection/detector.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/network/KernelList.h"
#include "microkernel/network/YXKCnxa.h"
#include "microkernel/network/enti.h"

#include <algorithm>

namespace {

// The walks look this far beyond the detector's end and before its section coordinates' origin.
constexpr double lookAround = 50.0;
// Entities of no length would let a walk run on; no real layout nests this deep.
constexpr int maxDepth = 64;

const veh* realVehicle(const veh* vehicle)
{
    return vehicle->type == veh::eLaneChangeShadow ? vehicle->shadowOwner : vehicle;
}

int laneOf(const veh* vehicle)
{
    return vehicle && vehicle->currentEntity ? vehicle->currentEntity->lane : 0;
}

/// Entry and exit within the step from the front positions P (start) and C (end) and the
/// length L; false when the rear had left the detector before the step.
bool moments(double P, double C, double L, double I, double F, double step, double& entry, double& exit)
{
    if (P - L >= F)
        return false;
    const double v = std::max((C - P) / step, 0.01);
    entry = P < I ? std::min((I - P) / v, step) : 0.0;
    exit = C - L > F ? std::max(step - (C - L - F) / v, 0.0) : step;
    return true;
}

} // namespace

struct DetectorMeasuresManager::Walk
{
    const YXKModel& model;
    const detector* d;
    int slot;
    std::vector<VehAfectats>& list;
    const DetectorSearchRules& rules;
    double step;
    int depth;

    bool passes(const veh* vehicle) const
    {
        return IsVehicleAffectedByType(vehicle, slot) && (rules.shadows || vehicle->type >= 1);
    }
    /// Adds the vehicle, or the real vehicle of a shadow seen on an edge lane, with the moments
    /// of the positions given in the detector's coordinates; false when it was ignored.
    bool add(const veh* vehicle, double P, double C, bool firstLane, bool lastLane, int entityLane)
    {
        double entry = 0.0;
        double exit = 0.0;
        if (!moments(P, C, vehicle->length, d->InitialPosition, d->FinalPosition, step, entry, exit))
            return false;
        const veh* real = realVehicle(vehicle);
        if (vehicle->type >= 1) {
            list.push_back({ const_cast<veh*>(vehicle), exit, entry });
            return true;
        }
        const int realLane = laneOf(real);
        if ((firstLane && realLane < entityLane) || (lastLane && entityLane < realLane))
            list.push_back({ const_cast<veh*>(real), exit, entry });
        return true;
    }
};

bool DetectorMeasuresManager::IsVehicleAffectedByType(const veh* vehicle, int slot)
{
    if (!vehicle)
        return false;
    if (vehicle->type >= 1)
        return slot == 0 || slot == vehicle->type;
    if (vehicle->type == veh::eLaneChangeShadow && vehicle->shadowOwner) {
        const int type = vehicle->shadowOwner->type;
        return slot != 0 ? slot == type : type >= 1;
    }
    return false;
}

void DetectorMeasuresManager::CrearLListaAfectats(
    const detector* d, int slot, std::vector<VehAfectats>& list, const DetectorSearchRules& rules) const
{
    list.clear();
    if (!d || d->nbLanes == 0)
        return;
    const YXKModel& model = *YXKModel::getModel();
    Walk walk { model, d, slot, list, rules, model.simulationStep, 0 };
    if (walk.step <= 0.0)
        return;
    const double I = d->InitialPosition;
    const enti* E = d->firstLaneEntity;
    for (int n = 1; n <= d->nbLanes && E; ++n, E = static_cast<const enti*>(NextElem(E))) {
        const bool firstLane = n == 1;
        const bool lastLane = n == d->nbLanes;
        if (rules.exited)
            for (const veh* vehicle : *rules.exited) {
                if (vehicle->currentEntity != E || !walk.passes(vehicle) || vehicle->position <= I)
                    continue;
                const double P = FrontAtStepStart(model, vehicle);
                const double C = vehicle->position;
                double entry = 0.0;
                double exit = 0.0;
                if (!moments(P, C, vehicle->length, I, d->FinalPosition, walk.step, entry, exit))
                    continue;
                if (vehicle->type >= 1 && rules.entryFromUpstream && P >= I
                    && P - vehicle->length / 2.0 < E->startPos && E->numPredecessors > 0) {
                    // It came over the start from upstream within the step.
                    const double s = vehicle->speedHistory && model.vehicleManager.GetHistoryLength() > 0
                        ? vehicle->speedHistory[0]
                        : vehicle->speed;
                    entry = -std::min((P - I) / std::max(s, 0.01), walk.step);
                }
                const veh* real = realVehicle(vehicle);
                const int realLane = laneOf(real);
                if (vehicle->type >= 1 || realLane == E->lane || (realLane < E->lane && firstLane)
                    || (realLane > E->lane && lastLane))
                    list.push_back({ const_cast<veh*>(real), exit, entry });
            }
        UpdateLListaAfectatsForward(walk, E, E->startPos, firstLane, lastLane);
        for (int u = 0; u < E->numPredecessors; ++u)
            UpdateLListaAfectatsBackward(walk, E->predecessors[u], E->startPos, -1, firstLane, lastLane);
    }
}

void DetectorMeasuresManager::UpdateLListaAfectatsForward(
    Walk& walk, const enti* E, double offset, bool firstLane, bool lastLane) const
{
    if (!E || walk.depth > maxDepth)
        return;
    const double I = walk.d->InitialPosition;
    auto convert = [&](double p) { return offset + (p - E->startPos); };
    // From the most upstream vehicle (the tail) downstream.
    for (const void* v = E->vehicles.tail; v; v = PreviousElem(v)) {
        const auto* vehicle = static_cast<const veh*>(v);
        if (!walk.passes(vehicle))
            continue;
        const double C = convert(vehicle->position);
        if (C <= I)
            continue;
        const double P = convert(FrontAtStepStart(walk.model, vehicle));
        const bool added = walk.add(vehicle, P, C, firstLane, lastLane, E->lane);
        // Past the detector already: so is everything ahead of it.
        if (!added && vehicle->type >= 1)
            return;
    }
    const double end = convert(E->endPos);
    if (end >= walk.d->FinalPosition + lookAround)
        return;
    const bool single = E->numSuccessors == 1;
    ++walk.depth;
    for (const void* l = E->successors.head; l; l = NextElem(l))
        UpdateLListaAfectatsForward(walk, static_cast<const EntiSuccessorLink*>(l)->successor, end,
            single && firstLane, single && lastLane);
    --walk.depth;
}

void DetectorMeasuresManager::UpdateLListaAfectatsBackward(
    Walk& walk, const enti* U, double offset, int junctions, bool firstLane, bool lastLane) const
{
    if (!U || walk.depth > maxDepth)
        return;
    if (U->kind == enti::eJunction)
        ++junctions;
    if (junctions >= nextTurningsCount)
        return;
    const double I = walk.d->InitialPosition;
    const int lookAhead = walk.model.vehicleManager.GetLookAhead();
    auto convert = [&](double p) { return offset + (p - U->endPos); };
    // From the most downstream vehicle (the head) upstream.
    for (const void* v = U->vehicles.head; v; v = NextElem(v)) {
        const auto* vehicle = static_cast<const veh*>(v);
        if (!walk.passes(vehicle))
            return;
        const double C = convert(vehicle->position);
        if (C <= I)
            return;
        if (junctions >= 0) {
            const veh* real = realVehicle(vehicle);
            const YXKCnxa* next = real && real->nextTurnings && junctions < lookAhead
                ? real->nextTurnings[junctions]
                : nullptr;
            if (!next || next->destination != walk.d->section) {
                if (walk.rules.stopAtOtherRoute)
                    return;
                continue;
            }
        }
        walk.add(vehicle, convert(FrontAtStepStart(walk.model, vehicle)), C, firstLane, lastLane, U->lane);
    }
    if (offset <= -lookAround)
        return;
    const bool single = U->numPredecessors == 1;
    ++walk.depth;
    for (int u = 0; u < U->numPredecessors; ++u)
        UpdateLListaAfectatsBackward(walk, U->predecessors[u], offset - (U->endPos - U->startPos), junctions,
            single && firstLane, single && lastLane);
    --walk.depth;
}
