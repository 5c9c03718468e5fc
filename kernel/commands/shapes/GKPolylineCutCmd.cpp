#include "kernel/commands/shapes/GKPolylineCutCmd.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKType.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKPolyline.h"

GKPolylineCutCmd::GKPolylineCutCmd()
    : cutObject(nullptr)
    , rightPiece(nullptr)
    , flag(false)
{
}

GKPolylineCutCmd::~GKPolylineCutCmd()
{
    if (!isDone())
        delete rightPiece;
}

bool GKPolylineCutCmd::init(GKGeoObject* object, const GKPoint&, const GKPoint&, bool value)
{
    auto* polyline = dynamic_cast<GKPolyline*>(object);
    if (!polyline)
        return false;
    cutObject = polyline;
    flag = value;
    uncutPoints = polyline->getPoints();
    return true;
}

void GKPolylineCutCmd::setCut(const GKPoint& point)
{
    cutPoint = point;
}

GKPolyline* GKPolylineCutCmd::createRightSegment(GKPolyline* cut)
{
    if (!cut || !cut->getType() || !cut->getModel())
        return nullptr;
    GKObject* created = GKSystem::getSystem().newObject(cut->getType()->getName(), cut->getModel(), -1, true);
    auto* piece = dynamic_cast<GKPolyline*>(created);
    if (!piece) {
        delete created;
        return nullptr;
    }
    piece->setPoints(rightPoints);
    return piece;
}

void GKPolylineCutCmd::doit()
{
    if (!cutObject)
        return;
    GKModel* model = cutObject->getModel();
    if (!rightPiece) {
        uncutPoints.cut(cutPoint, leftPoints, rightPoints);
        rightPiece = createRightSegment(cutObject);
        if (!rightPiece)
            return;
    } else if (model) {
        model->getCatalog().add(rightPiece);
    }
    if (model)
        model->getGeoModel().add(cutObject->getLayer(), rightPiece);
    cutObject->setPoints(leftPoints);
}

void GKPolylineCutCmd::undoit()
{
    if (!cutObject || !rightPiece)
        return;
    if (GKModel* model = cutObject->getModel()) {
        model->getGeoModel().remove(cutObject->getLayer(), rightPiece);
        model->getCatalog().remove(rightPiece);
    }
    cutObject->setPoints(uncutPoints);
}
