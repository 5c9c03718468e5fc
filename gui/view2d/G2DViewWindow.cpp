#include "gui/view2d/G2DViewWindow.h"

#include "gui/mainwindow/GGui.h"
#include "gui/view2d/G2DView.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSelection.h"
#include "kernel/core/GKSignalRouter.h"
#include "kernel/core/GKType.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/scene/GKViewMode.h"
#include "kernel/scene/GKViewModeStyle.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDomElement>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

namespace {
QPushButton* toolButton(QWidget* parent, const char* icon, bool repeat)
{
    auto* button = new QPushButton(parent);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(26, 26);
    button->setIcon(QIcon(QString::fromLatin1(icon)));
    button->setAutoRepeat(repeat);
    return button;
}

unsigned int attributeOf(const QDomElement& element, const char* name)
{
    return element.attribute(QString::fromLatin1(name), QStringLiteral("0")).toUInt();
}
} // namespace

G2DViewWindow::G2DViewWindow(QWidget* parent, const QString& name, Qt::WindowFlags flags, QGLWidget* shared)
    : GViewWindow(parent, flags, shared)
    , refreshInterval(0, 5, 0, 0)
    , refreshSpeed(500)
    , timer(new QTimer(this))
    , timeWidgetMode(eTimeEnabled)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* tools = new QHBoxLayout();
    outer->addLayout(tools);

    timeTool = new QWidget(this);
    timeTool->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    modeTool = new QWidget(this);
    modeTool->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    tools->addWidget(timeTool, 0);
    tools->addWidget(modeTool, 1);

    auto* timeLayout = new QHBoxLayout(timeTool);
    timeLayout->setContentsMargins(3, 3, 3, 3);
    timeLayout->setSpacing(0);
    timeLayout->addWidget(new QLabel(tr("Time:"), timeTool));
    timeEdit = new QDateTimeEdit(timeTool);
    timeLayout->addWidget(timeEdit);
    stepBackButton = toolButton(timeTool, ":/images/step_back.png", true);
    playButton = toolButton(timeTool, ":/images/play.png", false);
    stepForwardButton = toolButton(timeTool, ":/images/step_forward.png", true);
    stopButton = toolButton(timeTool, ":/images/stop.png", false);
    for (QPushButton* button : { stepBackButton, playButton, stepForwardButton, stopButton })
        timeLayout->addWidget(button);
    timeLayout->addStretch();

    auto* modeLayout = new QHBoxLayout(modeTool);
    modeLayout->setContentsMargins(3, 3, 3, 3);
    modeLayout->setSpacing(3);
    modeCombo = new QComboBox(modeTool);
    modeCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    modeCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLength);
    modeLayout->addWidget(modeCombo);

    auto* view = new G2DView(this, name, shared);
    view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    outer->addWidget(view, 1);
    setView(view);

    connect(view, &GView::timeContextChanged, this, &G2DViewWindow::contextChanged);
    connect(
        timeEdit, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& time) { setNowTime(time); });
    connect(playButton, &QPushButton::clicked, this, &G2DViewWindow::startTimer);
    connect(stopButton, &QPushButton::clicked, this, &G2DViewWindow::stopTimer);
    connect(stepBackButton, &QPushButton::clicked, this, &G2DViewWindow::stepBackTimer);
    connect(stepForwardButton, &QPushButton::clicked, this, &G2DViewWindow::stepForwardTimer);
    connect(modeCombo, QOverload<int>::of(&QComboBox::activated), this,
        QOverload<int>::of(&G2DViewWindow::modeChanged));
    connect(timer, &QTimer::timeout, this, &G2DViewWindow::timeout);
    timeTool->hide();
}

G2DViewWindow::~G2DViewWindow()
{
    timer->stop();
}

G2DView* G2DViewWindow::get2DView() const
{
    return qobject_cast<G2DView*>(getView());
}

GKViewMode* G2DViewWindow::getMode() const
{
    return getView() ? getView()->getMode() : nullptr;
}

