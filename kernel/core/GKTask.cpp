#include "kernel/core/GKTask.h"
#include "kernel/core/GKGuiWidget.h"

#include "kernel/core/GKModel.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GProgressDialog.h"
#include "kernel/core/GProgressDialogExtension.h"

#include <QCoreApplication>
#include <QDebug>
#include <QUuid>

GKTask::GKTask(GKModel* model, QWidget* parent)
    : parentWidget(parent)
    , model(model)
    , uid(QUuid::createUuid().toString())
{
}

GKTask::~GKTask()
{
    if (stepsDone != totalSteps)
        qDebug() << "Deleting a GKTask whose end() was not called";
}

void GKTask::setName(const QString& value)
{
    if (name.isEmpty()) {
        name = value;
    } else if (name != value) {
        name = value;
        emit stateChanged();
    }
}

const QString& GKTask::getState() const
{
    return state.isEmpty() ? name : state;
}

void GKTask::setState(const QString& value)
{
    state = value;
    emit stateChanged();
}

void GKTask::setTotalSteps(int value)
{
    if (totalSteps == -1) {
        totalSteps = value;
    } else if (totalSteps != value) {
        totalSteps = value;
        emit stateChanged();
    }
}

void GKTask::setCancelable(bool value)
{
    cancelable = value;
}

void GKTask::setProcessEvents(bool value)
{
    processEvents = value;
}

void GKTask::setTimeUpdate(double seconds)
{
    timeUpdate = seconds;
}

void GKTask::setStepsUpdate(int steps)
{
    stepsUpdate = steps;
}

void GKTask::start(GProgressDialogExtension* extension, int showDelayMs)
{
    status = eRunning;

    QWidget* parent = parentWidget.data();
    if (!parent)
        parent = modelWindow();
    if (parent) {
        auto* dialog = new GProgressDialog(parent, this);
        dialog->setWindowFlags(Qt::Tool);
        dialog->setShowDelay(showDelayMs);
        dialog->setExtension(extension);
        if (showDelayMs == -1)
            dialog->showNow();
    } else if (extension && !extension->parent()) {
        // Nobody will show the pane; do not leak it.
        delete extension;
    }

    if (timeUpdate == -1.0 && stepsUpdate == -1)
        stepsUpdate = totalSteps / 20;

    startTime = QTime::currentTime();
    emit taskStarted();
}

bool GKTask::stepTask(int done, double stepSeconds)
{
    accumulatedTime += static_cast<float>(stepSeconds);

    bool advanced = false;
    if (timeUpdate > 0.0) {
        const QDateTime now = QDateTime::currentDateTime();
        // The first step has no last update to compare with: it is due.
        double elapsed = timeUpdate;
        if (lastUpdate.isValid()) {
            if (lastUpdate.date() == now.date())
                elapsed = lastUpdate.time().msecsTo(now.time()) / 1000.0;
            else
                elapsed = static_cast<double>(lastUpdate.secsTo(now));
        }
        if (elapsed >= timeUpdate) {
            advanced = stepsDone != done;
            stepsDone = done;
            if (processEvents)
                QCoreApplication::processEvents();
            lastUpdate = now;
        }
    } else if (stepsUpdate == 0 || done - stepsDone > stepsUpdate) {
        advanced = stepsDone != done;
        stepsDone = done;
        if (processEvents)
            QCoreApplication::processEvents();
    }

    emit stepDone(advanced);
    return status == eCancelled;
}

void GKTask::end(int storable)
{
    if (status == eRunning) {
        status = eEnded;
        emit taskEnded();
    }
    stepsDone = totalSteps;
    if (storable == eDiscard) {
        GKSystem::getSystem().removeTask(this);
        deleteLater();
    } else {
        endTime = QTime::currentTime();
    }
}

double GKTask::taskTime() const
{
    // A task that reached its total before end() has no end time yet: it is still running.
    if (stepsDone == totalSteps && endTime.isValid())
        return startTime.msecsTo(endTime) / 1000.0;
    if (!startTime.isValid())
        return -1.0;
    return startTime.msecsTo(QTime::currentTime()) / 1000.0;
}

int GKTask::secondToFinish() const
{
    if (stepsDone > 4 && accumulatedTime > 0.0f)
        return static_cast<int>(accumulatedTime / stepsDone * (totalSteps - stepsDone));
    return -1;
}

void GKTask::cancel()
{
    if (cancelable) {
        status = eCancelled;
        emit taskCanceled();
    }
}

QWidget* GKTask::modelWindow() const
{
    if (!model || !model->getGui())
        return nullptr;
    return GKGuiWidget(model->getGui());
}
