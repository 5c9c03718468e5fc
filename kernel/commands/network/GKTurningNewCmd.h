#pragma once
// Undoable connection of two sections through a new turning ("New turning"), in the node their ends share,
// the one selected node, or a new node.

#include "kernel/core/GKCommand.h"
#include "kernel/geometry/GKPoint.h"
#include "kernel/vrxkernel_export.h"

#include <QCoreApplication>

class GKLayer;
class GKNode;
class GKSection;
class GKTurning;

class VRXKERNEL_EXPORT GKTurningNewCmd : public GKCommand
{
    Q_DECLARE_TR_FUNCTIONS(GKTurningNewCmd)
public:
    GKTurningNewCmd();
    /// Deletes the turning, and a node it made, while the creation is not done.
    ~GKTurningNewCmd() override;

    void setTurning(GKSection* origin, unsigned int originFrom, unsigned int originTo, GKSection* destination,
        unsigned int destinationFrom, unsigned int destinationTo);
    /// The lanes at the end of the origin and at the start of the destination.
    void setTurning(GKSection* origin, GKSection* destination);
    GKTurning* createdObject() const { return turning; }

    /// Code 1 when the sections end in different nodes or are already connected.
    GKCommandReport* init(GKModel* model) override;
    void doit() override;
    void undoit() override;

private:
    GKSection* origin;
    GKSection* destination;
    GKTurning* turning;
    GKNode* node;
    GKLayer* layer;
    unsigned int originFrom;
    unsigned int originTo;
    unsigned int destinationFrom;
    unsigned int destinationTo;
    bool nodeCreated;
    GKPoint nodePosition;
};