void G2DViewWindow::setGui(GGui* gui, GKModel* model)
{
    GViewWindow::setGui(gui, model);
    if (!model)
        return;
    GKSignalRouter* router = &model->getSignalRouter();
    connect(router, &GKSignalRouter::objectAdded, this, &G2DViewWindow::objectAdded, Qt::DirectConnection);
    connect(
        router, &GKSignalRouter::objectRemoved, this, &G2DViewWindow::objectRemoved, Qt::DirectConnection);
    connect(
        router, &GKSignalRouter::objectModified, this, &G2DViewWindow::objectModified, Qt::DirectConnection);
}

void G2DViewWindow::setTimer(const GKTimeDuration& interval, unsigned int speed)
{
    refreshInterval = interval;
    refreshSpeed = speed;
}

void G2DViewWindow::setTimeWidgetMode(G2DViewTimeWidgetMode mode)
{
    timeWidgetMode = mode;
    timeTool->setEnabled(mode == eTimeEnabled);
}

void G2DViewWindow::showTimeTool(bool show)
{
    timeTool->setVisible(show);
}

void G2DViewWindow::showModeTool(bool show)
{
    adjustStretches(show, !timeTool->isHidden());
    modeTool->setVisible(show);
}

void G2DViewWindow::adjustStretches(bool showingModeTool, bool timeToolVisible)
{
    auto* layout = qobject_cast<QHBoxLayout*>(timeTool->layout());
    if (showingModeTool || !timeToolVisible || !layout || layout->count() == 0)
        return;
    if (!layout->itemAt(layout->count() - 1)->spacerItem())
        layout->addStretch(1);
}

bool G2DViewWindow::isVisibleTimeTool() const
{
    return !timeTool->isHidden();
}

bool G2DViewWindow::isVisibleModeTool() const
{
    return !modeTool->isHidden();
}

bool G2DViewWindow::isMasterView() const
{
    return get2DView() && get2DView()->isMasterView();
}

void G2DViewWindow::setMasterView(bool value)
{
    if (G2DView* view = get2DView())
        view->setMasterView(value);
}

void G2DViewWindow::toggleMasterView()
{
    const bool was = isMasterView();
    if (GGui* gui = getGui()) {
        for (GViewWindow* other : gui->getOpenViews()) {
            auto* window = qobject_cast<G2DViewWindow*>(other);
            if (window && window != this)
                window->setMasterView(false);
        }
    }
    setMasterView(!was);
    if (!was && get2DView())
        panTheRest(get2DView()->getViewArea().center());
}

void G2DViewWindow::panTheRest(const GKPoint& point)
{
    GGui* gui = getGui();
    if (!gui)
        return;
    for (GViewWindow* other : gui->getOpenViews()) {
        auto* window = qobject_cast<G2DViewWindow*>(other);
        if (window && window != this && window->get2DView())
            window->get2DView()->pan(point, true);
    }
}

void G2DViewWindow::invalidate()
{
    if (getView())
        getView()->invalidate();
}

void G2DViewWindow::print(QPrinter*) { }

void G2DViewWindow::cut()
{
    if (getView())
        getView()->cut();
}

void G2DViewWindow::copy()
{
    if (getView())
        getView()->copy();
}

void G2DViewWindow::paste()
{
    if (getView())
        getView()->paste();
}

void G2DViewWindow::clear()
{
    if (getView())
        getView()->clear();
}

void G2DViewWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_F2) {
        event->ignore();
        return;
    }
    event->accept();
    GKModel* model = getModel();
    if (!model || !getGui())
        return;
    const QList<GKObject*> selected = model->getGeoModel().getSelection().getObjects();
    if (!selected.isEmpty())
        getGui()->renameObjects(&selected);
}

// ---- time ----

qint64 G2DViewWindow::stepSeconds() const
{
    return refreshInterval.hour() * 3600 + refreshInterval.minute() * 60 + refreshInterval.second();
}

void G2DViewWindow::updateEditors()
{
    if (GGui* gui = getGui())
        gui->updateEditors();
}

void G2DViewWindow::startTimer()
{
    GView* view = getView();
    if (!view)
        return;
    GKContext& context = view->getTimeContext();
    context.setNow(context.getFrom(), 0);
    timer->start(int(refreshSpeed));
    view->invalidate();
    updateEditors();
    emit playPressed();
}

void G2DViewWindow::stopTimer()
{
    timer->stop();
    emit stopPressed();
}

