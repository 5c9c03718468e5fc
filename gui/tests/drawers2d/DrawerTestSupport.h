#pragma once
// A project with objects in its active layer and a 2D view at a chosen zoom, for the drawers' tests.

#include "gui/drawers2d/G2DDrawContext.h"
#include "gui/drawers2d/G2DUpdateGeometryContext.h"
#include "gui/tests/support/VemoraGuiTest.h"
#include "gui/view2d/G2DView.h"
#include "kernel/core/GKSystem.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKLayer.h"
#include "kernel/geometry/GKPoints.h"
#include "kernel/network/GKSection.h"

#include <QMouseEvent>
#include <memory>

class DrawerGLTest : public VemoraGuiTest
{
protected:
    void SetUp() override
    {
        VemoraGuiTest::SetUp();
        view = std::make_unique<G2DView>();
        view->resize(400, 300);
        view->zoom(1000, false);
        G2DView::qualitySetting = 10;
    }
    void TearDown() override
    {
        view.reset();
        VemoraGuiTest::TearDown();
    }

    GKLayer* activeLayer() { return model->getGeoModel().getActiveLayer(true); }

    template <typename T> T* add(const char* type)
    {
        auto* object = dynamic_cast<T*>(GKSystem::newObject(QString::fromLatin1(type), model, -1, true));
        if (object)
            model->getGeoModel().add(activeLayer(), object);
        return object;
    }

    static GKPoints line(std::initializer_list<GKPoint> list)
    {
        GKPoints points;
        for (const GKPoint& p : list)
            points.append(p);
        return points;
    }

    /// A section along the points with that many 3.5 m lanes, in the active layer.
    GKSection* addSection(std::initializer_list<GKPoint> points, int lanes)
    {
        auto* made = add<GKSection>("GKSection");
        made->setFromPoints(line(points), GKBezierCurve::eSegment);
        made->setDataValue(model->getColumn(QStringLiteral("GKSection::nblanesAtt")), lanes);
        made->setLaneWidth(3.5f);
        return made;
    }

    G2DDrawContext drawContext() { return G2DDrawContext(view.get(), clip, view->getTimeContext()); }
    G2DUpdateGeometryContext updateContext() { return view->getUpdateContext(G2DView::eScreenDraw); }

    /// A mouse event at the widget point of a world point.
    QMouseEvent mouseAt(
        QEvent::Type type, const GKPoint& world, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPointF at = view->getTransform().world2Screen(world, G2DView::qualitySetting);
        return QMouseEvent(type, at, Qt::LeftButton, Qt::LeftButton, modifiers);
    }

    std::unique_ptr<G2DView> view;
    GKBBox clip { -1e6, -1e6, 1e6, 1e6 };
};
