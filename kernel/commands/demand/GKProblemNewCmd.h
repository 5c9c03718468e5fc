#pragma once
// Undoable creation of a problem in the model's "Problems" folder.

#include "kernel/commands/objects/GKFolderPlacedNewCmd.h"
#include "kernel/vrxkernel_export.h"

#include <QCoreApplication>

class GKProblem;

class VRXKERNEL_EXPORT GKProblemNewCmd : public GKFolderPlacedNewCmd
{
    Q_DECLARE_TR_FUNCTIONS(GKProblemNewCmd)
public:
    GKProblemNewCmd();
    ~GKProblemNewCmd() override;

    GKProblem* createdObject() const;
};
