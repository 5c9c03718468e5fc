#pragma once
// Undoable creation of a road type; the first road type of a model becomes its default.

#include "kernel/commands/objects/GKFolderPlacedNewCmd.h"
#include "kernel/vrxkernel_export.h"

#include <QCoreApplication>

class GKRoadType;

class VRXKERNEL_EXPORT GKRoadTypeNewCmd : public GKFolderPlacedNewCmd
{
    Q_DECLARE_TR_FUNCTIONS(GKRoadTypeNewCmd)
public:
    GKRoadTypeNewCmd();
    ~GKRoadTypeNewCmd() override;

    void doit() override;
    void undoit() override;

    GKRoadType* createdObject() const;
};
