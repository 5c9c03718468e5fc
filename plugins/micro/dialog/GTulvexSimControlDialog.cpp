#include "plugins/micro/dialog/GTulvexSimControlDialog.h"

#include "gui/mainwindow/GGui.h"
#include "gui/view2d/G2DViewWindow.h"
#include "gui/views/GView.h"
#include "gui/views/GViewWindow.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKPreferencesValues.h"
#include "kernel/core/GKSystem.h"
#include "kernel/demand/GKTrafficDemand.h"
#include "kernel/scenario/GKExperiment.h"
#include "kernel/scenario/GKReplication.h"
#include "kernel/scenario/GKScenario.h"
#include "microkernel/api/QKIApi.h"
#include "plugins/micro/dialog/GQTTulvexSimControlDialog.h"
#include "plugins/micro/module/GTulvexModule.h"
#include "plugins/micro/vehicles/GVemoraRunVehicles.h"

#include <QAction>
#include <QApplication>
#include <QLocale>
#include <QPointer>
#include <QSignalBlocker>
#include <QThread>
#include <QTimer>

#include <cmath>

bool GTulvexSimControlDialog::enableStopAt = false;
QDateTime GTulvexSimControlDialog::stopAt;
bool GTulvexSimControlDialog::showMore = false;
int GTulvexSimControlDialog::simulationSpeed = 0;
QRect GTulvexSimControlDialog::lastGeoSetting;
GTulvexModule* GTulvexSimControlDialog::module = nullptr;

namespace {

const QString speedKey = QStringLiteral("DYNAMIC::Simulation::NextInteractiveSimulation::Speed");
const QString smoothnessKey = QStringLiteral("DYNAMIC::Simulation::NextInteractiveSimulation::Smoothness");

/// The stored combo index; 0 when the preference holds no number.
int storedIndex(const QString& key)
{
    bool ok = false;
    const unsigned int value = GKSystem::getSystem().getPreferences().getValue(key).toUInt(&ok);
    return ok ? int(value) : 0;
}

} // namespace

GTulvexSimControlDialog::GTulvexSimControlDialog(GGui* parent, Qt::WindowFlags flags)
    : GEditor(parent, flags)
    , ui(std::make_unique<Ui::GQTTulvexSimControlDialog>())
    , timer(std::make_unique<QTimer>())
{
    ui->setupUi(this);
    setGui(parent);
    ui->stepButton->setAutoRepeat(true);
    ui->runButton->setFocus();
    ui->recordButton->hide();
    ui->recordButton->setCheckable(true);
    connect(ui->beginButton, &QPushButton::clicked, this, &GTulvexSimControlDialog::begin);
    connect(ui->runButton, &QPushButton::clicked, this, &GTulvexSimControlDialog::run);
    connect(ui->stepButton, &QPushButton::clicked, this, &GTulvexSimControlDialog::step);
    connect(ui->forwardButton, &QPushButton::clicked, this, &GTulvexSimControlDialog::fastForward);
    connect(ui->pauseButton, &QPushButton::clicked, this, &GTulvexSimControlDialog::pause);
    connect(ui->recordButton, &QPushButton::clicked, this, &GTulvexSimControlDialog::record);
    connect(ui->stopAtCheck, &QCheckBox::toggled, this, &GTulvexSimControlDialog::activeStopAt);
    connect(ui->stopAtTime, &QDateTimeEdit::dateTimeChanged, this, &GTulvexSimControlDialog::activeStopAt);
    connect(ui->speedCB, QOverload<int>::of(&QComboBox::activated), this,
        &GTulvexSimControlDialog::changeSimulationSpeed);
    connect(ui->smoothnesCombo, QOverload<int>::of(&QComboBox::activated), this,
        &GTulvexSimControlDialog::smoothnessChanged);
    connect(ui->moreButton, &QPushButton::clicked, this, &GTulvexSimControlDialog::moreDetail);
    connect(timer.get(), &QTimer::timeout, this, &GTulvexSimControlDialog::simLoop);
    timer->setSingleShot(true);
    lastRedraw = QDateTime::currentDateTime();
    if (parent)
        parent->editorAdded(this, QStringLiteral("GSimControlDialog"));
    ui->stopAtTime->setDisplayFormat(QStringLiteral("%1 %2").arg(
        QLocale::system().dateFormat(QLocale::ShortFormat), QStringLiteral("HH:mm:ss")));
    if (parent)
        for (GViewWindow* window : parent->getOpenViews())
            viewOpened(window);
    setRole(eViewRole);
}

