#include "kernel/network/GKTurning.h"

#include "kernel/core/GKTypeDeclaration.h"

VRX_DECLARE_TYPE(GKTurning)

GKTurning::GKTurning() : node(nullptr), origin(nullptr), destination(nullptr) {}

GKTurning::~GKTurning() = default;

void GKTurning::setConnection(GKSection* from, GKSection* to)
{
    origin = from;
    destination = to;
}

GKObject* GKTurningFactory(GKModel*, GKType*)
{
    return new GKTurning();
}
