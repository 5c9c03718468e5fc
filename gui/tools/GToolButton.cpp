#include "gui/tools/GToolButton.h"

#include "gui/mainwindow/GGui.h"
#include "gui/tools/GSelectionActionTool.h"
#include "gui/tools/GTool.h"
#include "gui/tools/GToolBar.h"
#include "gui/views/GView.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

GToolButton::GToolButton(GGui* mainWindow, GTool* buttonTool, const QKeySequence& shortcut, QWidget* parent)
    : QToolButton(parent)
    , gui(mainWindow)
    , tool(nullptr)
    , dropDown(nullptr)
    , tools({ buttonTool })
{
    normalColor = palette().brush(palette().currentColorGroup(), backgroundRole()).color();
    connect(this, &QToolButton::clicked, this, &GToolButton::clickedOver);
    setFocusPolicy(Qt::NoFocus);
    setPopupMode(QToolButton::DelayedPopup);
    setFixedSize(26, 26);
    setShortcut(shortcut);
    setTool(buttonTool);
}

GToolButton::~GToolButton()
{
    delete dropDown;
}

void GToolButton::setTool(GTool* value)
{
    tool = value;
    if (!tool)
        return;
    setIcon(tool->getIconSet());
    if (shortcut().isEmpty())
        setToolTip(tool->getDescription());
    else
        setToolTip(
            tr("%1 (%2)").arg(tool->getDescription(), shortcut().toString(QKeySequence::PortableText)));
}

void GToolButton::setBackground(const QColor& colour)
{
    QPalette colours = palette();
    colours.setBrush(QPalette::All, backgroundRole(), QBrush(colour, Qt::SolidPattern));
    setPalette(colours);
}

void GToolButton::setActive(bool active)
{
    setChecked(active);
    if (!tool)
        return;
    if (active) {
        tool->setView(gui ? gui->getActiveView(nullptr) : nullptr);
        tool->activate();
        tool->setActiveIcon();
    } else {
        tool->cancel(true);
        setBackground(normalColor);
    }
}

GToolBar* GToolButton::toolBar() const
{
    for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (auto* found = qobject_cast<GToolBar*>(ancestor))
            return found;
    }
    return nullptr;
}

void GToolButton::clickedOver()
{
    if (auto* actionTool = qobject_cast<GSelectionActionTool*>(tool)) {
        // A selection action button runs its action; the current tool stays.
        if (QAction* action = actionTool->getAction())
            action->activate(QAction::Trigger);
        setChecked(false);
        return;
    }
    if (GToolBar* bar = toolBar())
        bar->clicked(tool);
    if (!isChecked()) {
        setBackground(normalColor);
        if (tool)
            tool->setContinuousMode(false);
    }
}

void GToolButton::addSecondaryTool(GTool* secondary)
{
    tools.append(secondary);
    delete dropDown;
    dropDown = new QMenu();
    auto* group = new QActionGroup(dropDown);
    group->setExclusive(true);
    for (GTool* entry : qAsConst(tools)) {
        QAction* action = dropDown->addAction(entry->getDescription());
        action->setCheckable(true);
        action->setChecked(entry == tool);
        action->setData(QVariant::fromValue(static_cast<void*>(entry)));
        connect(action, &QAction::triggered, this, &GToolButton::changeTool);
        group->addAction(action);
    }
    setMenu(dropDown);
}

void GToolButton::changeTool()
{
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    auto* chosen = static_cast<GTool*>(action->data().value<void*>());
    if (!tools.contains(chosen))
        return;
    setTool(chosen);
    setChecked(true);
    clickedOver();
}

bool GToolButton::event(QEvent* event)
{
    GToolBar* bar = toolBar();
    if (bar && bar->isFloating() && !bar->isActiveWindow()) {
        if (event->type() == QEvent::Enter)
            bar->enterButton(this);
        else if (event->type() == QEvent::Leave)
            bar->exitButton();
    }
    if (event->type() == QEvent::EnabledChange) {
        auto* actionTool = qobject_cast<GSelectionActionTool*>(tool);
        if (actionTool && actionTool->getView())
            actionTool->selectionChanged(actionTool->getView()->getModel());
    }
    return QToolButton::event(event);
}

void GToolButton::paintEvent(QPaintEvent* event)
{
    QToolButton::paintEvent(event);
    if (tools.size() < 2)
        return;
    // A small triangle near the lower right corner marks the drop-down menu.
    const double u = width() / 16.0;
    const double v = height() / 16.0;
    QPainterPath triangle;
    triangle.moveTo(11 * u, 12 * v);
    triangle.lineTo(14 * u, 12 * v);
    triangle.lineTo(12.5 * u, 14 * v);
    triangle.closeSubpath();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(triangle, Qt::black);
}

void GToolButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Not passed on: a double click would otherwise click the button again and switch the tool off.
    event->accept();
    if (isChecked() && tool && tool->getSupportsContinuousMode()) {
        tool->setContinuousMode(true);
        setBackground(normalColor.darker(200));
    }
}