GTulvexSimControlDialog::~GTulvexSimControlDialog()
{
    disconnect(timer.get(), &QTimer::timeout, this, &GTulvexSimControlDialog::simLoop);
    timer->stop();
    if (GGui* main = getGui()) {
        main->setEditorSize(this);
        for (QAction* action :
            main->findChildren<QAction*>(QStringLiteral("GTulvexSimControlDialog_PLAY_ACTION")))
            disconnect(action, &QAction::triggered, this, &GTulvexSimControlDialog::playFromAccel);
    }
    if (simulator)
        simulator->simControlDeleted();
}

bool GTulvexSimControlDialog::smoothnessSteps(int level, double step, unsigned int* steps, int* subSteps)
{
    const auto atLeastOne = [](double value) { return value < 1.0 ? 1 : int(value); };
    switch (level) {
    case 0:
        *steps = unsigned(atLeastOne(step > 0.0 ? std::trunc(2.0 / step) : 1.0));
        *subSteps = 1;
        return true;
    case 1:
        *steps = unsigned(atLeastOne(step > 0.0 ? std::trunc(1.0 / step) : 1.0));
        *subSteps = 1;
        return true;
    case 2:
        *steps = 1;
        *subSteps = 1;
        return true;
    case 3:
        *steps = 1;
        *subSteps = atLeastOne(std::floor(step * 10.0 + 0.5));
        return true;
    case 4:
        *steps = 1;
        *subSteps = atLeastOne(std::floor(step * 20.0 + 0.5));
        return true;
    default:
        return false;
    }
}

double GTulvexSimControlDialog::speedFactor(int level)
{
    static const double factors[] = { 0.0, 1000.0, 500.0, 333.3, 250.0, 200.0 };
    return level >= 0 && level < 6 ? factors[level] : 0.0;
}

void GTulvexSimControlDialog::setSimulator(GVemoraRunVehicles* value)
{
    simulator = value;
    animator.setSimulator(value);
    if (!value)
        return;
    animator.setNumberOfSubSteps(1);
    setDateTime(animator.getDisplayTime());
    setButtons(ePaused);

    // The stop-at time survives from one run to the next only inside the new run's window.
    GKReplication* replication = value->getReplication();
    GKExperiment* experiment = replication ? replication->getExperiment() : nullptr;
    GKScenario* scenario = experiment ? experiment->getScenario() : nullptr;
    GKTrafficDemand* demand = scenario ? scenario->getDemand() : nullptr;
    if (scenario && demand) {
        const QDateTime start(scenario->getDate(), demand->initialTime());
        const QDateTime end = start.addSecs(demand->duration().toSeconds());
        if (stopAt < start || stopAt > end) {
            enableStopAt = false;
            stopAt = start;
        }
    }
    {
        const QSignalBlocker checkBlocker(ui->stopAtCheck);
        const QSignalBlocker timeBlocker(ui->stopAtTime);
        ui->stopAtCheck->setChecked(enableStopAt);
        ui->stopAtTime->setEnabled(enableStopAt);
        ui->stopAtTime->setDateTime(stopAt);
    }
    if (replication)
        setWindowTitle(tr("Simulating Replication %1").arg(replication->getExtendedId()));
    ui->speedCB->setCurrentIndex(std::min(storedIndex(speedKey), ui->speedCB->count() - 1));
    ui->smoothnesCombo->setCurrentIndex(
        std::min(storedIndex(smoothnessKey), ui->smoothnesCombo->count() - 1));
    smoothnessChanged(ui->smoothnesCombo->currentIndex());
    showMore = !showMore;
    moreDetail();
    show();
}

