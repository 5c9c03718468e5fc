#include "gui/tools/GToolBar.h"

#include "gui/mainwindow/GGui.h"
#include "gui/tools/GPanTool.h"
#include "gui/tools/GSelectionActionTool.h"
#include "gui/tools/GSelectionTool.h"
#include "gui/tools/GTool.h"
#include "gui/tools/GToolButton.h"
#include "gui/tools/GToolGroup.h"
#include "gui/tools/GZoomTool.h"
#include "gui/views/GView.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSelection.h"
#include "kernel/geometry/GKGeoModel.h"

#include <QCursor>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>

GToolBar::GToolBar(GGui* mainWindow)
    : QToolBar(mainWindow)
    , current(nullptr)
    , defaultTool(nullptr)
    , panTool(nullptr)
    , zoomTool(nullptr)
    , selectionTool(nullptr)
    , gui(mainWindow)
    , pressedButton(Qt::NoButton)
    , container(new QWidget(this))
    , tooltipDelay(700)
    , hoveredButton(nullptr)
{
    auto* layout = new QVBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    addWidget(container);
    setFocusPolicy(Qt::NoFocus);
    setWindowTitle(tr("Tools"));
    setAllowedAreas(Qt::LeftToolBarArea | Qt::RightToolBarArea);
    if (mainWindow)
        mainWindow->addToolBar(Qt::LeftToolBarArea, this);
}

GToolBar::~GToolBar() = default;

void GToolBar::addBasicTools()
{
    const QString group = tr("Main Tools");
    auto* selection = new GSelectionTool(this);
    selectionTool = selection;
    addTool(selection, group, QKeySequence(Qt::Key_F5));
    defaultTool = selection;
    auto* pan = new GPanTool(this);
    panTool = pan;
    addTool(pan, group, QKeySequence(Qt::Key_F6));
    auto* zoom = new GZoomTool(this);
    zoomTool = zoom;
    addTool(zoom, group, QKeySequence(Qt::Key_F7));
    // The selection tool came before the navigation tools existed: zooming and panning work whatever tool
    // is current.
    selection->setWheelTool(zoom);
    selection->setMiddleButtonTool(pan);
    pan->setWheelTool(zoom);
    zoom->setMiddleButtonTool(pan);
    zoom->setPanTool(pan);
    current = nullptr;
    pressedButton = Qt::NoButton;
    connect(&tooltipTimer, &QTimer::timeout, this, &GToolBar::showTooltip, Qt::UniqueConnection);
    connect(&delayResetTimer, &QTimer::timeout, this, &GToolBar::changeTooltipTime, Qt::UniqueConnection);
}

void GToolBar::addTool(GTool* tool, const QString& group, const QKeySequence& shortcut)
{
    if (!tool)
        return;
    auto* button = new GToolButton(gui, tool, shortcut, container);
    if (auto* actionTool = qobject_cast<GSelectionActionTool*>(tool))
        connect(actionTool, &GSelectionActionTool::setEnabled, button, &QWidget::setEnabled);
    button->setCheckable(true);
    buttons.insert(tool, button);
    tool->setWheelTool(zoomTool);
    tool->setMiddleButtonTool(panTool);
    addToolButton(button, group);
}

void GToolBar::addToolButton(GToolButton* button, const QString& group)
{
    auto found = groups.find(group);
    if (found != groups.end()) {
        found.value()->addButton(button);
        return;
    }
    auto* created = new GToolGroup(container);
    created->addButton(button);
    groups.insert(group, created);
    auto* layout = static_cast<QVBoxLayout*>(container->layout());
    if (groups.size() >= 2) {
        auto* line = new QFrame(container);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        layout->addWidget(line);
    }
    layout->addWidget(created);
}

GToolButton* GToolBar::getToolButton(GTool* tool) const
{
    return buttons.value(tool, nullptr);
}

void GToolBar::addSecondaryTool(GTool* primary, GTool* secondary)
{
    GToolButton* button = getToolButton(primary);
    if (!primary || !button || !secondary)
        return;
    buttons.insert(secondary, button);
    button->addSecondaryTool(secondary);
}

