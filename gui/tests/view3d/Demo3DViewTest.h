#pragma once
// Fixture for tests on the demo project shown in a 3D view of the main window.

#include "gui/mainwindow/GGui.h"
#include "gui/tests/support/DemoProjectTest.h"
#include "gui/tests/support/ViewFrames.h"
#include "gui/view3d/G3DView.h"
#include "gui/view3d/G3DViewWindow.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/network/GKSection.h"
#include "kernel/scene/GK3DSystem.h"
#include "kernel/scene/GKCamera.h"
#include "kernel/scene/GKFloor.h"

#include <GL/gl.h>
#include <GL/glu.h>

inline QList<GKSection*> sectionsOf(GKModel* model)
{
    QList<GKSection*> found;
    GKType* type = model->getType(QStringLiteral("GKSection"));
    for (const GKCatalog::ObjectMap* objects : model->getCatalog().getUsedSubTypesFromType(type)) {
        for (GKObject* object : *objects) {
            if (auto* section = dynamic_cast<GKSection*>(object))
                found.append(section);
        }
    }
    return found;
}

// The demo in a 3D view; `view` and `window` here are the 3D ones.
class Demo3DViewTest : public DemoProjectTest
{
protected:
    void SetUp() override
    {
        openDemo();
        if (HasFatalFailure())
            return;
        window = gui->new3DView(model);
        ASSERT_NE(window, nullptr);
        view = window->get3DView();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->getCamera(), nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
        ASSERT_TRUE(waitForNextFrame(view));
    }

    /// Where a model point shows in the view's widget, through the view's own matrices.
    QPointF onScreen(const GKPoint& p)
    {
        view->makeCurrent();
        view->resize(view->size());
        GLdouble modelview[16];
        GLdouble projection[16];
        GLint viewport[4];
        glMatrixMode(GL_MODELVIEW);
        glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        const GKPoint& t = view->getGeneralTranslation();
        GLdouble x = 0;
        GLdouble y = 0;
        GLdouble z = 0;
        gluProject(p.x - t.x, p.y - t.y, p.z, modelview, projection, viewport, &x, &y, &z);
        return QPointF(x, viewport[3] - y);
    }

    /// Looks straight down at the point from the height, through the main camera.
    void lookDownAt(const GKPoint& p, double height)
    {
        GKCamera* camera = view->getCamera();
        camera->setParameters(GKPoint(p.x, p.y, p.z + height), GKPoint(p.x, p.y, p.z), GKVector(0, 1, 0));
        ASSERT_TRUE(waitForNextFrame(view));
    }

    GKFloor* floor() { return GK3DSystem::get3DSystem().getFloor(model); }

    G3DViewWindow* window = nullptr;
    G3DView* view = nullptr;
};