void GTulvexSimControlDialog::simulatorDeleted()
{
    simulator = nullptr;
    animator.setSimulator(nullptr);
}

int GTulvexSimControlDialog::getStatus() const
{
    return animator.hasSimulator() ? status : eFinished;
}

bool GTulvexSimControlDialog::isPaused() const
{
    return status != eFinished && !ui->pauseButton->isEnabled();
}

void GTulvexSimControlDialog::vehicleDeleted(GKSimVehicle* vehicle)
{
    animator.vehicleDeleted(vehicle);
}

void GTulvexSimControlDialog::setButtons(ButtonState state)
{
    struct Row
    {
        bool begin, run, step, forward, pause, record;
    };
    static const Row rows[] = {
        { true, true, true, true, false, true },
        { false, false, false, true, true, true },
        { false, true, false, false, true, false },
        { true, false, false, false, false, false },
    };
    const Row& row = rows[state];
    ui->beginButton->setEnabled(row.begin);
    ui->runButton->setEnabled(row.run);
    ui->stepButton->setEnabled(row.step);
    ui->forwardButton->setEnabled(row.forward);
    ui->pauseButton->setEnabled(row.pause);
    ui->recordButton->setEnabled(row.record);
    if (state == ePaused)
        ui->runButton->setFocus();
    else if (state != eEndState)
        ui->pauseButton->setFocus();
}

void GTulvexSimControlDialog::smoothnessChanged(int index)
{
    if (!animator.hasSimulator())
        return;
    simulationSpeed = ui->speedCB->currentIndex();
    unsigned int steps = 0;
    int subSteps = 0;
    if (smoothnessSteps(index, animator.getSimulationStep(), &steps, &subSteps)) {
        stepsPerFrame = steps;
        animator.setNumberOfSubSteps(subSteps);
    }
    frameStepCount = 0;
    if (simulationSpeed > 0)
        pacer.start();
}

void GTulvexSimControlDialog::changeSimulationSpeed()
{
    smoothnessChanged(ui->smoothnesCombo->currentIndex());
}

void GTulvexSimControlDialog::processEvents()
{
    QCoreApplication::processEvents();
}

void GTulvexSimControlDialog::simLoop()
{
    const QDateTime now = QDateTime::currentDateTime();
    const qint64 elapsed = lastRedraw.msecsTo(now);
    busy = true;
    int order = 0;
    bool redrawDue = false;
    QPointer<GTulvexSimControlDialog> self(this);
    if (animator.hasSimulator()) {
        ++frameStepCount;
        bool skipDraw = true;
        if (frameStepCount >= stepsPerFrame) {
            frameStepCount = 0;
            redrawDue = elapsed >= 100;
            skipDraw = false;
        }
        const bool finished = animator.advance(skipDraw);
        if (finished) {
            status = eFinished;
            if (animator.isFastForward()) {
                animator.forceDrawCars();
                animator.setFastForward(false);
                afterFastForward = 2;
                animator.setDrawVehicles(true);
            }
            setDateTime(animator.getDisplayTime());
            setButtons(eEndState);
            animator.postSimulate();
        } else {
            status = eRunning;
            const QDateTime shown = animator.getDisplayTime();
            setDateTime(shown);
            simulator->executeVirtualStepExtensions(animator.getVirtualTime());
            const QDateTime toSecond = shown.addMSecs(-shown.time().msec());
            if (enableStopAt && toSecond == stopAt) {
                deactiveStopAt();
                pause();
            }
            if (!animator.isFastForward()) {
                processEvents();
                if (!self)
                    return;
                if (simulationSpeed > 0 && simulationSpeed <= 5) {
                    const double wait = std::trunc(
                        animator.getSimulationStep() * speedFactor(simulationSpeed) / animator.getNbSubSteps()
                        - double(pacer.isValid() ? pacer.elapsed() : 0));
                    if (wait >= 1.0)
                        QThread::msleep(static_cast<unsigned long>(wait));
                }
                if (simulationSpeed > 0)
                    pacer.restart();
            } else if (elapsed >= 100) {
                processEvents();
                if (!self)
                    return;
            }
            if (simulator) {
                double value = 0.0;
                order = simulator->getSimulationOrderFromAPI(&value);
                if (order == 3) {
                    pause();
                } else if (order == 4) {
                    const QSignalBlocker checkBlocker(ui->stopAtCheck);
                    const QSignalBlocker timeBlocker(ui->stopAtTime);
                    ui->stopAtCheck->setChecked(true);
                    ui->stopAtTime->setEnabled(true);
                    ui->stopAtTime->setDateTime(simulator->getStartTime().addMSecs(qint64(value * 1000.0)));
                    activeStopAt();
                } else if (order == 1) {
                    reject();
                }
            }
            if (order != 2 && running == 1 && !closeRequested)
                timer->start(0);
        }
        if (animator.hasSimulator() && !animator.isFastForward())
            animator.setDrawVehicles(true);
    }
    if (elapsed >= 100 && redrawDue)
        lastRedraw = now;
    busy = false;
    if (order == 2)
        begin();
    else if (closeRequested)
        realReject();
}

