#pragma once
// The checkable button of a tool in the tool bar; carries secondary tools in a drop-down menu and
// shows continuous mode with a darker background.

#include "gui/vrxgui_export.h"

#include <QColor>
#include <QKeySequence>
#include <QList>
#include <QToolButton>

class GGui;
class GTool;
class GToolBar;
class QMenu;

class VRXGUI_EXPORT GToolButton : public QToolButton
{
    Q_OBJECT
public:
    GToolButton(GGui* gui, GTool* tool, const QKeySequence& shortcut, QWidget* parent);
    ~GToolButton() override;

    /// Makes the tool the button's current one: its icon and its description as tooltip.
    void setTool(GTool* tool);
    GTool* getTool() const { return tool; }
    /// Checks or unchecks the button and switches its tool on or off.
    void setActive(bool active);
    /// Appends a tool and rebuilds the drop-down menu.
    void addSecondaryTool(GTool* secondary);
    const QList<GTool*>& getTools() const { return tools; }
    /// The nearest tool bar above the button.
    GToolBar* toolBar() const;

public slots:
    void clickedOver();
    void changeTool();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    /// On a checked button whose tool supports it, switches continuous mode on.
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void setBackground(const QColor& colour);

    GGui* gui;
    GTool* tool;
    QColor normalColor;
    QMenu* dropDown;
    QList<GTool*> tools;
};
