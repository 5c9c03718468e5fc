#include "gui/drawers2d/G2DDrawer.h"

#include "gui/drawers2d/G2DDrawContext.h"
#include "gui/drawers2d/GDrawerHit.h"
#include "gui/dylabels/GKDyLabel2D.h"
#include "gui/framework/GKGUISystem.h"
#include "gui/view2d/G2DView.h"
#include "gui/view2d/G2DViewLayer.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKModel.h"
#include "kernel/geometry/GKDrawStyle.h"
#include "kernel/geometry/GKGeoObject.h"
#include "kernel/geometry/GKLayer.h"
#include "kernel/geometry/GKPolygon.h"
#include "kernel/geometry/GKPolyline.h"
#include "kernel/geometry/GKVector.h"
#include "kernel/network/GKTurning.h"
#include "kernel/scenario/GKTSDescription.h"
#include "kernel/scenario/GKTimeSerie.h"
#include "kernel/scene/GKViewMode.h"
#include "kernel/scene/GKViewModeStyle.h"
#include "kernel/scene/GKViewModeStyleRange.h"

#include <QPen>

namespace {
// The part of a hit on a dynamic label of a turning.
constexpr int turningLabelPart = -1000;
constexpr double pi = 3.14159265358979323846;
} // namespace

float G2DDrawer::defaultObjectDrawerSize = 8.0f;

G2DDrawer::G2DDrawer()
    : displayListDirty(false)
    , layer(nullptr)
    , drawingDelegate(nullptr)
    , delegateData(nullptr)
{
}

G2DDrawer::~G2DDrawer()
{
    destroyDyLabels(false);
}

void G2DDrawer::drawTopObjects(G2DDrawContext& context)
{
    GKGeoObject* object = getModel();
    QVector<GKGeoObject*>* tops = object ? object->getTopObjects() : nullptr;
    if (!layer || !tops)
        return;
    GKGUISystem& registry = GKGUISystem::getGUISystem();
    for (GKGeoObject* top : *tops) {
        if (G2DDrawer* drawer = registry.find2DDrawer(top))
            layer->draw(context, top, drawer);
    }
}

void G2DDrawer::postDraw(G2DDrawContext&) { }

void G2DDrawer::drawBase(G2DDrawContext&) { }

GKViewModeStyleRange* G2DDrawer::rangeOf(G2DDrawContext& context, int styleType) const
{
    GKGeoObject* object = getModel();
    if (!object || !context.view)
        return nullptr;
    return context.getMode().getRange(context.view->getZoom(), styleType, object, context.timeContext);
}

bool G2DDrawer::drawSpot(G2DDrawContext& context, bool turnsWithMap)
{
    G2DView* view = context.view;
    GKGeoObject* object = getModel();
    if (!view || !object)
        return false;
    bool drawnSpot = false;
    GKViewModeStyleRange* spot = rangeOf(context, eStyleSpot);
    GKPoint p;
    double a = 0.0;
    if (spot || object->isLabeled() || (dyLabels && !dyLabels->isEmpty())) {
        p = getCenterOfObject(view);
        a = getAngleOfObject(view, p);
    }
    if (spot && !drawSegmentedSpot(context, spot, spot->getSpotColumn(), p, a)) {
        drawSpotOf(context, *spot, p, a, turnsWithMap);
        drawnSpot = true;
    }
    if (object->isLabeled()) {
        view->setPen(QColor(Qt::black));
        view->drawTextCentered(p, getObjectLabel(), turnsWithMap, getObjectLabelSize(), a, nullptr);
    }
    if (dyLabels) {
        for (GKDyLabel2D* label : *dyLabels)
            label->draw(p, a, context);
    }
    if (drawingDelegate)
        drawingDelegate(delegateData, this, context);
    return drawnSpot;
}

void G2DDrawer::drawSpotOf(
    G2DDrawContext& context, GKViewModeStyleRange& spot, const GKPoint& p, double a, bool turnsWithMap)
{
    G2DView* view = context.view;
    GKGeoObject* object = getModel();
    const double size = double(spot.getSize());
    QColor colour(Qt::black);
    if (spot.getUseColorStyle()) {
        GKViewModeStyleRange* colourRange = rangeOf(context, eStyleColor);
        colour = colourRange ? colourRange->getColor() : spot.getColor();
    }
    view->setPen(colour);
    view->setBrush(colour);
    const double textSize
        = spot.getUnits() != eGKSizePixels ? size : view->pixel2Unit(size, G2DViewTransform::eHorizontal);
    switch (spot.getSpotKind()) {
    case eSpotCircle:
        view->drawCircle(p, size, spot.getUnits(), true);
        break;
    case eSpotStar:
        view->drawStar(p, size, spot.getUnits());
        break;
    case eSpotLabel:
        view->drawTextCentered(p, spot.getSpotText(), turnsWithMap, textSize, a, nullptr);
        break;
    case eSpotAttribute:
        if (GKColumn* column = spot.getSpotColumn()) {
            const QString text = spotTextOf(context, spot, *column, *object);
            if (!text.isNull())
                view->drawTextCentered(p, text, turnsWithMap, textSize, a, nullptr);
        }
        break;
    default:
        break;
    }
}

