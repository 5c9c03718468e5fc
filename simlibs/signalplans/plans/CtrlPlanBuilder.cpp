#include "simlibs/signalplans/plans/CtrlPlanBuilder.h"

#include "simlibs/basecontainers/GITList.h"
#include "simlibs/signalplans/facade/CtrlReport.h"
#include "simlibs/signalplans/heads/ControlEntitat.h"
#include "simlibs/signalplans/input/CtrlInput.h"
#include "simlibs/signalplans/junctions/ActuatedControlNode.h"
#include "simlibs/signalplans/junctions/FixedControlNode.h"
#include "simlibs/signalplans/meterings/CtrlMetDelay.h"
#include "simlibs/signalplans/meterings/CtrlMetFlujoAlinea.h"
#include "simlibs/signalplans/meterings/CtrlMetVerde.h"
#include "simlibs/signalplans/network/CtrlNetwork.h"
#include "simlibs/signalplans/network/CtrlNode.h"
#include "simlibs/signalplans/network/NetMetering.h"
#include "simlibs/signalplans/plans/PlaControl.h"
#include "simlibs/signalplans/plans/SetControlPlan.h"

#include <memory>

namespace {

// Each new lane entity joins the plan's entity of its lane, or becomes it.
void mergeEntities(PlaControl& plan, GITList* entities)
{
    if (!entities)
        return;
    GITListIter iter(entities);
    while (RAZeziObject* object = iter.Next()) {
        auto* entity = static_cast<ControlEntitat*>(object);
        const int key = ControlEntitat::Key(entity->GetIdArc(), entity->GetIdLane());
        if (ControlEntitat* found = plan.GetControlEntiBridge(key)) {
            for (int i = 0; i < entity->GetNbSemafors(); ++i)
                found->AddNewSem(entity->GetSemafor(i));
            delete entity;
        } else {
            plan.getControlEntitats()[key] = entity;
        }
    }
    entities->Clear();
    delete entities;
}

void deleteEntities(GITList* entities)
{
    if (entities) {
        entities->DeepClear();
        delete entities;
    }
}

// The junction control its kernel type asks for; every junction not actuated runs on a fixed ring.
std::unique_ptr<ControlNode> newJunctionControl(CtrlNode* junction, PlaControl* plan, const CtrlJunctionInput* input)
{
    if (input && input->type == 4)
        return std::unique_ptr<ControlNode>(CtrlNew<ActuatedControlNode>(junction, plan));
    return std::unique_ptr<ControlNode>(CtrlNew<FixedControlNode>(junction, plan));
}

// The metering control its kind asks for: 1 green time, 2 flow, 3 delay, 4 flow ALINEA.
std::unique_ptr<CtrlMetering> newMeteringControl(NetMetering* metering, PlaControl* plan)
{
    switch (metering->GetType()) {
    case 1:
        return std::unique_ptr<CtrlMetering>(CtrlNew<CtrlMetVerde>(plan, metering));
    case 2:
        return std::unique_ptr<CtrlMetering>(CtrlNew<CtrlMetFlujo>(plan, metering));
    case 3:
        return std::unique_ptr<CtrlMetering>(CtrlNew<CtrlMetDelay>(plan, metering));
    case 4:
        return std::unique_ptr<CtrlMetering>(CtrlNew<CtrlMetFlujoAlinea>(plan, metering));
    default:
        return nullptr; // a kind the library does not know is left out
    }
}

void addJunctionControls(PlaControl& plan, CtrlNetwork& network, const CtrlPlanInput& input)
{
    GITList* junctions = network.GetListNodes();
    if (!junctions)
        return;
    for (RAZeziObject* object : junctions->GetItems()) {
        auto* junction = static_cast<CtrlNode*>(object);
        const CtrlJunctionInput* kernelJunction = nullptr;
        if (input.hasPlan) {
            auto found = input.junctions.constFind(junction->GetIdentNode());
            if (found == input.junctions.constEnd())
                continue; // the plan does not control this junction
            kernelJunction = &found.value();
        }
        std::unique_ptr<ControlNode> control = newJunctionControl(junction, &plan, kernelJunction);
        control->SetPlanOffset(input.offset);
        GITList* entities = nullptr;
        if (kernelJunction) {
            control->setToContinueFromLastInterval(kernelJunction->continuesFromLastInterval);
            entities = control->SetControl(kernelJunction);
        }
        if (!plan.AddControlNode(control.get())) {
            deleteEntities(entities); // a junction listed twice keeps its first control
            continue;
        }
        control.release();
        mergeEntities(plan, entities);
    }
}

void addMeteringControls(PlaControl& plan, CtrlNetwork& network, const CtrlPlanInput& input)
{
    for (const auto& entry : network.GetListMet()) {
        std::unique_ptr<CtrlMetering> control = newMeteringControl(entry.second, &plan);
        if (!control)
            continue;
        auto found = input.meterings.constFind(entry.first);
        const CtrlMeteringControlInput* kernelControl = found == input.meterings.constEnd() ? nullptr : &found.value();
        GITList* entities = control->SetControl(&network, kernelControl);
        control->SetPlanOffset(input.offset);
        // Only a metering the plan controls joins it.
        if (!kernelControl || !plan.AddControlMetering(entry.first, control.get())) {
            deleteEntities(entities);
            continue;
        }
        control.release();
        mergeEntities(plan, entities);
    }
}

} // namespace

PlaControl* BuildControlPlan(SetControlPlan* set, const CtrlPlanInput& input)
{
    if (!set || !set->ValidNewIniTime(input.start))
        return nullptr;
    CtrlNetwork* network = set->GetNetwork();
    try {
        std::unique_ptr<PlaControl> plan(
            CtrlNew<PlaControl>(network, input.hasPlan ? input.name : QStringLiteral("Uncontrolled"),
                input.start, input.start + input.duration, false));
        if (network) {
            addJunctionControls(*plan, *network, input);
            addMeteringControls(*plan, *network, input);
        }
        for (auto& entry : plan->getControlEntitats())
            entry.second->SortSemafor();
        PlaControl* added = plan.release();
        set->AddControlPlan(added);
        return added;
    } catch (...) {
        return nullptr;
    }
}
