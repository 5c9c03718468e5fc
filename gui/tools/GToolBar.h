#pragma once
// The main window's vertical tool bar: every interaction tool as a checkable button in named groups,
// exactly one tool current; passes the views' events to the current tool, or the wheel and middle
// button to the tool that the current tool names for them.

#include "gui/vrxgui_export.h"

#include <QKeySequence>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QToolBar>

class GGui;
class GTool;
class GToolButton;
class GToolGroup;
class GView;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

class VRXGUI_EXPORT GToolBar : public QToolBar
{
    Q_OBJECT
public:
    explicit GToolBar(GGui* gui);
    ~GToolBar() override;

    /// Adds the standard tools and connects the tooltip timers of the floating tool bar.
    void addBasicTools();
    /// Adds a button for the tool to the group (created when new); the tool bar owns the tool.
    void addTool(GTool* tool, const QString& group, const QKeySequence& shortcut = QKeySequence());
    /// Offers the secondary tool in the drop-down menu of the primary tool's button.
    void addSecondaryTool(GTool* primary, GTool* secondary);
    /// Adds a clone of the tool that a tool description file names as parent, described by the file.
    void addSecondaryTool(const QString& fileName);
    /// Makes the tool current; the current tool's own button gives the control back to the default tool.
    void clicked(GTool* tool);
    void selectDefaultTool();
    void setSelectionMode();
    void setNavigationMode();
    bool inSelectionMode() const;
    bool inNavigationMode() const;
    GTool* currentTool() const { return current; }
    /// The active view changed; none disables the tool bar.
    void viewActivated(GView* view);

    void relayWheelEvent(QWheelEvent* event);
    void relayMousePressEvent(QMouseEvent* event);
    void relayMouseMoveEvent(QMouseEvent* event);
    void relayMouseReleaseEvent(QMouseEvent* event);
    void relayMouseDoubleClickEvent(QMouseEvent* event);
    void relayKeyPressEvent(QKeyEvent* event);
    void relayKeyReleaseEvent(QKeyEvent* event);

    /// A button of the floating tool bar is hovered or left.
    void enterButton(GToolButton* button);
    void exitButton();

    /// The group names in ascending order.
    QStringList getGroups() const;
    /// True unless the group was hidden (also for a name without group).
    bool isGroupVisible(const QString& name) const;
    /// Shows or hides a group; hiding the last visible group hides the tool bar.
    void setGroupStateVisible(const QString& name, bool visible);
    void toggleGroupStateVisibility(const QString& name);
    /// Shows the tool bar, then the separators that apply.
    void show();

public slots:
    void showTooltip();
    void changeTooltipTime();
    void doResize();

protected:
    /// A line between two groups shows when the group above it and a later group are visible.
    void calculateSeparatorVisibility();

    GTool* current;
    GTool* defaultTool;
    GTool* panTool;
    GTool* zoomTool;
    GTool* selectionTool;

private:
    void addToolButton(GToolButton* button, const QString& group);
    GToolButton* getToolButton(GTool* tool) const;
    /// The main window's active view, or null.
    GView* activeView() const;

    GGui* gui;
    QMap<QString, GToolGroup*> groups;
    QSet<QString> hiddenGroups;
    Qt::MouseButton pressedButton;
    QWidget* container;
    QMap<GTool*, GToolButton*> buttons;
    QTimer tooltipTimer;
    int tooltipDelay;
    QTimer delayResetTimer;
    GToolButton* hoveredButton;
};
