#pragma once
// Undoable creation of a public-transport plan in the model's "Public Transport Plans" folder.

#include "kernel/commands/objects/GKFolderPlacedNewCmd.h"
#include "kernel/vrxkernel_export.h"

#include <QCoreApplication>

class VRXKERNEL_EXPORT GKPublicLinePlanNewCmd : public GKFolderPlacedNewCmd
{
    Q_DECLARE_TR_FUNCTIONS(GKPublicLinePlanNewCmd)
public:
    GKPublicLinePlanNewCmd();
    ~GKPublicLinePlanNewCmd() override;
};
