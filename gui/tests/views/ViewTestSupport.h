#pragma once
// A 2D view whose picks a test chooses, its window, and a drawer that records drops.

#include "gui/drawers2d/G2DDrawer.h"
#include "gui/drawers2d/GDrawerHit.h"
#include "gui/view2d/G2DView.h"
#include "gui/views/GViewWindow.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStringList>
#include <QVBoxLayout>
#include <QVector>

/// Sends a mouse event at (10, 10). A move is sent with the button held: moves without one reach
/// only widgets that track the mouse.
inline void sendMouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button)
{
    const Qt::MouseButton changed = type == QEvent::MouseMove ? Qt::NoButton : button;
    QMouseEvent event(type, QPointF(10, 10), changed, button, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

class PickedView : public G2DView
{
public:
    using G2DView::G2DView;
    using GView::getLogoImage;
    using GView::setOriginCheck;

    /// The hits the next picks give, in order; copies are handed out.
    QVector<GDrawerHit> hits;
    QVector<GKHitModifier> modifiers;
    int invalidations = 0;

    GDrawerHit* findClicked(const QPointF&, GKHitModifier modifier) override
    {
        modifiers.append(modifier);
        return hits.isEmpty() ? nullptr : new GDrawerHit(hits.first());
    }
    QVector<GDrawerHit*> multiFindClicked(const QPointF&, GKHitModifier modifier) override
    {
        modifiers.append(modifier);
        QVector<GDrawerHit*> all;
        for (const GDrawerHit& hit : qAsConst(hits))
            all.append(new GDrawerHit(hit));
        return all;
    }
    void invalidate() override
    {
        ++invalidations;
        G2DView::invalidate();
    }
};

class PickedViewWindow : public GViewWindow
{
public:
    PickedViewWindow()
    {
        view = new PickedView(this);
        setLayout(new QVBoxLayout());
        layout()->addWidget(view);
        setView(view);
        resize(320, 240);
    }
    PickedView* view;
};

class RecordingDrawer : public G2DDrawer
{
public:
    void draw(G2DDrawContext&) override { }
    GDrawerHit* hit(G2DDrawContext&, GKPoint&) override { return nullptr; }
    void updateGeometry(const G2DUpdateGeometryContext&) override { }
    void decode(GView*, GDrawerHit*, QDropEvent*, bool copy) override
    {
        decoded.append(copy ? QStringLiteral("copy") : QStringLiteral("move"));
    }
    QStringList decoded;
};