void GTulvexSimControlDialog::run()
{
    if (!animator.hasSimulator())
        return;
    if (status == eFinished) {
        stopViewTimer();
        return;
    }
    if (animator.isFastForward()) {
        animator.forceDrawCars();
        animator.setFastForward(false);
        afterFastForward = 1;
    } else {
        setButtons(eRunningState);
        animator.setDrawVehicles(true);
        running = 1;
        animator.resumeSimulation();
        pacer.restart();
        timer->start(0);
    }
    stopViewTimer();
}

void GTulvexSimControlDialog::pause()
{
    if (!animator.hasSimulator() || status == eFinished)
        return;
    stopViewTimer();
    setButtons(ePaused);
    animator.setDrawVehicles(true);
    if (animator.isFastForward()) {
        animator.forceDrawCars();
        animator.setFastForward(false);
        afterFastForward = 0;
    }
    running = 0;
    animator.pauseSimulation();
}

void GTulvexSimControlDialog::step()
{
    if (!animator.hasSimulator())
        return;
    if (status == eFinished) {
        stopViewTimer();
        return;
    }
    animator.setDrawVehicles(true);
    running = 0;
    animator.resumeSimulation();
    QPointer<GTulvexSimControlDialog> self(this);
    do {
        simLoop();
        // A restart or a close inside the tick may have deleted the dialog.
        if (!self)
            return;
    } while (frameStepCount > 0 && frameStepCount < stepsPerFrame && animator.hasSimulator()
        && status != eFinished);
    animator.pauseSimulation();
    stopViewTimer();
}

void GTulvexSimControlDialog::fastForward()
{
    if (!animator.hasSimulator() || status == eFinished)
        return;
    stopViewTimer();
    setButtons(eFastForwardState);
    if (running != 1)
        animator.resumeSimulation();
    animator.setDrawVehicles(false);
    if (getGui())
        getGui()->invalidateViews(false);
    animator.setFastForward(true);
    afterFastForward = 1;
    running = 0;
    QKIVehInFastForwardMode(1);
    QPointer<GTulvexSimControlDialog> self(this);
    while (self && status != eFinished && animator.hasSimulator() && animator.isFastForward())
        simLoop();
    QKIVehInFastForwardMode(0);
    if (!self)
        return;
    if (animator.hasSimulator()) {
        setDateTime(animator.getDisplayTime());
        if (afterFastForward == 1)
            run();
    }
}

void GTulvexSimControlDialog::begin()
{
    if (!animator.hasSimulator())
        return;
    storeSettings();
    // The owner deletes this dialog later, when it restarts the run: nothing is touched after.
    animator.restartRun();
}

void GTulvexSimControlDialog::playFromAccel()
{
    if (ui->runButton->isEnabled())
        run();
    else if (ui->pauseButton->isEnabled())
        pause();
}

void GTulvexSimControlDialog::record() { }

void GTulvexSimControlDialog::recordFrame(GView*) { }

void GTulvexSimControlDialog::viewClosed(GViewWindow*) { }

