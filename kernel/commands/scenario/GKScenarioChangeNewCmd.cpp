#include "kernel/commands/scenario/GKScenarioChangeNewCmd.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKObjectDiagnosis.h"
#include "kernel/core/GKSystem.h"
#include "kernel/scenario/GKPolicy.h"
#include "kernel/scenario/GKScenarioChange.h"

namespace {
const char* const changeTypes[]
    = { "GKLaneClosingChange", "GKSpeedChange", "GKForceTurning", "GKDestinationChange", "GKSectionIncident",
          "GKDemandModification", "GKTurningClosingChange", "GKControlPlanChange" };
} // namespace

GKScenarioChangeNewCmd::GKScenarioChangeNewCmd()
    : firstRun(true)
    , policy(nullptr)
    , change(nullptr)
    , type(eLaneClosing)
{
    setName(tr("New Policy Action"));
}

GKScenarioChangeNewCmd::~GKScenarioChangeNewCmd()
{
    if (!isDone())
        delete change;
}

void GKScenarioChangeNewCmd::setPolicy(GKPolicy* value, GKScenarioChangeNewCmdType kind)
{
    policy = value;
    type = kind;
}

void GKScenarioChangeNewCmd::doit()
{
    GKModel* model = getModel();
    if (!model)
        return;
    if (change) {
        model->getCatalog().add(change);
    } else if (int(type) >= 0 && int(type) < int(sizeof(changeTypes) / sizeof(changeTypes[0]))) {
        change = dynamic_cast<GKScenarioChange*>(
            GKSystem::newObject(QLatin1String(changeTypes[type]), model, -1, true));
    }
    if (!policy || !change)
        return;
    policy->addChange(change);
    if (firstRun) {
        firstRun = false;
        const GKObjectDiagnosis diagnosis = policy->getDiagnosis();
        if (!diagnosis.isEmpty())
            model->getLog().addDiagnosisMessage(diagnosis);
    }
}

void GKScenarioChangeNewCmd::undoit()
{
    GKModel* model = getModel();
    if (!model || !policy || !change)
        return;
    policy->removeChange(change);
    model->getCatalog().remove(change);
}
