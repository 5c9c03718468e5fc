#include "simlibs/signalplans/plans/CtrlPlanBuilder.h"

#include "simlibs/basecontainers/GITList.h"
#include "simlibs/signalplans/facade/CtrlReport.h"
#include "simlibs/signalplans/heads/ControlEntitat.h"
#include "simlibs/signalplans/input/CtrlInput.h"
#include "simlibs/signalplans/junctions/FixedControlNode.h"
#include "simlibs/signalplans/network/CtrlNetwork.h"
#include "simlibs/signalplans/network/CtrlNode.h"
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
        GITList* junctions = network ? network->GetListNodes() : nullptr;
        if (junctions) {
            for (RAZeziObject* object : junctions->GetItems()) {
                auto* junction = static_cast<CtrlNode*>(object);
                const CtrlJunctionInput* kernelJunction = nullptr;
                if (input.hasPlan) {
                    auto found = input.junctions.constFind(junction->GetIdentNode());
                    if (found == input.junctions.constEnd())
                        continue; // the plan does not control this junction
                    kernelJunction = &found.value();
                    // Actuated junctions get their own control kind; until it exists they stay
                    // out of the plan.
                    if (kernelJunction->type == 4)
                        continue;
                }
                std::unique_ptr<FixedControlNode> control(CtrlNew<FixedControlNode>(junction, plan.get()));
                control->SetPlanOffset(input.offset);
                GITList* entities = nullptr;
                if (kernelJunction) {
                    control->setToContinueFromLastInterval(kernelJunction->continuesFromLastInterval);
                    entities = control->SetControl(kernelJunction);
                }
                if (!plan->AddControlNode(control.get())) {
                    // A junction listed twice keeps its first control.
                    if (entities) {
                        entities->DeepClear();
                        delete entities;
                    }
                    continue;
                }
                control.release();
                mergeEntities(*plan, entities);
            }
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
