#include "kernel/core/GKTask.h"

#include <QUuid>

GKTask::GKTask(GKModel* model, QWidget* parent)
    : parentWidget(parent)
    , model(model)
    , uid(QUuid::createUuid().toString())
{
}

GKTask::~GKTask() = default;

void GKTask::setName(const QString& value)
{
    name = value;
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
    totalSteps = value;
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
    startTime = QTime::currentTime();
    emit taskStarted();
}

bool GKTask::stepTask(int done, double stepSeconds)
{
    return status == eCancelled;
}

void GKTask::end(int storable)
{
    stepsDone = totalSteps;
}

double GKTask::taskTime() const
{
    return -1.0;
}

int GKTask::secondToFinish() const
{
    return -1;
}

void GKTask::cancel()
{
    if (cancelable) {
        status = eCancelled;
        emit taskCanceled();
    }
}

int GKTask::resolvedStepsUpdate() const
{
    return stepsUpdate;
}
