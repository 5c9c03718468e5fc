#pragma once
// The small frameless window shown while the kernel starts: the logo above a progress bar that
// follows the kernel's start task.

#include "gui/vrxgui_export.h"
#include "ui_GQTSplashWindow.h"

#include <QWidget>

class GKTask;

class VRXGUI_EXPORT GKSplashWindow : public QWidget, public Ui::GQTSplashWindow
{
    Q_OBJECT
public:
    explicit GKSplashWindow(QWidget* parent = nullptr);
    /// The task belongs to the kernel and is not deleted here.
    ~GKSplashWindow() override;

    /// Creates the kernel task whose steps the bar follows.
    GKTask* createStartTask();

public slots:
    void stepDone(bool advanced);

private:
    GKTask* task;
};
