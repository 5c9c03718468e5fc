// The traffic-management actions of the API and their register, and the alarm callbacks.

#include "microkernel/api/QKIActions.h"

#include "microkernel/api/QKIApi.h"
#include "microkernel/api/QKIVehicleRecords.h"
#include "microkernel/api/YXKAction.h"
#include "microkernel/behaviour/veh.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/network/YXKSection.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace {

struct ActionRegister
{
    std::map<int, std::vector<YXKAction*>> bySection;
    /// Every action alive: a handle from outside is used only when found here.
    std::set<YXKAction*> live;
    std::set<const YXKSection*> flagged;
};

ActionRegister& actions()
{
    static ActionRegister state;
    return state;
}

struct AlarmSlot
{
    QKIAlarmCallback callback = nullptr;
    void* context = nullptr;
};

AlarmSlot alarms[3];

enum Alarm { eDetection = 0, eStatistics = 1, eRouteChoice = 2 };

int callAlarm(Alarm alarm)
{
    const AlarmSlot& slot = alarms[alarm];
    return slot.callback ? slot.callback(slot.context, 0.0) : 0;
}

YXKModel& model()
{
    return *YXKModel::getModel();
}

template <typename Visit> void forEachGroupSection(const YXKSection* section, Visit visit)
{
    if (section->GetIdGroup() > 0 && section->GetLastInGroup()) {
        for (const YXKSection* part = section->GetLastInGroup(); part; part = part->GetPreviousInGroup())
            visit(part);
    } else {
        visit(section);
    }
}

YXKAction* live(void* handle)
{
    auto* action = static_cast<YXKAction*>(handle);
    return action && actions().live.count(action) ? action : nullptr;
}

/// Registers, executes and flags a new action; its handle.
void* start(YXKAction* action, int idSection)
{
    actions().live.insert(action);
    RegisterSectionAction(idSection, action);
    action->execute();
    MarkSectionHasActions(action->getSection());
    return action;
}

YXKSection* segmentSection(int idSection, int idSegment)
{
    YXKModel& m = model();
    if (YXKSection* section = m.GetVemoraSectionForGKSectionGKSegment(idSection, idSegment))
        return section;
    // Without the plug-in's segment callback the model's own section map answers.
    return m.GetVemoraSectionFromVRX(idSection, idSegment);
}

} // namespace

void RegisterSectionAction(int idSection, YXKAction* action)
{
    if (action)
        actions().bySection[idSection].push_back(action);
}

void MarkSectionHasActions(const YXKSection* section)
{
    if (section)
        forEachGroupSection(section, [](const YXKSection* part) { actions().flagged.insert(part); });
}

void ClearSectionHasActions(const YXKSection* section)
{
    if (section)
        forEachGroupSection(section, [](const YXKSection* part) { actions().flagged.erase(part); });
}

bool SectionHasActions(const YXKSection* section)
{
    return actions().flagged.count(section) != 0;
}

void ApplyActionsToVehicle(int idSection, veh* vehicle, bool inserted)
{
    const auto found = actions().bySection.find(idSection);
    if (found == actions().bySection.end())
        return;
    for (YXKAction* action : found->second)
        action->vehicleEffect(vehicle, !inserted);
}

void ApplySpeedActionsToVehicle(int idSection, veh* vehicle)
{
    const auto found = actions().bySection.find(idSection);
    if (found == actions().bySection.end())
        return;
    for (YXKAction* action : found->second) {
        if (action->IsChangingSpeed())
            action->vehicleEffect(vehicle, false);
    }
}

void RemoveSectionAction(YXKAction* action, int idSection)
{
    const auto found = actions().bySection.find(idSection);
    if (!action || found == actions().bySection.end())
        return;
    std::vector<YXKAction*>& list = found->second;
    const auto end = std::remove(list.begin(), list.end(), action);
    if (end == list.end())
        return;
    list.erase(end, list.end());
    const YXKSection* section = action->getSection();
    actions().live.erase(action);
    delete action;
    if (list.empty())
        ClearSectionHasActions(section);
}

void* QKIActionAddSpeedAction(int idSection, double newSpeed, int vehType, double compliance)
{
    return QKIActionAddDetailedSpeedAction(idSection, -1, -1, newSpeed, vehType, compliance);
}

void* QKIActionAddDetailedSpeedAction(
    int idSection, int idLane, int idSegment, double newSpeed, int vehType, double compliance)
{
    YXKSection* section = segmentSection(idSection, idSegment);
    if (!section)
        return nullptr;
    const double speed = SpeedFromUserUnits(model(), newSpeed);
    return start(
        new YXKActionSpeed(section, idLane, idSegment, speed, vehType, compliance), section->GetIdVRX());
}

void* QKIActionCloseLaneAction(int idSection, int idLane, int vehType)
{
    return QKIActionCloseLaneDetailedAction(idSection, idLane, vehType, true);
}

void* QKIActionCloseLaneDetailedAction(int idSection, int idLane, int vehType, bool markAdjacent)
{
    YXKSection* section = model().GetSection(idSection);
    if (!section || !section->GetEntity(idLane))
        return nullptr;
    return start(new YXKActionCloseLane(section, idLane, vehType, markAdjacent), idSection);
}

// Destination changes, O/D turnings and sub-paths, public-transport sub-paths, lane-connection
// closures and turning closures act through the assignment's paths, the public-transport lines
// and the lanes' connection records; until those exist they create nothing.
void* QKIActionAddChangeDestAction(int, int, int, int, int, double)
{
    return nullptr;
}

