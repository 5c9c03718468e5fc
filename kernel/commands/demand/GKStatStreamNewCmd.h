#pragma once
// Undoable creation of a statistics stream in the model's "Statistical Streams" folder.

#include "kernel/commands/objects/GKFolderPlacedNewCmd.h"
#include "kernel/vrxkernel_export.h"

#include <QCoreApplication>

class GKStatStream;

class VRXKERNEL_EXPORT GKStatStreamNewCmd : public GKFolderPlacedNewCmd
{
    Q_DECLARE_TR_FUNCTIONS(GKStatStreamNewCmd)
public:
    GKStatStreamNewCmd();
    ~GKStatStreamNewCmd() override;

    GKStatStream* createdObject() const;
};
