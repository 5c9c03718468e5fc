#include <GL/glew.h>

#include "gui/drawers2d/G2DGKNodeDrawer.h"

#include "gui/drawers2d/G2DConnexionCommand.h"
#include "gui/drawers2d/G2DDrawContext.h"
#include "gui/drawers2d/G2DGKCentroidDrawer.h"
#include "gui/drawers2d/G2DGKTurningDrawer.h"
#include "gui/drawers2d/G2DTessellation.h"
#include "gui/drawers2d/G2DUpdateGeometryContext.h"
#include "gui/drawers2d/GDrawerHit.h"
#include "gui/view2d/G2DView.h"
#include "kernel/commands/network/GKCenConnectionNewCmd.h"
#include "kernel/commands/network/GKSectionNewCmd.h"
#include "kernel/core/GKModel.h"
#include "kernel/network/GKCentroid.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKRoadType.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKTurning.h"
#include "kernel/scene/GKViewMode.h"
#include "kernel/scene/GKViewModeStyleRange.h"

#include <QPen>

bool G2DGKNodeDrawer::yellowBoxInYellow = true;

namespace {
constexpr double insideTolerance = 0.01;

int drawCode(const GKSection* section)
{
    const GKRoadType* road = section ? section->getRoadType() : nullptr;
    return road ? road->getDataValueInt(GKRoadType::drawAtt, GKContext::anyContext) : -1;
}

QPen outlinePen()
{
    return QPen(QBrush(Qt::black), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}
} // namespace

G2DGKNodeDrawer::G2DGKNodeDrawer()
    : displayList(0)
    , maxTurningLength(0.0f)
    , drawnAsPolygons(false)
    , onlyRailways(false)
    , invisible(false)
    , neverDrawTurnings(false)
    , forcedTurningVisibility(0)
{
}

G2DGKNodeDrawer::~G2DGKNodeDrawer()
{
    qDeleteAll(turningDrawers);
    if (displayList)
        glDeleteLists(displayList, 1);
}

GKNode* G2DGKNodeDrawer::node() const
{
    return dynamic_cast<GKNode*>(getModel());
}

void G2DGKNodeDrawer::rebuildTurningDrawers(int count)
{
    qDeleteAll(turningDrawers);
    turningDrawers.clear();
    for (int i = 0; i < count; ++i)
        turningDrawers.append(new G2DGKTurningDrawer());
}

void G2DGKNodeDrawer::setModel(GKGeoObject* object)
{
    G2DDrawer::setModel(object);
    GKNode* junction = node();
    const QVector<GKTurning*> turnings = junction ? junction->getTurnings() : QVector<GKTurning*>();
    if (turnings.size() == turningDrawers.size())
        return;
    rebuildTurningDrawers(turnings.size());
    for (int i = 0; i < turnings.size(); ++i)
        turningDrawers[i]->setModel(turnings[i]);
}

G2DGKTurningDrawer* G2DGKNodeDrawer::getDrawer(GKTurning* turning) const
{
    for (G2DGKTurningDrawer* drawer : turningDrawers) {
        if (drawer->getModel() == turning)
            return drawer;
    }
    return nullptr;
}

// ---- geometry ----

void G2DGKNodeDrawer::checkInvisible()
{
    GKNode* junction = node();
    GKModel* model = junction ? junction->getModel() : nullptr;
    if (model && model->drawInvisibleSections()) {
        invisible = false;
        return;
    }
    invisible = true;
    for (GKTurning* turning : junction->getTurnings()) {
        if (!invisible)
            break;
        if (!turning)
            continue;
        invisible = drawCode(turning->getOrigin()) >= 3 && drawCode(turning->getDestination()) >= 3;
    }
}

void G2DGKNodeDrawer::updateTurnings(const G2DUpdateGeometryContext& context)
{
    const QVector<GKTurning*> turnings = node()->getTurnings();
    if (turnings.size() != turningDrawers.size())
        rebuildTurningDrawers(turnings.size());
    for (int i = 0; i < turnings.size(); ++i) {
        G2DGKTurningDrawer* drawer = turningDrawers[i];
        drawer->setModel(turnings[i]);
        if (!turnings[i])
            continue;
        // The turning drawer's own tick test then always lets it recompute.
        const unsigned int below = turnings[i]->getTick() - 1u;
        if (drawer->getTick() > below)
            drawer->setTick(below);
        drawer->updateGeometry(context);
    }
}

void G2DGKNodeDrawer::updateGeometry(const G2DUpdateGeometryContext& context)
{
    GKNode* junction = node();
    if (!junction || getTick() >= junction->getTick())
        return;
    maxTurningLength = 0.0f;
    onlyRailways = false;
    GKBBox box;
    checkInvisible();
    if (!invisible) {
        updateTurnings(context);
        const QVector<GKTurning*> turnings = junction->getTurnings();
        if (turnings.isEmpty()) {
            const GKPoint p = junction->getPosition();
            box.expand3D(p);
            box.expand3D(GKPoint(p.x - 5, p.y - 5, 0));
            box.expand3D(GKPoint(p.x + 5, p.y + 5, 0));
        }
        for (GKTurning* turning : turnings) {
            if (turning)
                maxTurningLength = qMax(maxTurningLength, float(turning->length2D(0)));
        }
        GKModel* model = junction->getModel();
        polygons = junction->getMinimalPolygons(model && model->drawInvisibleSections());
        for (const GKPoints& polygon : qAsConst(polygons))
            box.expand3D(GKBBox(polygon));
        box.ensureMinimumSize();
        setDefaultBBox(box);
    }
    setTick(junction->getTick());
    if (displayList)
        displayListDirty = true;
}

// ---- drawing ----

bool G2DGKNodeDrawer::isForceTurningVisibility(G2DDrawContext& context) const
{
    if (forcedTurningVisibility > 0)
        return true;
    for (G2DGKTurningDrawer* drawer : turningDrawers) {
        if (drawer->getModel() && drawer->getModel()->getMark() >= 1)
            return true;
    }
    GKNode* junction = node();
    GKModel* model = junction ? junction->getModel() : nullptr;
    return model && context.getMode().usedType(model->getType(QStringLiteral("GKTurning")));
}

void G2DGKNodeDrawer::setForceTurningVisibility(bool on)
{
    if (on)
        ++forcedTurningVisibility;
    else if (forcedTurningVisibility > 0)
        --forcedTurningVisibility;
}

void G2DGKNodeDrawer::draw(G2DDrawContext& context)
{
    GKNode* junction = node();
    G2DView* view = context.view;
    if (!junction || !view || invisible || polygons.isEmpty())
        return;
    if (G2DView::qualitySetting >= 5) {
        if (GKViewModeStyleRange* width = rangeOf(context, eStylePenWidth)) {
            const bool sized = width->getSize() > 0;
            drawSimple(context, sized ? double(unsigned(width->getSize())) : 10.0,
                sized ? width->getUnits() : eGKSizeMeters);
            drawnAsPolygons = false;
            return;
        }
    }
    if (view->getZoom() > G2DView::gcSimpleDrawZoomFactor || junction->getDetailLevel() != 0) {
        drawSimple(context, 10.0, eGKSizeMeters);
        drawnAsPolygons = false;
    } else {
        drawMinimalPolygons(context);
        drawnAsPolygons = true;
    }
}

void G2DGKNodeDrawer::drawSimple(G2DDrawContext& context, double size, GKSizeUnits units)
{
    GKNode* junction = node();
    G2DView* view = context.view;
    if (maxTurningLength <= 2.0f)
        return;
    const QColor fill = yellowBoxInYellow && junction->isYellowBox() ? QColor(Qt::yellow) : QColor(Qt::black);
    if (junction->isSelected()) {
        view->setPen(QColor(Qt::red));
        view->setBrush(Qt::NoBrush);
    } else if (G2DView::qualitySetting >= 5) {
        setPenInPainter(context, Qt::black, 0, Qt::SolidLine);
        setBrushInPainter(context, fill, Qt::SolidPattern);
    } else {
        view->setPen(QColor(Qt::black));
        view->setBrush(QBrush(fill, Qt::SolidPattern));
    }
    if (polygons.size() == 1) {
        view->drawCircle(getBBox(view).center(), size, units, true);
        return;
    }
    for (const GKPoints& polygon : qAsConst(polygons))
        view->drawCircle(polygon.center(), size, units, true);
}

void G2DGKNodeDrawer::drawJoiningEdges(G2DView* view)
{
    for (const GKPoints& polygon : qAsConst(polygons)) {
        const int n = polygon.size();
        if (n == 0) {
            qDebug("Minimal polygons for node %i contains an empty polygon", int(getModel()->getId()));
            continue;
        }
        for (int j = 1; j < n / 2; ++j)
            view->drawLine(polygon[2 * j - 1], polygon[2 * j]);
        view->drawLine(polygon[n - 1], polygon[0]);
    }
}

void G2DGKNodeDrawer::fillArea(G2DDrawContext& context)
{
    G2DView* view = context.view;
    if (!view->usingOpenGL()) {
        for (const GKPoints& polygon : qAsConst(polygons))
            view->drawPolygon(polygon, 0, true);
        return;
    }
    GKPoint c;
    for (const GKPoints& polygon : qAsConst(polygons)) {
        const GKPoint centre = polygon.center();
        c.x += centre.x / polygons.size();
        c.y += centre.y / polygons.size();
    }
    if (displayListDirty && displayList) {
        glDeleteLists(displayList, 1);
        displayList = 0;
        displayListDirty = false;
    }
    if (!displayList)
        displayList = G2DCompileFillList(polygons, c, false);
    if (view->getBrush().style() == Qt::NoBrush)
        return;
    const GKPoint t = view->getGeneralTranslation();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslated(c.x - t.x, c.y - t.y, 0);
    view->drawDisplayList(displayList, nullptr, 0, true);
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void G2DGKNodeDrawer::drawMinimalPolygons(G2DDrawContext& context)
{
    GKNode* junction = node();
    G2DView* view = context.view;
    if (junction->isSelected()) {
        view->setBrush(Qt::NoBrush);
        view->setPen(QColor(Qt::lightGray));
        for (const GKPoints& polygon : qAsConst(polygons))
            view->drawPolygon(polygon, 0, true);
        drawTurnings(context);
        return;
    }
    if (G2DView::qualitySetting < 5) {
        view->setPen(QColor(Qt::black));
        view->setBrush(Qt::NoBrush);
        drawJoiningEdges(view);
        return;
    }
    if (!onlyRailways) {
        view->setPen(Qt::NoPen);
        const QColor fill
            = yellowBoxInYellow && junction->isYellowBox() ? QColor(Qt::yellow) : QColor(Qt::lightGray);
        setBrushInPainter(context, fill, Qt::SolidPattern);
        fillArea(context);
        view->setPen(outlinePen());
        drawJoiningEdges(view);
    }
    if (isForceTurningVisibility(context))
        drawTurnings(context);
}

void G2DGKNodeDrawer::drawTurnings(G2DDrawContext& context)
{
    if (neverDrawTurnings)
        return;
    for (G2DGKTurningDrawer* drawer : qAsConst(turningDrawers)) {
        if (!drawer->getModel())
            continue;
        drawer->draw(context);
        drawer->markAsDrawed(context.view, eDraw);
    }
}

bool G2DGKNodeDrawer::drawSpot(G2DDrawContext& context, bool)
{
    bool drawnSpot = G2DDrawer::drawSpot(context, false);
    if (!neverDrawTurnings) {
        for (G2DGKTurningDrawer* drawer : qAsConst(turningDrawers)) {
            if (drawer->getModel() && drawer->drawSpot(context, true))
                drawnSpot = true;
        }
    }
    return drawnSpot;
}

bool G2DGKNodeDrawer::isHided(GView* view) const
{
    if (G2DDrawer::isHided(view))
        return true;
    GKNode* junction = node();
    if (!junction)
        return true;
    auto* view2D = qobject_cast<G2DView*>(view);
    const double zoom = view2D ? view2D->getZoom() : -1.0;
    // A section without road type is drawn at every zoom, so its junction is shown too.
    auto visible = [zoom](const GKSection* section) {
        return section && (!section->getRoadType() || section->getRoadType()->visible(zoom));
    };
    for (GKTurning* turning : junction->getTurnings()) {
        if (turning && (visible(turning->getOrigin()) || visible(turning->getDestination())))
            return false;
    }
    return true;
}

void G2DGKNodeDrawer::getReferenceShape(QVector<GKPoints>& shapes, GDrawerHit*, G2DView*) const
{
    for (const GKPoints& polygon : polygons)
        shapes.append(polygon);
}

// ---- picking ----

QVector<G2DGKTurningDrawer*> G2DGKNodeDrawer::turningsBySelection() const
{
    QVector<G2DGKTurningDrawer*> ordered;
    for (bool selected : { true, false }) {
        for (G2DGKTurningDrawer* drawer : turningDrawers) {
            if (drawer->getModel() && drawer->getModel()->isSelected() == selected)
                ordered.append(drawer);
        }
    }
    return ordered;
}

GDrawerHit* G2DGKNodeDrawer::hit(G2DDrawContext& context, GKPoint& point)
{
    GKNode* junction = node();
    if (!junction || polygons.isEmpty())
        return nullptr;
    if (!drawnAsPolygons) {
        const GKBBox box = getBBox(context.view);
        if (box.center().distance2D(point) <= box.radious())
            return new GDrawerHit(this, point, 0);
        return nullptr;
    }
    if (junction->isSelected() || isForceTurningVisibility(context)) {
        for (G2DGKTurningDrawer* drawer : turningsBySelection()) {
            if (GDrawerHit* found = drawer->hit(context, point)) {
                // The view takes the hit as the node's; the selection tool selects the turning.
                found->selectionDrawer = found->drawer;
                found->drawer = this;
                return found;
            }
        }
    }
    for (const GKPoints& polygon : qAsConst(polygons)) {
        if (polygon.contains2D(point, insideTolerance, false))
            return new GDrawerHit(this, point, 0);
    }
    return nullptr;
}

GDrawerHit* G2DGKNodeDrawer::preHit(G2DDrawContext& context, GKPoint& point)
{
    if (GDrawerHit* label = G2DDrawer::preHit(context, point))
        return label;
    GKNode* junction = node();
    if (!junction || !drawnAsPolygons || !(junction->isSelected() || isForceTurningVisibility(context)))
        return nullptr;
    for (G2DGKTurningDrawer* drawer : turningsBySelection()) {
        if (GDrawerHit* found = drawer->preHit(context, point))
            return found;
    }
    return nullptr;
}

GKTurning* G2DGKNodeDrawer::turningClicked(G2DView* view, GKPoint& point)
{
    const GKBBox empty;
    G2DDrawContext context(view, empty, GKContext());
    for (G2DGKTurningDrawer* drawer : qAsConst(turningDrawers)) {
        if (GDrawerHit* found = drawer->hit(context, point)) {
            delete found;
            return dynamic_cast<GKTurning*>(drawer->getModel());
        }
    }
    return nullptr;
}

void G2DGKNodeDrawer::mousePressEvent(GView* view, GDrawerHit* hit, QMouseEvent* event)
{
    if (hit && hit->selectionDrawer)
        hit->selectionDrawer->mousePressEvent(view, hit, event);
}

void G2DGKNodeDrawer::mouseMoveEvent(GView* view, GDrawerHit* hit, QMouseEvent* event)
{
    if (hit && hit->selectionDrawer)
        hit->selectionDrawer->mouseMoveEvent(view, hit, event);
}

void G2DGKNodeDrawer::mouseReleaseEvent(GView* view, GDrawerHit* hit, QMouseEvent* event)
{
    if (hit && hit->selectionDrawer)
        hit->selectionDrawer->mouseReleaseEvent(view, hit, event);
}

bool G2DGKNodeDrawer::createConnexion(
    G2DView* view, const GKPoint&, QMouseEvent*, const GKPoint&, QMouseEvent*, G2DDrawer* other, bool)
{
    GKNode* from = node();
    if (!from || !other || other == this)
        return false;
    if (auto* centroidDrawer = dynamic_cast<G2DGKCentroidDrawer*>(other)) {
        auto* target = dynamic_cast<GKCentroid*>(centroidDrawer->getModel());
        if (!target)
            return false;
        auto* command = new GKCenConnectionNewCmd();
        command->setData(from, target);
        return runConnexionCommand(view, from->getModel(), command);
    }
    auto* nodeDrawer = dynamic_cast<G2DGKNodeDrawer*>(other);
    if (!nodeDrawer || !nodeDrawer->node())
        return false;
    GKPoints points;
    points.append(nodeDrawer->getBBox(view).center());
    points.append(getBBox(view).center());
    auto* command = new GKSectionNewCmd();
    command->setPoints(1, 3.0f, points, nullptr);
    // Always false: the tool then asks the other node, which makes the section the other way.
    runConnexionCommand(view, from->getModel(), command);
    return false;
}

G2DDrawer* GKNodeDrawerFactory(GKModel*)
{
    return new G2DGKNodeDrawer();
}
