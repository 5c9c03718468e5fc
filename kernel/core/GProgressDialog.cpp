#include "kernel/core/GProgressDialog.h"

#include "kernel/core/GKTask.h"
#include "kernel/core/GProgressDialogExtension.h"
#include "kernel/scenario/GKTimeDuration.h"

#include <QCloseEvent>

GProgressDialog::GProgressDialog(QWidget* parent, GKTask* task)
    : QDialog(parent)
    , task(task)
{
    setupUi(this);
    if (!task->getCancelable())
        cancelButton->hide();
    connect(cancelButton, &QPushButton::clicked, this, &GProgressDialog::cancel);
    connect(moreButton, &QPushButton::clicked, this, &GProgressDialog::toggleExtension);
    moreButton->hide();
    taskLabel->setText(task->getState());
    setWindowTitle(task->getName());
    progressBar->setMaximum(task->getTotalSteps());
    connect(task, &GKTask::taskCanceled, this, &GProgressDialog::closeDialog);
    connect(task, &GKTask::taskEnded, this, &GProgressDialog::closeDialog);
    connect(task, &GKTask::stepDone, this, &GProgressDialog::stepDone);
    connect(task, &GKTask::stateChanged, this, &GProgressDialog::setState);
}

GProgressDialog::~GProgressDialog() = default;

void GProgressDialog::setShowDelay(int milliseconds)
{
    showDelay = milliseconds;
}

void GProgressDialog::setExtension(GProgressDialogExtension* value)
{
    if (extension == value)
        return;
    delete extension;
    extension = value;
    if (!extension)
        return;
    moreButton->show();
    extension->setParent(this);
    extension->ensureMinimumHeight();
    extensionShown = true;
    toggleExtension();
}

void GProgressDialog::showNow()
{
    setFixedHeight(sizeHint().height());
    show();
}

void GProgressDialog::cancel()
{
    if (task)
        task->cancel();
}

void GProgressDialog::toggleExtension()
{
    if (!extension)
        return;
    extensionShown = !extensionShown;
    if (extensionShown) {
        vboxLayout->addWidget(extension);
        moreButton->setText(tr("Less"));
        extension->updateContents();
    } else {
        vboxLayout->removeWidget(extension);
        moreButton->setText(tr("More"));
    }
    extension->setVisible(extensionShown);
    vboxLayout->activate();
    setFixedHeight(minimumSizeHint().height());
}

void GProgressDialog::stepDone(bool advanced)
{
    if (!task)
        return;
    if (advanced) {
        progressBar->setValue(task->getStepsDone());
        if (extension && extension->isVisible())
            extension->updateContents();
        setState();
    }
    if (showDelay != -1 && !isVisible() && task->taskTime() * 1000.0 > showDelay) {
        showDelay = -1;
        showNow();
    }
}

void GProgressDialog::setState()
{
    if (!task)
        return;
    if (progressBar->maximum() != task->getTotalSteps())
        progressBar->setMaximum(task->getTotalSteps());
    if (windowTitle() != task->getName())
        setWindowTitle(task->getName());
    const int remaining = task->secondToFinish();
    if (remaining < 0)
        taskLabel->setText(task->getState());
    else
        taskLabel->setText(tr("%1 (Remaining time %2)").arg(task->getState(), GKTimeDuration().addSecs(remaining).toString(false)));
}

void GProgressDialog::closeDialog()
{
    // Deferred: the signal may come from a click on one of the dialog's own buttons.
    hide();
    deleteLater();
}

void GProgressDialog::closeEvent(QCloseEvent* event)
{
    if (cancelButton->isVisibleTo(this)) {
        if (task)
            task->cancel();
        event->accept();
    } else {
        event->ignore();
    }
}