void GTulvexSimControlDialog::viewOpened(GViewWindow* window)
{
    if (!window)
        return;
    if (auto* window2D = qobject_cast<G2DViewWindow*>(window)) {
        connect(window2D, &G2DViewWindow::playPressed, this, &GTulvexSimControlDialog::run);
        connect(window2D, &G2DViewWindow::stopPressed, this, &GTulvexSimControlDialog::pause);
        connect(window2D, &G2DViewWindow::stepPressed, this, &GTulvexSimControlDialog::step);
    }
    if (GView* view = window->getView()) {
        connect(view, &GView::frameDrawn, this, &GTulvexSimControlDialog::recordFrame);
        view->setRecording(true);
    }
}

void GTulvexSimControlDialog::stopViewTimer()
{
    if (!getGui())
        return;
    for (GViewWindow* window : getGui()->getOpenViews()) {
        if (auto* window2D = qobject_cast<G2DViewWindow*>(window)) {
            const QSignalBlocker blocker(window2D);
            window2D->stopTimer();
        }
    }
}

void GTulvexSimControlDialog::activeStopAt()
{
    if (!animator.hasSimulator())
        return;
    stopAt = ui->stopAtTime->dateTime();
    enableStopAt = ui->stopAtCheck->isChecked();
}

void GTulvexSimControlDialog::deactiveStopAt()
{
    if (!animator.hasSimulator())
        return;
    ui->stopAtCheck->setChecked(false);
    enableStopAt = false;
}

void GTulvexSimControlDialog::setDateTime(const QDateTime& time)
{
    ui->dateLabel->setText(QLocale::system().toString(time.date(), QLocale::ShortFormat));
    ui->timeLabel->setText(time.time().toString(QStringLiteral("HH:mm:ss.zzz")));
    if (!getGui() || animator.isFastForward())
        return;
    for (GViewWindow* window : getGui()->getOpenViews()) {
        GView* view = window->getView();
        if (view && view->getTimeContext().getNow() != time)
            window->setNowTime(time, 0);
    }
}

void GTulvexSimControlDialog::moreDetail()
{
    if (showMore) {
        ui->extensionFrame->hide();
        ui->moreButton->setText(tr("More"));
        showMore = false;
    } else {
        ui->extensionFrame->show();
        ui->moreButton->setText(tr("Less"));
        showMore = true;
    }
    setFixedSize(sizeHint());
}

void GTulvexSimControlDialog::show()
{
    QDialog::show();
    if (lastGeoSetting.width() > 0 && lastGeoSetting.left() >= 0)
        move(lastGeoSetting.topLeft());
    setFixedSize(sizeHint());
}

void GTulvexSimControlDialog::storeSettings() const
{
    GKPreferencesValues& preferences = GKSystem::getSystem().getPreferences();
    preferences.setValue(speedKey, QString::number(ui->speedCB->currentIndex()));
    preferences.setValue(smoothnessKey, QString::number(ui->smoothnesCombo->currentIndex()));
}

void GTulvexSimControlDialog::reject()
{
    if (!busy) {
        realReject();
        return;
    }
    // Closing inside a tick waits for the tick's end; a fast-forward loop ends with it.
    closeRequested = true;
    animator.setFastForward(false);
}

void GTulvexSimControlDialog::realReject()
{
    closeRequested = false;
    GKSystem::getSystem().enableWaitCursor();
    lastGeoSetting = geometry();
    running = 0;
    hide();
    QPointer<GTulvexSimControlDialog> self(this);
    if (animator.hasSimulator()) {
        const bool unfinished = status != eFinished;
        simulator = nullptr;
        animator.releaseSimulator(unfinished);
        if (module)
            module->deleteSimulator();
    }
    if (!self) {
        GKSystem::getSystem().disableWaitCursor();
        return;
    }
    if (getGui())
        getGui()->invalidateViews(false);
    storeSettings();
    if (getGui()) {
        getGui()->setEditorSize(this);
        getGui()->editorDestroyed(this);
    }
    GKSystem::getSystem().disableWaitCursor();
    // A closed dialog is done: it goes once its own call has returned.
    deleteLater();
}
