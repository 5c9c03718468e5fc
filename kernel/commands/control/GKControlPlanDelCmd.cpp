#include "kernel/commands/control/GKControlPlanDelCmd.h"

#include <QCoreApplication>

GKControlPlanDelCmd::GKControlPlanDelCmd()
{
    setName(QCoreApplication::translate("GKControlPlanDelCmd", "Delete Control Plan"));
}

GKControlPlanDelCmd::~GKControlPlanDelCmd() = default;