void G2DViewWindow::timeout()
{
    GView* view = getView();
    if (!view)
        return;
    const GKContext& context = view->getTimeContext();
    if (!(context.getNow() < context.getTo()))
        return;
    QDateTime next = context.getNow().addSecs(stepSeconds());
    const QDateTime to = context.getTo();
    if (!(next < to)) {
        next = to;
        stopTimer();
    }
    setNowTime(next);
}

void G2DViewWindow::stepForwardTimer()
{
    GView* view = getView();
    if (!view)
        return;
    const GKContext& context = view->getTimeContext();
    if (!(context.getNow() < context.getTo()))
        return;
    QDateTime next = context.getNow().addSecs(stepSeconds());
    if (next > context.getTo())
        next = context.getTo();
    stopTimer();
    setNowTime(next);
    emit stepPressed();
}

void G2DViewWindow::stepBackTimer()
{
    GView* view = getView();
    if (!view)
        return;
    const GKContext& context = view->getTimeContext();
    if (!(context.getFrom() < context.getNow()))
        return;
    QDateTime previous = context.getNow().addSecs(-stepSeconds());
    if (!(previous > context.getFrom()))
        previous = context.getFrom();
    stopTimer();
    setNowTime(previous);
    emit stepBackPressed();
}

void G2DViewWindow::setNowTime(const QDateTime& time, unsigned int)
{
    GView* view = getView();
    if (!view || view->getTimeContext().getNow() == time)
        return;
    GKContext context = view->getTimeContext();
    QDateTime from = context.getFrom();
    QDateTime to = context.getTo();
    if (!from.isValid() || time < from)
        from = time;
    if (!to.isValid() || to < time)
        to = time;
    context.setTime(from, to, time, 0);
    view->setTimeContext(context);
    setTime(view->getTimeContext().getNow());
}

void G2DViewWindow::setTime(const QDateTime& time)
{
    if (timeWidgetMode != eTimeFrozen) {
        const bool blocked = timeEdit->blockSignals(true);
        timeEdit->setDateTime(time);
        timeEdit->blockSignals(blocked);
    }
    invalidate();
    updateEditors();
}

void G2DViewWindow::contextChanged(GView* view, const GKContext&)
{
    if (view)
        setTime(view->getTimeContext().getNow());
}

// ---- modes ----

void G2DViewWindow::readModes(GKViewMode* excluded)
{
    GKViewMode* remembered = modes.value(modeCombo->currentIndex(), nullptr);
    modes.clear();
    modeCombo->clear();
    modeCombo->insertItem(0, tr("No Drawing Mode"));
    modes.insert(0, nullptr);
    GKModel* model = getModel();
    GKType* modeType = model ? model->getType(QStringLiteral("GKViewMode")) : nullptr;
    if (modeType) {
        for (const GKCatalog::ObjectMap* objects : model->getCatalog().getUsedSubTypesFromType(modeType)) {
            if (!objects)
                continue;
            for (GKObject* object : *objects) {
                auto* mode = dynamic_cast<GKViewMode*>(object);
                if (!mode || mode == excluded || mode->isHidden())
                    continue;
                modeCombo->addItem(mode->getName());
                modes.insert(modeCombo->count() - 1, mode);
            }
        }
    }
    int index = 0;
    for (auto it = modes.constBegin(); it != modes.constEnd(); ++it) {
        if (remembered && it.value() == remembered)
            index = it.key();
    }
    modeCombo->setCurrentIndex(index);
    modeChanged(modes.value(index, nullptr));
}

void G2DViewWindow::setMode(GKViewMode* mode)
{
    int index = modes.key(mode, -1);
    if (mode && index < 0) {
        readModes(nullptr);
        index = modes.key(mode, -1);
    }
    modeCombo->setCurrentIndex(index < 0 ? 0 : index);
    modeChanged(mode);
}

void G2DViewWindow::modeChanged(int index)
{
    modeChanged(modes.value(index, nullptr));
}

void G2DViewWindow::modeChanged(GKViewMode* mode)
{
    GView* view = getView();
    if (!view)
        return;
    view->setMode(mode);
    invalidate();
    GGui* gui = getGui();
    if (!mode || mode->isHidden()) {
        if (gui)
            gui->setLegend(view, nullptr);
        return;
    }
    if (gui)
        gui->setLegend(view, mode);
    showTimeToolIfNeeded(mode);
}

