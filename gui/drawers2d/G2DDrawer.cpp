#include "gui/drawers2d/G2DDrawer.h"

#include "gui/drawers2d/GDrawerHit.h"
#include "gui/dylabels/GKDyLabel2D.h"
#include "gui/view2d/G2DView.h"
#include "kernel/geometry/GKGeoObject.h"
#include "kernel/geometry/GKLayer.h"
#include "kernel/geometry/GKPolygon.h"
#include "kernel/geometry/GKPolyline.h"
#include "kernel/geometry/GKVector.h"
#include "kernel/network/GKTurning.h"

namespace {
// The part of a hit on a dynamic label of a turning.
constexpr int turningLabelPart = -1000;
constexpr double pi = 3.14159265358979323846;
} // namespace

float G2DDrawer::defaultObjectDrawerSize = 8.0f;

G2DDrawer::G2DDrawer()
    : displayListDirty(false)
    , layer(nullptr)
{
}

G2DDrawer::~G2DDrawer()
{
    destroyDyLabels(false);
}

void G2DDrawer::drawTopObjects(G2DDrawContext&) { }

void G2DDrawer::postDraw(G2DDrawContext&) { }

void G2DDrawer::drawBase(G2DDrawContext&) { }

bool G2DDrawer::drawSpot(G2DDrawContext&, bool)
{
    return false;
}

GDrawerHit* G2DDrawer::preHit(G2DDrawContext& context, GKPoint& point)
{
    if (!dyLabels)
        return nullptr;
    for (GKDyLabel2D* label : *dyLabels) {
        if (!label->hit(context, point))
            continue;
        G2DDrawer* owner = label->getDrawer();
        GKGeoObject* object = owner ? owner->getModel() : nullptr;
        auto* found = new GDrawerHit(owner, point, dynamic_cast<GKTurning*>(object) ? turningLabelPart : 0);
        found->dyLabel = label;
        return found;
    }
    return nullptr;
}

void G2DDrawer::getReferenceShape(QVector<GKPoints>& shapes, GDrawerHit* hit, G2DView* view) const
{
    if (!hit)
        return;
    const bool onTurningLabel = hit->part == turningLabelPart && dynamic_cast<GKTurning*>(getModel());
    if (hit->part == 0 || onTurningLabel)
        shapes.append(getBBox(view).as2DPolygon());
}

bool G2DDrawer::createConnexion(
    G2DView*, const GKPoint&, QMouseEvent*, const GKPoint&, QMouseEvent*, G2DDrawer*, bool)
{
    return false;
}

GKPoint G2DDrawer::getCenterOfObject(GView* view) const
{
    auto* polyline = dynamic_cast<GKPolyline*>(getModel());
    if (!polyline || dynamic_cast<GKPolygon*>(polyline))
        return getBBox(view).center();
    const GKPoints& points = polyline->getPoints();
    GKLayer* layer = polyline->getLayer();
    if (layer && layer->getUnits() == eGKSizeDegrees) {
        // Lengths in decimal degrees mean nothing: measure in metres and convert the point back.
        layer->setUnits(eGKSizeMeters);
        const double length = points.length2D(false);
        const GKPoint middle = points.pointAtPos(float(length / 2.0), false);
        layer->setUnits(eGKSizeDegrees);
        return layer->toMeters(middle);
    }
    return points.pointAtPos(float(points.length2D(false) / 2.0), false);
}

double G2DDrawer::getAngleOfObject(GView* view, const GKPoint&) const
{
    auto* polyline = dynamic_cast<GKPolyline*>(getModel());
    if (!polyline || dynamic_cast<GKPolygon*>(polyline) || polyline->getPoints().isEmpty())
        return 0.0;
    const GKPoints& points = polyline->getPoints();
    const GKPoint& first = points.first();
    const GKPoint& last = points.last();
    double angle = -GKVector(last.x - first.x, last.y - first.y, 0.0).angleWithTheHorizontal();
    auto* view2D = qobject_cast<G2DView*>(view);
    const double rotation = view2D ? view2D->getRotationAngle() : 0.0;
    while (angle - rotation < -pi)
        angle += 2.0 * pi;
    while (angle - rotation > pi)
        angle -= 2.0 * pi;
    if (angle - rotation > pi / 2.0)
        angle -= pi;
    if (angle - rotation < -pi / 2.0)
        angle += pi;
    return angle;
}

GKGeoObject::GKGeoContainer G2DDrawer::getContainedWay(
    G2DView* view, const GKPoints& polygon, const GKBBox& box) const
{
    GKGeoObject* object = getModel();
    if (!object)
        return GKGeoObject::GKGeoContainer(0);
    return object->doGetContainedWay(getBBox(view), polygon, box);
}

QString G2DDrawer::getObjectLabel() const
{
    return QString();
}

unsigned int G2DDrawer::getObjectLabelSize() const
{
    return unsigned(defaultObjectDrawerSize);
}

bool G2DDrawer::drawSegmentedSpot(G2DDrawContext&, GKViewModeStyleRange*, GKColumn*, const GKPoint&, double)
{
    return false;
}

G2DDrawer::GKFastDiscardValue G2DDrawer::fastDiscard(const GKBBox&)
{
    return eCheckBBox;
}

bool G2DDrawer::drawOverWhenSelected() const
{
    return true;
}

G2DDrawer::G2DDrawerRole G2DDrawer::getRole() const
{
    return ePlain;
}

void G2DDrawer::addDyLabel(GKDyLabel2D* label)
{
    if (!label)
        return;
    if (!dyLabels)
        dyLabels = std::make_unique<QVector<GKDyLabel2D*>>();
    label->setDrawer(this);
    dyLabels->append(label);
    if (GKGeoObject* object = getModel())
        object->increaseTick();
}

void G2DDrawer::removeDyLabel(GKDyLabel2D* label)
{
    if (!dyLabels || !dyLabels->removeOne(label))
        return;
    if (GKGeoObject* object = getModel())
        object->increaseTick();
}

template <typename Test> bool G2DDrawer::destroyLabels(Test test)
{
    if (!dyLabels)
        return false;
    bool destroyed = false;
    for (int i = 0; i < dyLabels->size();) {
        GKDyLabel2D* label = dyLabels->at(i);
        if (!test(label)) {
            ++i;
            continue;
        }
        label->setDrawer(nullptr);
        delete label;
        dyLabels->remove(i);
        destroyed = true;
    }
    if (dyLabels->isEmpty())
        dyLabels.reset();
    return destroyed;
}

bool G2DDrawer::destroyDyLabels(bool onlySelected)
{
    if (!onlySelected) {
        destroyLabels([](GKDyLabel2D*) { return true; });
        return false;
    }
    return destroyLabels([](GKDyLabel2D* label) { return label->isSelected(); });
}

bool G2DDrawer::destroyEquivalentDyLabels(GKDyLabel2D* label)
{
    return destroyLabels(
        [label](GKDyLabel2D* other) { return other != label && other->isEquivalent(label); });
}

void G2DDrawer::selectDyLabels(bool selected)
{
    if (!dyLabels)
        return;
    for (GKDyLabel2D* label : *dyLabels)
        label->select(selected);
}
