// The registry's check of the OpenGL driver, on the test run's virtual X server with Mesa's software
// renderer.
#include "gui/framework/GKGUISystem.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKLogEntry.h"
#include "kernel/core/GKSystem.h"

#include <QGLWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {
int detectedLines()
{
    int lines = 0;
    for (const GKLogEntry* entry : GKSystem::getSystem().getLog().getEntries())
        lines += entry->getText().startsWith(QStringLiteral("OpenGL version detected: ")) ? 1 : 0;
    return lines;
}
} // namespace

TEST(GKGUISystemGLTest, DriverCheckRunsOnceOnTheCurrentContext)
{
    QGLWidget widget;
    widget.resize(64, 64);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    ASSERT_TRUE(widget.isValid());
    widget.makeCurrent();
    const QString version = QString::fromLatin1(reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    const QString renderer = QString::fromLatin1(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    EXPECT_TRUE(
        renderer.contains(QStringLiteral("llvmpipe")) || renderer.contains(QStringLiteral("softpipe")))
        << qPrintable(renderer);

    GKGUISystem& registry = GKGUISystem::getGUISystem();
    EXPECT_FALSE(registry.isOpenGLEnabled());
    registry.initOpenGL();
    EXPECT_EQ(GKGUISystem::openGLVersion, GKGUISystem::openGLVersionFromText(version));
    // Mesa offers OpenGL 2.0 or later with compiled vertex arrays and vertex buffer objects.
    EXPECT_TRUE(registry.isOpenGLEnabled()) << qPrintable(version);
    const QString line = QStringLiteral("OpenGL version detected: %1").arg(GKGUISystem::openGLVersion);
    EXPECT_EQ(GKSystem::getSystem().getLog().getEntries().last()->getText(), line);

    registry.initOpenGL();
    EXPECT_EQ(detectedLines(), 1);
}
