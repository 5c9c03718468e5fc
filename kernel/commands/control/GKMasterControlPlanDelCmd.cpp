#include "kernel/commands/control/GKMasterControlPlanDelCmd.h"

#include <QCoreApplication>

GKMasterControlPlanDelCmd::GKMasterControlPlanDelCmd()
{
    setName(QCoreApplication::translate("GKMasterControlPlanDelCmd", "Delete Master Control Plan"));
}

GKMasterControlPlanDelCmd::~GKMasterControlPlanDelCmd() = default;
