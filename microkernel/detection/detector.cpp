#include "microkernel/detection/detector.h"

#include "microkernel/behaviour/veh.h"
#include "microkernel/detection/DetectorMeasures.h"
#include "microkernel/input/QKATurning.h"
#include "microkernel/model/SimulationState.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/network/YXKCnxa.h"
#include "microkernel/network/YXKLaneType.h"
#include "microkernel/network/KernelList.h"
#include "microkernel/network/YXKSection.h"
#include "microkernel/network/enti.h"
#include "simlibs/dynassign/network/DTASection.h"
#include "simlibs/dynassign/network/DTATurning.h"

#include <algorithm>
#include <new>

detector::detector() = default;
detector::~detector() = default;

int detector::Slots(const YXKModel& model) const
{
    return DistinguishType ? std::max(model.vehicleTypeCount, 0) + 1 : 1;
}

int AddDetector(YXKModel& model, const QKADetector& input)
{
    YXKSection* section = model.GetSection(input.section);
    enti* first = section ? section->GetEntity(input.fromLane) : nullptr;
    if (!first)
        return 1;
    std::unique_ptr<detector> record(new (std::nothrow) detector);
    if (!record)
        return 1;
    record->Id = input.id;
    record->section = section;
    record->nbLanes = static_cast<std::uint8_t>(input.toLane - input.fromLane + 1);
    record->firstLaneEntity = first;
    record->Capabilities = static_cast<std::uint8_t>(input.measures);
    record->DistinguishType = input.distinguishType ? 1 : 0;
    record->gatherStats = input.gatherStatistics ? 1 : 0;
    record->InitialPosition = input.position;
    record->FinalPosition = input.position + input.length;
    detector* kept = record.get();
    // A repeated identifier keeps its first record in the map.
    model.detectors.byId.emplace(kept->Id, kept);
    model.detectors.inOrder.push_back(std::move(record));
    section->detectors.push_back(kept);
    return 0;
}

void UpdateHasDetectors(YXKModel& model)
{
    model.hasDetectors = !model.detectors.inOrder.empty();
    if (!model.hasDetectors)
        model.detectionOn = false;
}

detector* FindDetectorById(int id)
{
    const auto& byId = YXKModel::getModel()->detectors.byId;
    const auto found = byId.find(id);
    return found == byId.end() ? nullptr : found->second;
}

detector* GetDetectorByIndex(int index)
{
    const auto& inOrder = YXKModel::getModel()->detectors.inOrder;
    if (index < 0 || index >= static_cast<int>(inOrder.size()))
        return nullptr;
    return inOrder[static_cast<size_t>(index)].get();
}

int GetNumberDetectors(const YXKModel& model)
{
    return static_cast<int>(model.detectors.inOrder.size());
}

void DeleteDetectors(YXKModel& model)
{
    for (auto& record : model.detectors.inOrder)
        if (record->section)
            record->section->detectors.clear();
    model.detectors.byId.clear();
    model.detectors.inOrder.clear();
    model.hasDetectors = false;
}

double FrontAtStepStart(const YXKModel& model, const veh* vehicle)
{
    return model.vehicleManager.GetHistoryLength() > 0 && vehicle->positionHistory ? vehicle->positionHistory[0]
                                                                                    : vehicle->position;
}

bool IsVehicleOverDetector(const YXKModel& model, const veh* vehicle)
{
    const enti* entity = vehicle ? vehicle->currentEntity : nullptr;
    if (!entity || entity->kind == enti::eJunction || !entity->section)
        return false;
    const auto* section = static_cast<const YXKSection*>(entity->section);
    const double before = FrontAtStepStart(model, vehicle);
    for (const detector* d : section->detectors) {
        const int firstLane = d->firstLaneEntity ? d->firstLaneEntity->lane : 0;
        if (entity->lane < firstLane || entity->lane >= firstLane + d->nbLanes)
            continue;
        if (vehicle->position > d->InitialPosition && before - vehicle->length < d->FinalPosition)
            return true;
    }
    return false;
}

namespace {

bool hasReservations(const YXKSectionContainerLaneType* lanes, int type)
{
    return lanes && (lanes->HasReservedLane(type) || lanes->HasCompulsoryLane(type));
}

} // namespace

double MeanWaitingTimeAtLanes(const YXKModel& model, const YXKSection* section, int firstLane, int lastLane,
    int vehicleTypeIndex, bool reservedLanesMode)
{
    if (!section || lastLane < firstLane)
        return -1.0;
    const int wanted = vehicleTypeIndex + 1;
    const YXKSectionContainerLaneType* lanes = section->GetLaneTypes();
    const bool wantedReserved = hasReservations(lanes, wanted);
    auto matches = [&](const veh* vehicle) {
        if (vehicle->type < 1)
            return false;
        if (wanted == 0)
            return true;
        if (reservedLanesMode)
            return hasReservations(lanes, vehicle->type) == wantedReserved;
        return vehicle->type == wanted;
    };
    const bool inGroup = section->GetPreviousInGroup() != nullptr;
    const SimulationState* state = model.getSimulationState();
    const double now = state ? state->GetTime() : 0.0;
    double sum = 0.0;
    int found = 0;
    for (int lane = firstLane; lane <= lastLane; ++lane) {
        const enti* entity = section->GetEntity(lane);
        // The walk upstream ends at the group's first segment, or after as many entities as
        // the model has: a guard against a loop of links.
        for (size_t guard = 0; entity && guard <= model.entities.size(); ++guard) {
            const veh* match = nullptr;
            for (const void* v = entity->vehicles.head; v && !match; v = NextElem(v))
                if (matches(static_cast<const veh*>(v)))
                    match = static_cast<const veh*>(v);
            if (match) {
                sum += now - match->sectionEntranceTime;
                ++found;
                break;
            }
            if (!inGroup || entity->numPredecessors == 0)
                break;
            entity = entity->predecessors[0];
        }
    }
    return found > 0 ? sum / found : -1.0;
}

double CalculaTempsMigEspera(void*, void* section, void* turning, int vehicleTypeIndex, bool reservedLanesMode)
{
    const auto* assigned = static_cast<const DTASection*>(section);
    auto* kernel = assigned ? static_cast<YXKSection*>(assigned->getSimulatorSection()) : nullptr;
    if (!kernel)
        return -1.0;
    if (YXKSection* last = kernel->GetLastInGroup())
        kernel = last;
    int first = 0;
    int last = -1;
    const auto* connection
        = turning ? static_cast<const YXKCnxa*>(static_cast<const DTATurning*>(turning)->getSimulatorTurning()) : nullptr;
    if (connection) {
        first = connection->originFromLane;
        last = connection->originToLane;
    } else {
        kernel->GetsCarrilsSortida(first, last);
    }
    return MeanWaitingTimeAtLanes(
        *YXKModel::getModel(), kernel, first, last, vehicleTypeIndex, reservedLanesMode);
}
