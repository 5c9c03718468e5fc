#pragma once
// Undoable creation of a public line in the model's "Public Transport Lines" folder.

#include "kernel/commands/objects/GKFolderPlacedNewCmd.h"
#include "kernel/vrxkernel_export.h"

#include <QCoreApplication>

class VRXKERNEL_EXPORT GKPublicLineNewCmd : public GKFolderPlacedNewCmd
{
    Q_DECLARE_TR_FUNCTIONS(GKPublicLineNewCmd)
public:
    GKPublicLineNewCmd();
    ~GKPublicLineNewCmd() override;
};
