#include "kernel/commands/network/GKPolylineToGKSectionCmd.h"

#include "kernel/commands/network/GKSectionNewCmd.h"
#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/geometry/GKPolyline.h"

GKPolylineToGKSectionCmd::GKPolylineToGKSectionCmd()
    : polyline(nullptr)
    , sectionCommand(nullptr)
    , polylineDeletion(nullptr)
    , fromPoints(true)
    , lanes(0)
    , laneWidth(0.0f)
{
    setName(tr("Convert to Section"));
}

GKPolylineToGKSectionCmd::~GKPolylineToGKSectionCmd()
{
    delete polylineDeletion;
    delete sectionCommand;
}

void GKPolylineToGKSectionCmd::setPoints(
    GKPolyline* line, unsigned int count, float width, const GKPoints& value)
{
    polyline = line;
    lanes = count;
    laneWidth = width;
    points = value;
    fromPoints = true;
}

void GKPolylineToGKSectionCmd::setPoints(
    GKPolyline* line, unsigned int count, float width, const GKBezierCurve& value)
{
    polyline = line;
    lanes = count;
    laneWidth = width;
    curve.setCurve(value);
    fromPoints = false;
}

void GKPolylineToGKSectionCmd::doit()
{
    if (!sectionCommand) {
        sectionCommand = new GKSectionNewCmd();
        sectionCommand->setModel(getModel());
        GKLayer* layer = polyline ? polyline->getLayer() : nullptr;
        if (fromPoints)
            sectionCommand->setPoints(lanes, laneWidth, points, layer);
        else
            sectionCommand->setPoints(lanes, laneWidth, curve, layer);
        // The whole polyline goes, whatever vertices of it are selected.
        if (polyline)
            polylineDeletion = GKObjectDelCmd::prepare(new GKObjectDelCmd(), polyline);
    }
    sectionCommand->doit();
    if (polylineDeletion)
        polylineDeletion->doit();
}

void GKPolylineToGKSectionCmd::undoit()
{
    if (sectionCommand)
        sectionCommand->undoit();
    if (polylineDeletion)
        polylineDeletion->undoit();
}

void GKPolylineToGKSectionCmd::setDone(bool value)
{
    GKCommand::setDone(value);
    if (sectionCommand)
        sectionCommand->setDone(value);
    if (polylineDeletion)
        polylineDeletion->setDone(value);
}