QString G2DDrawer::spotTextOf(
    G2DDrawContext& context, GKViewModeStyleRange& spot, GKColumn& column, GKGeoObject& object)
{
    const GKModel* model = object.getModel();
    const GKNetworkUnits units = model ? model->getNetworkUnits() : GKMetricUnits;
    const int precision = spot.getViewModeStyle() ? int(spot.getViewModeStyle()->getPrecision()) : 0;
    switch (column.getColumnType()) {
    case GKColumn::SegmentedAttribute:
        return QString();
    case GKColumn::TimeSerie: {
        const GKTimeSerie* series = object.getDataValueTS(&column);
        if (!series)
            return QString();
        bool ok = true;
        const double v = series->getValue(context.timeContext, &ok);
        if (!ok || (series->getDescription() && series->getDescription()->isNull(v)))
            return QString();
        return QString::number(column.getValueToGui(units, v), 'f', precision);
    }
    default:
        break;
    }
    bool owned = false;
    QVariant* value = object.getDataValue(&column, &owned);
    if (!value)
        return QString();
    QString text;
    switch (column.getColumnType()) {
    case GKColumn::Enum:
        text = column.getEnumString(value->toInt());
        break;
    case GKColumn::Double:
        text = QString::number(column.getValueToGui(units, value->toDouble()), 'f', precision);
        break;
    case GKColumn::Int:
    case GKColumn::UInt:
        text = QString::number(column.getValueToGui(units, value->toDouble()), 'g', 6);
        break;
    default:
        text = value->toString();
        break;
    }
    if (owned)
        delete value;
    return text.isNull() ? QStringLiteral("") : text;
}

void G2DDrawer::setDrawingDelegate(G2DDrawingDelegate function, void* data)
{
    drawingDelegate = function;
    delegateData = function ? data : nullptr;
}

namespace {
// The layer's draw style when the object's layer uses one.
const GKDrawStyle* layerStyle(GKGeoObject* object)
{
    GKLayer* layer = object ? object->getLayer() : nullptr;
    return layer && layer->getUseStyle() ? &layer->getStyle() : nullptr;
}

// A style's pen size in pixels at the view's zoom.
double stylePenPixels(G2DView* view, const GKDrawStyle& style)
{
    return style.getPenSizeUnits() != eGKSizePixels
        ? view->unit2Pixel(style.getPenSize(), G2DViewTransform::eHorizontal, true)
        : double(style.getPenSize());
}

void applyOpacity(QColor& colour, const GKViewModeStyleRange* opacity)
{
    if (opacity)
        colour.setAlphaF(qBound(0.0, double(opacity->getOpacity()), 1.0));
}
} // namespace

void G2DDrawer::setPenInPainter(
    G2DDrawContext& context, const QColor& color, double width, Qt::PenStyle style)
{
    G2DView* view = context.view;
    if (!view)
        return;
    GKViewModeStyleRange* widthRange = rangeOf(context, eStylePenWidth);
    GKViewModeStyleRange* colourRange = rangeOf(context, eStyleColor);
    GKViewModeStyleRange* styleRange = rangeOf(context, eStylePenStyle);
    GKViewModeStyleRange* opacity = rangeOf(context, eStyleOpacity);
    const GKDrawStyle* layered = layerStyle(getModel());
    QPen pen = layered ? layered->getPen() : QPen(QBrush(color), width, style, Qt::SquareCap, Qt::BevelJoin);
    if (widthRange) {
        const double s = widthRange->getSize();
        if (s == 0.0)
            width = 0.0;
        else if (widthRange->getUnits() != eGKSizePixels)
            width = view->unit2Pixel(s, G2DViewTransform::eHorizontal, true);
        else
            width = s;
    } else if (layered && layered->getPenSize() > 0) {
        width = stylePenPixels(view, *layered);
    }
    pen.setWidthF(penWidthOnView(view, width));
    QColor colour = pen.color();
    if (colourRange)
        colour = colourRange->getColor();
    if (styleRange)
        pen.setStyle(Qt::PenStyle(styleRange->getPenStyle()));
    applyOpacity(colour, opacity);
    pen.setColor(colour);
    view->setPen(pen);
}

void G2DDrawer::setPenInPainterUsingBrush(G2DDrawContext& context, const QColor& color)
{
    G2DView* view = context.view;
    if (!view)
        return;
    GKViewModeStyleRange* colourRange = rangeOf(context, eStyleColor);
    GKViewModeStyleRange* opacity = rangeOf(context, eStyleOpacity);
    const GKDrawStyle* layered = layerStyle(getModel());
    const double width = layered && layered->getPenSize() > 0 ? stylePenPixels(view, *layered) : 0.0;
    QColor colour = colourRange ? colourRange->getColor() : layered ? layered->getBrush().color() : color;
    applyOpacity(colour, opacity);
    view->setPen(
        QPen(QBrush(colour), penWidthOnView(view, width), Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
}

void G2DDrawer::setBrushInPainter(G2DDrawContext& context, const QColor& color, Qt::BrushStyle style)
{
    G2DView* view = context.view;
    if (!view)
        return;
    GKViewModeStyleRange* colourRange = rangeOf(context, eStyleColor);
    GKViewModeStyleRange* styleRange = rangeOf(context, eStyleBrushStyle);
    GKViewModeStyleRange* opacity = rangeOf(context, eStyleOpacity);
    const GKDrawStyle* layered = layerStyle(getModel());
    QColor colour = colourRange ? colourRange->getColor() : layered ? layered->getBrush().color() : color;
    Qt::BrushStyle brushStyle = styleRange ? Qt::BrushStyle(styleRange->getBrushStyle())
        : layered                          ? layered->getBrush().style()
                                           : style;
    // A colour the mode assigns is always seen.
    if (brushStyle == Qt::NoBrush && colourRange)
        brushStyle = Qt::SolidPattern;
    applyOpacity(colour, opacity);
    view->setBrush(QBrush(colour, brushStyle));
}

double G2DDrawer::penWidthOnView(G2DView* view, double pixels)
{
    // Painter widths are world lengths: the view converts pixels for its painter.
    return pixels > 0 ? view->calculatePenSizeFromPixels(pixels) : 0.0;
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
    GKGeoObject* object = getModel();
    return object ? object->getExtendedId() : QString();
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