void GToolBar::addSecondaryTool(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QDomDocument document;
    if (!document.setContent(&file))
        return;
    const QString parentName
        = document.firstChildElement(QStringLiteral("tool")).attribute(QStringLiteral("parent"));
    auto* primary = findChild<GTool*>(parentName);
    if (!primary || parentName.isEmpty())
        return;
    GTool* secondary = primary->clone();
    secondary->processXML(document, QFileInfo(fileName).absolutePath());
    addSecondaryTool(primary, secondary);
}

GView* GToolBar::activeView() const
{
    return gui ? gui->getActiveView(nullptr) : nullptr;
}

void GToolBar::clicked(GTool* tool)
{
    GToolButton* button = nullptr;
    if (tool && tool == current) {
        if (GToolButton* currentButton = getToolButton(current))
            currentButton->setActive(false);
        current = defaultTool;
        button = getToolButton(defaultTool);
    } else {
        if (current) {
            if (GToolButton* currentButton = getToolButton(current))
                currentButton->setActive(false);
        }
        current = tool;
        if (!tool)
            return;
        button = getToolButton(tool);
    }
    if (!button)
        return;
    button->setChecked(true);
    GTool* buttonTool = button->getTool();
    buttonTool->setView(activeView());
    buttonTool->activate();
    buttonTool->setActiveIcon();
}

void GToolBar::selectDefaultTool()
{
    clicked(defaultTool);
}

void GToolBar::setSelectionMode()
{
    if (selectionTool)
        clicked(selectionTool);
}

void GToolBar::setNavigationMode()
{
    if (panTool)
        clicked(panTool);
}

bool GToolBar::inSelectionMode() const
{
    return current && current == selectionTool;
}

bool GToolBar::inNavigationMode() const
{
    return current && (current == panTool || current == zoomTool);
}

void GToolBar::viewActivated(GView* view)
{
    if (view) {
        setEnabled(true);
        container->setEnabled(true);
        clicked(defaultTool);
    } else {
        if (current) {
            current->setView(nullptr);
            current->cancel(false);
        }
        setEnabled(false);
    }
    if (current)
        current->setView(view);
}

// ---- event relay ----

void GToolBar::relayWheelEvent(QWheelEvent* event)
{
    GView* view = activeView();
    if (!view || !current)
        return;
    GTool* wheel = current->getWheelTool();
    if (!wheel) {
        current->wheelEvent(event);
        return;
    }
    QWidget* widget = view->getWidget();
    const QCursor saved = widget ? widget->cursor() : QCursor();
    wheel->setView(view);
    wheel->setSpecialActivation(true);
    wheel->wheelEvent(event);
    wheel->setSpecialActivation(false);
    current->setActiveIcon();
    if (widget)
        widget->setCursor(saved);
}

void GToolBar::relayMousePressEvent(QMouseEvent* event)
{
    GView* view = activeView();
    if (!view)
        return;
    pressedButton = event->button();
    if (!current)
        return;
    GTool* middle = current->getMiddleButtonTool();
    if (event->button() == Qt::MiddleButton && middle) {
        middle->setView(view);
        middle->setSpecialActivation(true);
        middle->mousePressEvent(event);
    } else {
        current->mousePressEvent(event);
    }
}

void GToolBar::relayMouseMoveEvent(QMouseEvent* event)
{
    GView* view = activeView();
    if (!view || !current)
        return;
    GTool* middle = current->getMiddleButtonTool();
    if (pressedButton == Qt::MiddleButton && middle) {
        middle->setView(view);
        middle->mouseMoveEvent(event);
    } else {
        current->mouseMoveEvent(event);
    }
}

void GToolBar::relayMouseReleaseEvent(QMouseEvent* event)
{
    GView* view = activeView();
    if (view && current) {
        GTool* middle = current->getMiddleButtonTool();
        if (pressedButton == Qt::MiddleButton && middle) {
            middle->setView(view);
            middle->mouseReleaseEvent(event);
            middle->setSpecialActivation(false);
            current->setActiveIcon();
        } else {
            current->mouseReleaseEvent(event);
        }
    }
    pressedButton = Qt::NoButton;
}

