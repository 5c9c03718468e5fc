#include "simlibs/signalplans/meterings/CtrlMetering.h"

#include "simlibs/basecontainers/GITList.h"
#include "simlibs/signalplans/events/ControlEvents.h"
#include "simlibs/signalplans/facade/CtrlReport.h"
#include "simlibs/signalplans/heads/ControlEntitat.h"
#include "simlibs/signalplans/heads/Semafor.h"
#include "simlibs/signalplans/network/CtrlArc.h"
#include "simlibs/signalplans/network/NetMetering.h"

#include <cmath>
#include <vector>

CtrlMetering::CtrlMetering(PlaControl* owner, NetMetering* record)
    : id(record ? record->GetId() : 0)
    , plan(owner)
    , metering(record)
    , arc(CtrlNew<CtrlArc>())
{
    if (!metering)
        return;
    arc->SetId(metering->GetIdArcPertains());
    arc->SetEntities();
    const CInterface* ci = CInterface::getCInterface();
    for (int i = 0; i < arc->GetNbEntities(); ++i) {
        // Without the simulator's answer the position along the arc stands.
        double inEntity = metering->GetDistance();
        if (ci)
            ci->getMeteringDistanceInEntity(arc->GetId(), arc->GetEntity(i)->GetIdLane(), metering->GetDistance(), &inEntity);
        distances[i] = inEntity;
    }
}

CtrlMetering::~CtrlMetering() = default;

const QString& CtrlMetering::GetName() const
{
    static const QString none;
    return metering ? metering->GetName() : none;
}

double CtrlMetering::GetDistance() const
{
    return metering ? metering->GetDistance() : 0;
}

double CtrlMetering::GetLength4VehSem() const
{
    return metering ? metering->GetLength4VehSem() : 0;
}

int CtrlMetering::GetPlatoonLength() const
{
    return metering ? metering->GetPlatoonLenght() : 0;
}

void* CtrlMetering::GetKernelMetering() const
{
    return metering ? metering->getKernelMetering() : nullptr;
}

int CtrlMetering::GetIdArcPertains() const
{
    return arc && metering ? arc->GetId() : -1;
}

double CtrlMetering::GetDistanceInEntity(int entity)
{
    return distances[entity];
}

void CtrlMetering::SetPlanOffset(double value)
{
    planOffset = std::trunc(value);
}

int CtrlMetering::UncontrolledOrFixed() const
{
    return CtrlWarning(-2011, QString::fromLatin1(CtrlMessages::meteringUncontrolledOrFixed).arg(id));
}

int CtrlMetering::WrongKind()
{
    return CtrlWarning(-2009, QString::fromLatin1(CtrlMessages::meteringWrongType));
}

int CtrlMetering::Actualization(double, double, double, double)
{
    return 0;
}

int CtrlMetering::GetTime(double*, double*, double*, double*, double*, double*)
{
    return WrongKind();
}

int CtrlMetering::GetFlow(double*, double*, double*)
{
    return WrongKind();
}

int CtrlMetering::GetAlineaPars(double*, double*, double*)
{
    return WrongKind();
}

int CtrlMetering::GetDistr(double*, double*)
{
    return WrongKind();
}

int CtrlMetering::SetTime(double, double, double, double, double, double, double, double, double, double)
{
    return WrongKind();
}

int CtrlMetering::SetFlow(double, double, double, double, double, bool)
{
    return WrongKind();
}

int CtrlMetering::SetAlineaPars(double, double, double, double, double, bool)
{
    return WrongKind();
}

int CtrlMetering::SetDistr(double, double, int)
{
    return WrongKind();
}

void CtrlMetering::RemoveStateEvents()
{
    std::vector<ControlBaseEvent*> doomed;
    for (ControlBaseEvent* event : ControlEventList().getEvents()) {
        const auto* control = static_cast<const Controlevent*>(event);
        if (control->GetTarget() == this
            && (control->GetType() == Controlevent::MeteringGreenEnd || control->GetType() == Controlevent::MeteringFlowEnd))
            doomed.push_back(event);
    }
    for (ControlBaseEvent* event : doomed) {
        ControlEventList().removeEvent(event);
        delete event;
    }
}

int CtrlMetering::DisableEvents()
{
    if (controlType <= 1)
        return UncontrolledOrFixed();
    RemoveStateEvents();
    eventsEnabled = false;
    return 0;
}

int CtrlMetering::EnableEvents()
{
    if (controlType <= 1)
        return UncontrolledOrFixed();
    eventsEnabled = true;
    return 0;
}

void CtrlMetering::ScheduleEnd(int type, double previousEnd, double step)
{
    // A state of no length would end again at once, for ever within one step.
    const double least = step > 0 ? step : 1.0;
    if (!(endState >= previousEnd + least))
        endState = previousEnd + least;
    if (eventsEnabled)
        CreateControlEvent(this, type, 0);
}

std::vector<int> CtrlMetering::MeteredEntities()
{
    std::vector<int> metered;
    for (int i = 0; i < arc->GetNbEntities(); ++i) {
        const CtrlEntitat* entity = arc->GetEntity(i);
        const double d = distances[i];
        const double s = entity->GetXIniEntitat();
        const double e = entity->GetXFinEntitat();
        if (s <= d && d <= e)
            metered.push_back(i);
        else if (s - 1 < d && d < s)
            metering->SetDistance(s + 0.1);
        else if (e < d && d < e + 1)
            metering->SetDistance(e - 0.1);
    }
    return metered;
}

SemaforMetering* CtrlMetering::NewHead(const std::vector<int>& metered, int type)
{
    auto* head = CtrlNew<SemaforMetering>(static_cast<int>(metered.size()), type);
    head->SetCtrlMetering(this);
    for (int i : metered)
        head->AddEntity(arc->GetId(), arc->GetEntity(i)->GetIdLane(), distances[i]);
    return head;
}

GITList* CtrlMetering::EntitiesFor(
    const std::vector<int>& metered, const std::vector<SemaforMetering*>& headOfLane) const
{
    GITList* list = CtrlNew<GITList>();
    try {
        for (size_t k = 0; k < metered.size(); ++k) {
            auto* entity = CtrlNew<ControlEntitat>(arc->GetId(), arc->GetEntity(metered[k])->GetIdLane());
            entity->AddNewSem(headOfLane[k]);
            list->Add(entity);
        }
    } catch (...) {
        list->DeepClear();
        delete list;
        throw;
    }
    return list;
}
