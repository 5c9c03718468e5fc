#include "gui/view2d/G2DView.h"

G2DView::G2DView(QWidget* parent)
    : GView(parent)
    , zoom(1.0)
    , rotationAngle(0.0)
{
}

G2DView::~G2DView() = default;

QString G2DView::getClassName() const
{
    return QStringLiteral("G2DView");
}

QWidget* G2DView::getWidget()
{
    return this;
}

void G2DView::setTimeContext(const GKContext& context)
{
    GView::setTimeContext(context);
    emit timeContextChanged(this, getTimeContext());
}

GKPoint G2DView::screen2World(const QPointF& point)
{
    return GKPoint(point.x() * zoom, (height() - point.y()) * zoom, 0.0);
}

void G2DView::worldResized() { }
