#include "kernel/commands/demand/GKPublicLineDelCmd.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKModel.h"
#include "kernel/network/GKPublicLine.h"
#include "kernel/network/GKPublicLinePlan.h"
#include "kernel/network/GKPublicLineTimeTable.h"

namespace {
template <typename T> QVector<T*> objectsOf(GKModel* model, const char* typeName)
{
    QVector<T*> result;
    GKType* type = model ? model->getType(QLatin1String(typeName)) : nullptr;
    if (!type)
        return result;
    for (const GKCatalog::ObjectMap* objects : model->getCatalog().getUsedSubTypesFromType(type)) {
        for (GKObject* object : *objects) {
            if (auto* typed = dynamic_cast<T*>(object))
                result.append(typed);
        }
    }
    return result;
}
} // namespace

GKPublicLineDelCmd::GKPublicLineDelCmd() = default;

GKPublicLineDelCmd::~GKPublicLineDelCmd()
{
    if (isDone() && !wasSkipped())
        qDeleteAll(timetables);
}

bool GKPublicLineDelCmd::init(GKObject* object)
{
    auto* line = dynamic_cast<GKPublicLine*>(object);
    if (!line) {
        setFailure(tr("no public line"));
        return false;
    }
    return GKObjectDelCmd::init(object);
}

void GKPublicLineDelCmd::doit()
{
    auto* line = static_cast<GKPublicLine*>(getObject());
    GKModel* model = line->getModel();
    GKObjectDelCmd::doit();
    if (wasSkipped())
        return;
    timetables = line->getTimeTables();
    plans.clear();
    for (GKPublicLinePlan* plan : objectsOf<GKPublicLinePlan>(model, "GKPublicLinePlan")) {
        const PlanList before { plan, plan->getTimeTables() };
        bool changed = false;
        for (GKPublicLineTimeTable* timetable : timetables) {
            if (before.timetables.contains(timetable)) {
                plan->removeTimeTable(timetable);
                changed = true;
            }
        }
        if (changed)
            plans.append(before);
    }
    for (GKPublicLineTimeTable* timetable : timetables) {
        line->removeTimeTable(timetable);
        if (model && timetable)
            model->getCatalog().remove(timetable);
    }
}

void GKPublicLineDelCmd::undoit()
{
    auto* line = static_cast<GKPublicLine*>(getObject());
    GKModel* model = line->getModel();
    if (!wasSkipped()) {
        for (GKPublicLineTimeTable* timetable : timetables) {
            if (model && timetable)
                model->getCatalog().add(timetable);
            line->addTimeTable(timetable);
        }
        for (const PlanList& entry : plans)
            entry.plan->setTimeTables(entry.timetables);
    }
    GKObjectDelCmd::undoit();
}
