#pragma once
// A tool bar whose standard tools a test names, a tool that records what reaches it, and the main
// window's own basic tools.

#include "gui/tools/GPanTool.h"
#include "gui/tools/GSelectionTool.h"
#include "gui/tools/GTool.h"
#include "gui/tools/GToolBar.h"
#include "gui/tools/GZoomTool.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStringList>
#include <QWheelEvent>

class TestToolBar : public GToolBar
{
public:
    using GToolBar::GToolBar;
    void setDefaultTool(GTool* tool) { defaultTool = tool; }
    void setPanTool(GTool* tool) { panTool = tool; }
    void setZoomTool(GTool* tool) { zoomTool = tool; }
    void setSelectionTool(GTool* tool) { selectionTool = tool; }
};

class RecordingTool : public GTool
{
public:
    RecordingTool(const QString& description, GToolBar* toolBar, Qt::CursorShape shape = Qt::ArrowCursor)
        : GTool(description, toolBar)
    {
        cursor = QCursor(shape);
    }
    bool activate() override
    {
        events.append(QStringLiteral("activate"));
        return GTool::activate();
    }
    void cancel(bool switchedOff) override
    {
        events.append(switchedOff ? QStringLiteral("off") : QStringLiteral("cancel"));
        GTool::cancel(switchedOff);
    }
    void wheelEvent(QWheelEvent*) override { record(QStringLiteral("wheel")); }
    void mousePressEvent(QMouseEvent*) override { record(QStringLiteral("press")); }
    void mouseReleaseEvent(QMouseEvent*) override { record(QStringLiteral("release")); }
    void mouseDoubleClickEvent(QMouseEvent*) override { record(QStringLiteral("double")); }
    void mouseMoveEvent(QMouseEvent*) override { record(QStringLiteral("move")); }
    void keyPressEvent(QKeyEvent*) override { record(QStringLiteral("key")); }
    void keyReleaseEvent(QKeyEvent*) override { record(QStringLiteral("keyup")); }

    /// Events, with "*" appended when the tool was lent to another tool's gesture.
    QStringList events;

private:
    void record(const QString& event) { events.append(isSpecialActivation() ? event + "*" : event); }
};

/// The main window's tool bar with its selection, zoom and pan tools.
struct MainWindowTools
{
    /// Finds them among the main window's children; a missing one fails the calling test.
    void findTools(QWidget* mainWindow)
    {
        bar = mainWindow->findChild<GToolBar*>(QStringLiteral("tools"));
        ASSERT_NE(bar, nullptr);
        selectionTool = bar->findChild<GSelectionTool*>();
        zoomTool = bar->findChild<GZoomTool*>();
        panTool = bar->findChild<GPanTool*>();
        ASSERT_NE(selectionTool, nullptr);
        ASSERT_NE(zoomTool, nullptr);
        ASSERT_NE(panTool, nullptr);
    }

    GToolBar* bar = nullptr;
    GSelectionTool* selectionTool = nullptr;
    GZoomTool* zoomTool = nullptr;
    GPanTool* panTool = nullptr;
};