void GToolBar::relayMouseDoubleClickEvent(QMouseEvent* event)
{
    GView* view = activeView();
    if (!view || !current)
        return;
    GTool* middle = current->getMiddleButtonTool();
    if (event->button() == Qt::MiddleButton && middle) {
        middle->setView(view);
        middle->setSpecialActivation(true);
        middle->mouseDoubleClickEvent(event);
        middle->setSpecialActivation(false);
        current->setActiveIcon();
    } else {
        current->mouseDoubleClickEvent(event);
    }
}

void GToolBar::relayKeyPressEvent(QKeyEvent* event)
{
    // Escape, and keys without a view or a tool, travel on to the parent widget.
    if (event->key() != Qt::Key_Escape && activeView() && current)
        current->keyPressEvent(event);
    else
        event->ignore();
}

void GToolBar::relayKeyReleaseEvent(QKeyEvent* event)
{
    GView* view = activeView();
    if (event->key() == Qt::Key_Escape) {
        if (current != selectionTool) {
            clicked(defaultTool);
        } else if (view && view->getModel()) {
            view->getModel()->getGeoModel().getSelection().deselectAll();
            if (gui)
                gui->invalidateViews(false);
        }
        return;
    }
    if (view && current)
        current->keyReleaseEvent(event);
    else
        event->ignore();
}

// ---- floating tooltips ----

void GToolBar::enterButton(GToolButton* button)
{
    tooltipTimer.start(tooltipDelay);
    delayResetTimer.stop();
    hoveredButton = button;
    // The neighbouring button shows its tooltip almost at once.
    tooltipDelay = 20;
}

void GToolBar::exitButton()
{
    tooltipTimer.stop();
    hoveredButton = nullptr;
    delayResetTimer.start(2000);
}

void GToolBar::showTooltip()
{
    if (hoveredButton)
        QToolTip::showText(QCursor::pos(), hoveredButton->toolTip());
    tooltipTimer.stop();
}

void GToolBar::changeTooltipTime()
{
    tooltipDelay = 700;
}

void GToolBar::doResize()
{
    resize(sizeHint());
}

// ---- groups ----

QStringList GToolBar::getGroups() const
{
    return groups.keys();
}

bool GToolBar::isGroupVisible(const QString& name) const
{
    return !hiddenGroups.contains(name);
}

void GToolBar::setGroupStateVisible(const QString& name, bool visible)
{
    GToolGroup* group = groups.value(name, nullptr);
    if (!group)
        return;
    group->setVisible(visible);
    if (visible) {
        show();
        hiddenGroups.remove(name);
    } else {
        hiddenGroups.insert(name);
    }
    calculateSeparatorVisibility();
    if (!visible) {
        bool anyShown = false;
        for (GToolGroup* other : qAsConst(groups))
            anyShown = anyShown || !other->isHidden();
        if (!anyShown)
            hide();
    }
}

void GToolBar::toggleGroupStateVisibility(const QString& name)
{
    if (GToolGroup* group = groups.value(name, nullptr))
        setGroupStateVisible(name, group->isHidden());
}

void GToolBar::show()
{
    QWidget::show();
    calculateSeparatorVisibility();
}

void GToolBar::calculateSeparatorVisibility()
{
    QLayout* layout = container->layout();
    QVector<QWidget*> widgets;
    for (int i = 0; i < layout->count(); ++i) {
        if (QWidget* widget = layout->itemAt(i)->widget())
            widgets.append(widget);
    }
    for (int i = 0; i < widgets.size(); ++i) {
        if (qobject_cast<GToolGroup*>(widgets[i]))
            continue;
        const bool above = i > 0 && !widgets[i - 1]->isHidden();
        bool later = false;
        for (int j = i + 1; j < widgets.size() && !later; ++j)
            later = qobject_cast<GToolGroup*>(widgets[j]) && !widgets[j]->isHidden();
        widgets[i]->setVisible(above && later);
    }
    QToolBar::layout()->invalidate();
    if (isFloating())
        QTimer::singleShot(0, this, &GToolBar::doResize);
}
