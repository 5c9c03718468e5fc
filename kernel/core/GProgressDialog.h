#pragma once
// Tool window showing a task's state, remaining time, progress bar, Cancel and an optional pane.

#include "kernel/vrxkernel_export.h"
#include "ui_GProgressDialog.h"

#include <QDialog>
#include <QPointer>

class GKTask;
class GProgressDialogExtension;

class VRXKERNEL_EXPORT GProgressDialog : public QDialog, public Ui::GProgressDialog
{
    Q_OBJECT
public:
    GProgressDialog(QWidget* parent, GKTask* task);
    ~GProgressDialog() override;

    /// -1 shows at once; otherwise the dialog appears once the task has run longer.
    void setShowDelay(int milliseconds);
    int getShowDelay() const { return showDelay; }
    /// Deletes the previous pane; the new one starts hidden behind "More".
    void setExtension(GProgressDialogExtension* extension);
    GProgressDialogExtension* getExtension() const { return extension; }
    bool isExtensionShown() const { return extensionShown; }

    /// Fixes the height to the size hint and shows the dialog.
    void showNow();

public slots:
    void cancel();
    void toggleExtension();
    void stepDone(bool advanced);
    void setState();
    void closeDialog();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QPointer<GKTask> task;
    int showDelay = -1;
    GProgressDialogExtension* extension = nullptr;
    bool extensionShown = false;
};
