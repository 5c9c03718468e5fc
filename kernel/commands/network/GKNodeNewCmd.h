#pragma once
// Undoable creation of an empty node at a point of the active layer ("New Node").

#include "kernel/core/GKCommand.h"
#include "kernel/geometry/GKPoint.h"
#include "kernel/vrxkernel_export.h"

#include <QCoreApplication>

class GKLayer;
class GKNode;

class VRXKERNEL_EXPORT GKNodeNewCmd : public GKCommand
{
    Q_DECLARE_TR_FUNCTIONS(GKNodeNewCmd)
public:
    GKNodeNewCmd();
    /// Deletes the node while the creation is not done.
    ~GKNodeNewCmd() override;

    void setPosition(const GKPoint& value) { position = value; }
    GKNode* createdObject() const { return node; }

    /// Code 1 "No layer available".
    GKCommandReport* init(GKModel* model) override;
    void doit() override;
    void undoit() override;

private:
    GKNode* node;
    GKPoint position;
    GKLayer* layer;
};
