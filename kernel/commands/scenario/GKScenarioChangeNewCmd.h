#pragma once
// Undoable creation of a traffic-management action of a chosen kind in a policy.

#include "kernel/core/GKCommand.h"
#include "kernel/vrxkernel_export.h"

#include <QCoreApplication>

class GKPolicy;
class GKScenarioChange;

class VRXKERNEL_EXPORT GKScenarioChangeNewCmd : public GKCommand
{
    Q_DECLARE_TR_FUNCTIONS(GKScenarioChangeNewCmd)
public:
    /// The kind of action made; stored numbers.
    enum GKScenarioChangeNewCmdType {
        eLaneClosing = 0,
        eSpeedChange = 1,
        eForceTurning = 2,
        eDestinationChange = 3,
        eSectionIncident = 4,
        eDemandModification = 5,
        eTurningClosing = 6,
        eControlPlanChange = 7
    };

    GKScenarioChangeNewCmd();
    /// Deletes the action while the creation is not done.
    ~GKScenarioChangeNewCmd() override;

    void doit() override;
    void undoit() override;

    void setPolicy(GKPolicy* value, GKScenarioChangeNewCmdType kind);
    GKScenarioChange* createdObject() const { return change; }

private:
    bool firstRun;
    GKPolicy* policy;
    GKScenarioChange* change;
    GKScenarioChangeNewCmdType type;
};
