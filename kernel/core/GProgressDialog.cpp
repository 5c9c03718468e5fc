#include "kernel/core/GProgressDialog.h"

#include "kernel/core/GKTask.h"
#include "kernel/core/GProgressDialogExtension.h"

#include <QCloseEvent>

GProgressDialog::GProgressDialog(QWidget* parent, GKTask* task)
    : QDialog(parent)
    , task(task)
{
    setupUi(this);
}

GProgressDialog::~GProgressDialog() = default;

void GProgressDialog::setShowDelay(int milliseconds)
{
    showDelay = milliseconds;
}

void GProgressDialog::setExtension(GProgressDialogExtension* value)
{
    delete extension;
    extension = value;
}

void GProgressDialog::showNow()
{
    show();
}

void GProgressDialog::cancel()
{
    if (task)
        task->cancel();
}

void GProgressDialog::toggleExtension()
{
}

void GProgressDialog::stepDone(bool advanced)
{
}

void GProgressDialog::setState()
{
}

void GProgressDialog::closeDialog()
{
    hide();
    deleteLater();
}

void GProgressDialog::closeEvent(QCloseEvent* event)
{
    event->ignore();
}
