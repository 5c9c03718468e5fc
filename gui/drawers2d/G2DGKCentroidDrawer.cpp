#include "gui/drawers2d/G2DGKCentroidDrawer.h"

#include "gui/drawers2d/G2DConnexionCommand.h"
#include "gui/drawers2d/G2DDrawContext.h"
#include "gui/drawers2d/G2DGKNodeDrawer.h"
#include "gui/drawers2d/G2DGKSectionDrawer.h"
#include "gui/drawers2d/G2DUpdateGeometryContext.h"
#include "gui/drawers2d/GDrawerHit.h"
#include "gui/framework/GKGUISystem.h"
#include "gui/view2d/G2DView.h"
#include "kernel/commands/network/GKCenConnectionNewCmd.h"
#include "kernel/network/GKCenConnection.h"
#include "kernel/network/GKCentroid.h"
#include "kernel/network/GKSection.h"
#include "kernel/scene/GKViewModeStyleRange.h"

#include <QPen>
#include <cmath>

float G2DGKCentroidDrawer::gkGKCentroidRadious = 6.0f;

namespace {
const QColor innerColour(150, 150, 255);
} // namespace

G2DGKCentroidDrawer::G2DGKCentroidDrawer()
    : connectionsActive(true)
{
}

G2DGKCentroidDrawer::~G2DGKCentroidDrawer() = default;

GKCentroid* G2DGKCentroidDrawer::centroid() const
{
    return dynamic_cast<GKCentroid*>(getModel());
}

double G2DGKCentroidDrawer::baseRadius(G2DView* view)
{
    if (view && view->getZoom() > G2DView::gcSimpleDrawZoomFactor)
        return view->pixel2Unit(6.0, G2DViewTransform::eHorizontal);
    return gkGKCentroidRadious;
}

GKPoint G2DGKCentroidDrawer::getCenterOfObject(GView*) const
{
    GKCentroid* zone = centroid();
    return zone ? zone->getPosition() : GKPoint();
}

void G2DGKCentroidDrawer::draw(G2DDrawContext& context)
{
    GKCentroid* zone = centroid();
    G2DView* view = context.view;
    if (!zone || !view)
        return;
    double r = baseRadius(view);
    if (GKViewModeStyleRange* width = rangeOf(context, eStylePenWidth)) {
        if (width->getSize() > 0) {
            if (width->getUnits() == eGKSizeMeters)
                r = width->getSize();
            else
                r = qMax(0.5, view->pixel2Unit(width->getSize(), G2DViewTransform::eHorizontal));
        }
    }
    viewData[view].radius = r;
    const GKPoint p = zone->getPosition();
    if (zone->isSelected()) {
        view->setBrush(Qt::NoBrush);
        view->setPen(QColor(Qt::black));
        view->drawCircle(p, r, eGKSizeMeters, true);
        view->drawCircle(p, r / 2, eGKSizeMeters, true);
    } else {
        GKViewModeStyleRange* colour = rangeOf(context, eStyleColor);
        if (colour && zone->getMark() > 0) {
            view->setPen(Qt::NoPen);
            view->setBrush(QBrush(colour->getColor(), Qt::SolidPattern));
            view->drawCircle(p, r, eGKSizeMeters, true);
        } else {
            view->setBrush(Qt::NoBrush);
            view->setPen(QColor(Qt::black));
            view->drawCircle(p, r, eGKSizeMeters, true);
            view->setPen(Qt::NoPen);
            view->setBrush(QBrush(colour ? colour->getColor() : innerColour, Qt::SolidPattern));
            view->drawCircle(p, r / 2, eGKSizeMeters, true);
        }
    }
    QVector<GKObjectConnection*>* connections = zone->getConnections();
    if (!connections || !zone->getShowConnections() || !connectionsActive)
        return;
    GKGUISystem& registry = GKGUISystem::getGUISystem();
    for (GKObjectConnection* connection : *connections) {
        G2DDrawer* other = connection ? registry.find2DDrawer(connection->getConnectionObject()) : nullptr;
        if (other && !other->isHided(view))
            drawCenConnection(zone, dynamic_cast<GKCenConnection*>(connection), context, 0);
    }
}

