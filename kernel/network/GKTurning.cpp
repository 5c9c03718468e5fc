#include "kernel/network/GKTurning.h"

GKTurning::GKTurning()
    : node(nullptr)
    , origin(nullptr)
    , destination(nullptr)
{
}

GKTurning::~GKTurning() = default;

void GKTurning::setConnection(GKSection* from, GKSection* to)
{
    origin = from;
    destination = to;
}
