#include "kernel/commands/shapes/GKGeoObjectCutCmd.h"

GKGeoObjectCutCmd::GKGeoObjectCutCmd()
    : done(false)
{
}

GKGeoObjectCutCmd::~GKGeoObjectCutCmd() = default;

void GKGeoObjectCutCmd::setDone(bool value)
{
    done = value;
}

void GKGeoObjectCutCmd::commandToBeDone() { }
void GKGeoObjectCutCmd::commandDone() { }
void GKGeoObjectCutCmd::commandToBeUndoed() { }
void GKGeoObjectCutCmd::commandUndoed() { }