void G2DViewWindow::showTimeToolIfNeeded(GKViewMode* mode)
{
    if (!mode)
        return;
    for (GKViewModeStyle* style : mode->getStyles()) {
        GKColumn* column = style ? style->getColumn() : nullptr;
        if (column
            && (column->getColumnType() == GKColumn::SegmentedAttribute
                || column->getColumnType() == GKColumn::TimeSerie)) {
            showTimeTool(true);
            return;
        }
    }
}

void G2DViewWindow::objectAdded(GKObject*, GKObject* object)
{
    if (dynamic_cast<GKViewMode*>(object))
        readModes(nullptr);
}

void G2DViewWindow::objectRemoved(GKObject*, GKObject* object)
{
    if (auto* mode = dynamic_cast<GKViewMode*>(object)) {
        readModes(mode);
    } else if (getView() && object && reinterpret_cast<GKObject*>(getView()->getFilter()) == object) {
        getView()->setFilter(nullptr);
        invalidate();
    }
}

void G2DViewWindow::objectModified(GKObject* object)
{
    if (dynamic_cast<GKViewMode*>(object)) {
        readModes(nullptr);
    } else if (getView() && object && reinterpret_cast<GKObject*>(getView()->getFilter()) == object) {
        getView()->setFilter(getView()->getFilter());
        invalidate();
    }
}

// ---- stored state ----

QString G2DViewWindow::store()
{
    QWidget* placed = parentWidget() ? parentWidget() : this;
    StoredState state;
    state.maximized = isMaximized();
    state.minimized = isMinimized();
    state.place = QRect(placed->x(), placed->y(), width(), height());
    state.mode = getMode();
    state.timeTools = isVisibleTimeTool();
    state.modeTools = isVisibleModeTool();
    return storeText(state, getView() ? getView()->store() : QString());
}

QString G2DViewWindow::storeText(const StoredState& state, const QString& viewText)
{
    QString text = QStringLiteral("<window ") + QStringLiteral("type=\"2d\" ")
        + QStringLiteral("max=\"%1\" ").arg(state.maximized ? 1 : 0)
        + QStringLiteral("min=\"%1\" ").arg(state.minimized ? 1 : 0)
        + QStringLiteral("x=\"%1\" ").arg(quint32(state.place.x()))
        + QStringLiteral("y=\"%1\" ").arg(quint32(state.place.y()))
        + QStringLiteral("w=\"%1\" ").arg(quint32(state.place.width()))
        + QStringLiteral("h=\"%1\" ").arg(quint32(state.place.height()));
    if (state.mode)
        text += QStringLiteral("mode=\"%1\" ").arg(state.mode->getId());
    text += QStringLiteral("timeTools=\"%1\" ").arg(state.timeTools ? 1 : 0)
        + QStringLiteral("modeTools=\"%1\" ").arg(state.modeTools ? 1 : 0) + QStringLiteral(">");
    return text + viewText + QStringLiteral("</window>");
}

void G2DViewWindow::restore(QDomNode& node)
{
    if (node.isNull())
        return;
    const QDomElement element = node.toElement();
    showTimeTool(attributeOf(element, "timeTools") != 0);
    showModeTool(attributeOf(element, "modeTools") != 0);
    const unsigned int w = attributeOf(element, "w");
    const unsigned int h = attributeOf(element, "h");
    if (attributeOf(element, "max")) {
        showMaximized();
    } else if (attributeOf(element, "min")) {
        showMinimized();
    } else {
        if (w && h) {
            resize(int(w), int(h));
            move(int(attributeOf(element, "x")), int(attributeOf(element, "y")));
        }
        showNormal();
    }
    QDomNode viewNode = element.firstChildElement(QStringLiteral("view"));
    if (getView())
        getView()->restore(viewNode);
    GKModel* model = getModel();
    const unsigned int modeId = element.attribute(QStringLiteral("mode"), QStringLiteral("0")).toUInt();
    GKObject* found = model && modeId ? model->getCatalog().find(modeId) : nullptr;
    setMode(dynamic_cast<GKViewMode*>(found));
}