void* QKIActionAddNextTurningODAction(int, int, int, int, int, int, double)
{
    return nullptr;
}

void* QKIActionAddNextSubPathODAction(int, QVector<int>, int, int, int, int, double)
{
    return nullptr;
}

void* QKIActionAddNextSubPathResultAction(int, QVector<int>, int, double)
{
    return nullptr;
}

void* QKIActionAddNextSubPathPTAction(int, int, int*, int, int, double)
{
    // Needs a public-transport line of that identifier: the run has none.
    return nullptr;
}

void* QKIActionAddCloseEntityConnect(int, int, int)
{
    return nullptr;
}

void* QKIActionAddCloseTurningODAction(int, int, int, int, int, double, bool)
{
    return nullptr;
}

void* QKIActionAddNextTurningResultAction(
    int idSection, int idOldNextSection, int idNewNextSection, int vehType, double compliance)
{
    YXKModel& m = model();
    YXKSection* section = m.GetVemoraSectionFromVRX(idSection, -1);
    YXKSection* next = m.GetVemoraSectionFromVRX(idNewNextSection, 0);
    if (!section || !next)
        return nullptr;
    YXKCnxa* newTurning = section->Obtenir_Cnxa_segons_des(next->id);
    if (!newTurning)
        return nullptr;
    YXKSection* old = m.GetVemoraSectionFromVRX(idOldNextSection, 0);
    YXKCnxa* oldTurning = old ? section->Obtenir_Cnxa_segons_des(old->id) : nullptr;
    return start(new YXKActionNextTurningResult(section, oldTurning, newTurning, vehType, compliance),
        section->GetIdVRX());
}

void* QKIActionChangeTurningProbAction(
    int idSection, int nbNextSections, int* nextSections, double* probabilities, int vehType)
{
    YXKModel& m = model();
    YXKSection* section = m.GetSection(idSection);
    if (!section || !nextSections || !probabilities || nbNextSections != section->GetNbCnxas())
        return nullptr;
    std::vector<double> shares(static_cast<size_t>(nbNextSections), -1.0);
    for (int i = 0; i < nbNextSections; ++i) {
        const YXKSection* next = m.GetSection(nextSections[i]);
        const int position = next ? section->Obtenir_Numero_Cnxa_segons_dest(next) : -1;
        if (position < 0 || position >= nbNextSections || shares[static_cast<size_t>(position)] >= 0.0)
            return nullptr;
        shares[static_cast<size_t>(position)] = probabilities[i];
    }
    double sum = 0.0;
    for (double share : shares)
        sum += share;
    if (std::fabs(sum - 1.0) > 0.00001)
        return nullptr;
    return start(new YXKActionChangeTurningProb(section, std::move(shares), vehType), idSection);
}

void QKIActionModifyChangeDestAction(void* handle, double compliance)
{
    if (YXKAction* action = live(handle))
        action->setComplicanceLevel(compliance);
}

// One behaviour under the six names: no check of the action's kind.
#define QKI_SAME_AS_MODIFY __attribute__((alias("QKIActionModifyChangeDestAction")))
void QKIActionModifyNextTurningODAction(void*, double) QKI_SAME_AS_MODIFY;
void QKIActionModifyNextTurningResultAction(void*, double) QKI_SAME_AS_MODIFY;
void QKIActionModifyNextSubPathODAction(void*, double) QKI_SAME_AS_MODIFY;
void QKIActionModifyNextSubPathResultAction(void*, double) QKI_SAME_AS_MODIFY;
void QKIActionModifyCloseTurningODAction(void*, double) QKI_SAME_AS_MODIFY;
#undef QKI_SAME_AS_MODIFY

void QKIActionRemoveAction(void* handle)
{
    YXKAction* action = live(handle);
    if (!action)
        return;
    if (action->IsClosingTurningOD())
        action->finishAction();
    RemoveSectionAction(action, action->getSection()->GetIdVRX());
}

void QKIActionReset()
{
    for (auto& entry : actions().bySection) {
        std::vector<YXKAction*>& list = entry.second;
        // The section is read before its action goes: the flag is cleared afterwards.
        const YXKSection* section = list.empty() ? nullptr : list.front()->getSection();
        for (YXKAction* action : list)
            delete action;
        ClearSectionHasActions(section);
        list.clear();
    }
    actions().bySection.clear();
    actions().live.clear();
}

bool QKIIsClosedTurningByAction(void*, int, int, bool)
{
    // No turning closure is registered yet: they come with the assignment's paths.
    return false;
}

void QKISetAlarmDetectionCallback(QKIAlarmCallback callback, void* context)
{
    alarms[eDetection] = { callback, context };
}

void QKISetAlarmStatisticsCallback(QKIAlarmCallback callback, void* context)
{
    alarms[eStatistics] = { callback, context };
}

void QKISetAlarmRouteChoiceCallback(QKIAlarmCallback callback, void* context)
{
    alarms[eRouteChoice] = { callback, context };
}

int QKICallAlarmDetectionCallBack()
{
    return callAlarm(eDetection);
}

int QKICallAlarmStatisticsCallBack()
{
    return callAlarm(eStatistics);
}

int QKICallAlarmRouteChoiceCallBack()
{
    return callAlarm(eRouteChoice);
}
