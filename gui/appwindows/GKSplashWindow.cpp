#include "gui/appwindows/GKSplashWindow.h"

#include "kernel/core/GKSystem.h"
#include "kernel/core/GKTask.h"

GKSplashWindow::GKSplashWindow(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen)
    , task(nullptr)
{
    setupUi(this);
}

GKSplashWindow::~GKSplashWindow() = default;

GKTask* GKSplashWindow::createStartTask()
{
    task = GKSystem::getSystem().createTask(nullptr, nullptr);
    if (task)
        connect(task, &GKTask::stepDone, this, &GKSplashWindow::stepDone);
    return task;
}

void GKSplashWindow::stepDone(bool advanced)
{
    if (!advanced || !task || !progressBar)
        return;
    progressBar->setMaximum(task->getTotalSteps());
    progressBar->setValue(task->getStepsDone());
}