void G2DGKCentroidDrawer::drawCenConnection(
    GKCentroid* zone, GKCenConnection* connection, G2DDrawContext& context, int penWidth)
{
    G2DView* view = context.view;
    if (!zone || !connection || !view)
        return;
    const int type = connection->getConnectionType();
    const QColor colour = type == 1 ? QColor(Qt::darkGreen) : QColor(Qt::blue);
    view->setPen(
        QPen(QBrush(colour, Qt::SolidPattern), penWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    const GKPoint position = zone->getPosition();
    GKGeoObject* object = connection->getConnectionObject();
    if (auto* section = dynamic_cast<GKSection*>(object)) {
        const GKPoints ends = section->getExtremePoints();
        if (ends.size() < 4)
            return;
        auto middle = [](const GKPoint& a, const GKPoint& b) {
            return GKPoint((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
        };
        if (type == 0)
            view->drawLine(middle(ends[0], ends[1]), position);
        else if (type == 1)
            view->drawLine(position, middle(ends[2], ends[3]));
        return;
    }
    G2DDrawer* drawer = GKGUISystem::getGUISystem().find2DDrawer(object);
    if (!drawer)
        return;
    const GKPoint centre = drawer->getBBox(view).center();
    GKPoint start = position;
    if (type == 1 && zone->objectConnectionType(object) == GKCentroid::eFromTo) {
        // Both ways to one object: the destination line runs beside the origin one.
        const double dx = centre.x - position.x;
        const double dy = centre.y - position.y;
        const double length = std::hypot(dx, dy);
        if (length > 0) {
            const double shift = gkGKCentroidRadious * 0.125;
            start = GKPoint(position.x - dy / length * shift, position.y + dx / length * shift, position.z);
            view->drawLine(position, start);
        }
    }
    view->drawLine(start, centre);
}

bool G2DGKCentroidDrawer::drawSpot(G2DDrawContext& context, bool)
{
    return G2DDrawer::drawSpot(context, false);
}

GKBBox G2DGKCentroidDrawer::calcBBox(G2DView* view, const GKBBox& extra) const
{
    CentroidViewData& data = viewData[view];
    data.zoom = view ? view->getZoom() : 0.0;
    data.radius = baseRadius(view);
    GKBBox box;
    if (!extra.isUndefined())
        box.expand3D(extra);
    GKCentroid* zone = centroid();
    if (zone) {
        const GKPoint p = zone->getPosition();
        const double r = data.radius;
        box.expand3D(GKPoint(p.x - r, p.y - r, 0));
        box.expand3D(GKPoint(p.x + r, p.y + r, 0));
        if (QVector<GKObjectConnection*>* connections = zone->getConnections()) {
            for (GKObjectConnection* connection : *connections) {
                auto* link = dynamic_cast<GKCenConnection*>(connection);
                GKGeoObject* object = link ? link->getConnectionObject() : nullptr;
                if (!object)
                    continue;
                if (auto* section = dynamic_cast<GKSection*>(object)) {
                    if (section->nbPoints() > 0)
                        box.expand3D(
                            section->getPoint(link->getConnectionType() == 0 ? 0 : section->nbPoints() - 1));
                } else {
                    // The object's own box, not its drawer's: this may run on a preparation thread,
                    // where no drawer reads another drawer's state.
                    const GKBBox other = object->getBBox();
                    if (!other.isUndefined())
                        box.expand3D(other.center());
                }
            }
        }
    }
    box.ensureMinimumSize();
    data.box = box;
    const_cast<G2DGKCentroidDrawer*>(this)->setDefaultBBox(box);
    return box;
}

GKBBox G2DGKCentroidDrawer::getBBox(GView* view) const
{
    auto* view2D = qobject_cast<G2DView*>(view);
    if (!view2D)
        return G2DDrawer::getBBox(nullptr);
    const auto found = viewData.constFind(view);
    if (found != viewData.constEnd() && std::fabs(found->zoom - view2D->getZoom()) < 0.001)
        return found->box;
    return calcBBox(view2D, polygonBox);
}

void G2DGKCentroidDrawer::updateGeometry(const G2DUpdateGeometryContext& context)
{
    GKCentroid* zone = centroid();
    if (!zone || getTick() >= zone->getTick())
        return;
    const unsigned int tick = zone->getTick();
    G2DGKPolygonDrawer::updateGeometry(context);
    polygonBox = zone->getPoints().size() > 0 ? G2DDrawer::getBBox(nullptr) : GKBBox();
    for (G2DView* view : context.views)
        calcBBox(view, polygonBox);
    setTick(tick);
}

GDrawerHit* G2DGKCentroidDrawer::hit(G2DDrawContext& context, GKPoint& point)
{
    GKCentroid* zone = centroid();
    if (!zone || !context.view)
        return nullptr;
    const double r = viewData[context.view].radius;
    if (zone->getPosition().distance2D(point) <= r)
        return new GDrawerHit(this, point, 0);
    return nullptr;
}

GDrawerHit* G2DGKCentroidDrawer::preHit(G2DDrawContext&, GKPoint&)
{
    return nullptr;
}

void G2DGKCentroidDrawer::getReferenceShape(QVector<GKPoints>& shapes, GDrawerHit*, G2DView* view) const
{
    const auto found = viewData.constFind(view);
    if (found != viewData.constEnd()) {
        shapes.append(found->box.as2DPolygon());
        return;
    }
    const GKPoint p = getCenterOfObject(view);
    const double r = gkGKCentroidRadious;
    shapes.append(GKBBox(p.x - r, p.y - r, p.x + r, p.y + r).as2DPolygon());
}

bool G2DGKCentroidDrawer::createConnexion(
    G2DView* view, const GKPoint&, QMouseEvent*, const GKPoint&, QMouseEvent*, G2DDrawer* other, bool)
{
    GKCentroid* from = centroid();
    if (!from || !other || !other->getModel())
        return false;
    if (!dynamic_cast<G2DGKSectionDrawer*>(other) && !dynamic_cast<G2DGKNodeDrawer*>(other))
        return false;
    auto* command = new GKCenConnectionNewCmd();
    command->setData(from, other->getModel());
    return runConnexionCommand(view, from->getModel(), command);
}

G2DDrawer* GKCentroidDrawerFactory(GKModel*)
{
    return new G2DGKCentroidDrawer();
}
