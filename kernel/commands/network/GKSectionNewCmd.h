#pragma once
// Undoable creation of a road section from points or a curve ("New Section"); redo puts the very same
// section back.

#include "kernel/core/GKCommand.h"
#include "kernel/geometry/GKBezierCurve.h"
#include "kernel/geometry/GKPoints.h"
#include "kernel/vrxkernel_export.h"

#include <QCoreApplication>

class GKLayer;
class GKRoadType;
class GKSection;

class VRXKERNEL_EXPORT GKSectionNewCmd : public GKCommand
{
    Q_DECLARE_TR_FUNCTIONS(GKSectionNewCmd)
public:
    GKSectionNewCmd();
    /// Deletes the section while the creation is not done.
    ~GKSectionNewCmd() override;

    /// The layer is kept only when given; init replaces it by the active layer.
    void setPoints(unsigned int lanes, float laneWidth, const GKPoints& points, GKLayer* layer);
    void setPoints(unsigned int lanes, float laneWidth, const GKBezierCurve& curve, GKLayer* layer);
    /// Null gives the model's default road type.
    void setRoadType(GKRoadType* value) { roadType = value; }
    GKSection* createdObject() const { return section; }

    /// Code 1 "No layer available" or "No road types available.".
    GKCommandReport* init(GKModel* model) override;
    void doit() override;
    void undoit() override;

private:
    bool fromPoints;
    unsigned int lanes;
    float laneWidth;
    GKPoints points;
    GKBezierCurve curve;
    GKSection* section;
    GKLayer* layer;
    GKRoadType* roadType;
    // The road type the first run made the model's default, which undo takes back.
    GKRoadType* madeDefault;
};
