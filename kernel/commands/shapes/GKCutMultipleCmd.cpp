#include "kernel/commands/shapes/GKCutMultipleCmd.h"

#include "kernel/commands/shapes/GKGeoObjectCutCmd.h"

GKCutMultipleCmd::GKCutMultipleCmd()
{
    setName(tr("Cut Selection"));
}

GKCutMultipleCmd::~GKCutMultipleCmd()
{
    qDeleteAll(cuts);
}

void GKCutMultipleCmd::add(GKGeoObjectCutCmd* cut)
{
    if (cut && !cuts.contains(cut))
        cuts.append(cut);
}

void GKCutMultipleCmd::doit()
{
    for (GKGeoObjectCutCmd* cut : cuts)
        cut->doit();
}

void GKCutMultipleCmd::undoit()
{
    // Each cut only takes its own piece out again, so the order of addition serves.
    for (GKGeoObjectCutCmd* cut : cuts)
        cut->undoit();
}

void GKCutMultipleCmd::setDone(bool value)
{
    GKCommand::setDone(value);
    for (GKGeoObjectCutCmd* cut : cuts)
        cut->setDone(value);
}

void GKCutMultipleCmd::commandToBeDone()
{
    for (GKGeoObjectCutCmd* cut : cuts)
        cut->commandToBeDone();
}

void GKCutMultipleCmd::commandDone()
{
    for (GKGeoObjectCutCmd* cut : cuts)
        cut->commandDone();
}

void GKCutMultipleCmd::commandToBeUndoed()
{
    for (GKGeoObjectCutCmd* cut : cuts)
        cut->commandToBeUndoed();
}

void GKCutMultipleCmd::commandUndoed()
{
    for (GKGeoObjectCutCmd* cut : cuts)
        cut->commandUndoed();
}
