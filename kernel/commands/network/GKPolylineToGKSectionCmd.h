#pragma once
// Undoable conversion of a polyline into a road section ("Convert to Section"): the section is created and
// the polyline deleted as one step.

#include "kernel/core/GKCommand.h"
#include "kernel/geometry/GKBezierCurve.h"
#include "kernel/geometry/GKPoints.h"
#include "kernel/vrxkernel_export.h"

#include <QCoreApplication>

class GKObjectDelCmd;
class GKPolyline;
class GKSectionNewCmd;

class VRXKERNEL_EXPORT GKPolylineToGKSectionCmd : public GKCommand
{
    Q_DECLARE_TR_FUNCTIONS(GKPolylineToGKSectionCmd)
public:
    GKPolylineToGKSectionCmd();
    ~GKPolylineToGKSectionCmd() override;

    void setPoints(GKPolyline* polyline, unsigned int lanes, float laneWidth, const GKPoints& points);
    void setPoints(GKPolyline* polyline, unsigned int lanes, float laneWidth, const GKBezierCurve& curve);

    void doit() override;
    void undoit() override;
    /// The sub-commands own what they took out of the model, or made, as this command does.
    void setDone(bool value) override;

    GKSectionNewCmd* getSectionCommand() const { return sectionCommand; }

private:
    GKPolyline* polyline;
    GKSectionNewCmd* sectionCommand;
    GKObjectDelCmd* polylineDeletion;
    bool fromPoints;
    unsigned int lanes;
    float laneWidth;
    GKPoints points;
    GKBezierCurve curve;
};
