#pragma once
// A long operation run in the GUI thread: counts steps, estimates the time left, can be cancelled.

#include "kernel/vrxkernel_export.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTime>
#include <QWidget>

class GKModel;
class GProgressDialogExtension;

class VRXKERNEL_EXPORT GKTask : public QObject
{
    Q_OBJECT
public:
    enum Status { eNotStarted = 0, eRunning = 1, eEnded = 2, eCancelled = 3 };
    /// Argument of end: eDiscard removes the task from the system and deletes it later.
    enum Storable { eKeep = 0, eDiscard = 1 };

    GKTask(GKModel* model, QWidget* parent);
    /// Warns on the debug channel when end was not called.
    ~GKTask() override;

    GKModel* getModel() const { return model; }

    const QString& getName() const { return name; }
    /// The first name is set silently; a later different one emits stateChanged.
    void setName(const QString& name);
    const QString& getUID() const { return uid; }
    /// The state, or the name while the state is empty.
    const QString& getState() const;
    /// Always emits stateChanged.
    void setState(const QString& state);

    int getTotalSteps() const { return totalSteps; }
    /// The first total is set silently; a later different one emits stateChanged.
    void setTotalSteps(int totalSteps);
    int getStepsDone() const { return stepsDone; }

    bool getCancelable() const { return cancelable; }
    void setCancelable(bool cancelable);
    void setProcessEvents(bool processEvents);
    /// Minimum seconds between updates; not greater than 0 selects the step-driven mode.
    void setTimeUpdate(double seconds);
    /// Minimum steps between updates; 0 updates at each step, -1 one twentieth of the total.
    void setStepsUpdate(int steps);

    Status getStatus() const { return status; }

    /// Opens the progress dialog when a parent window is known; -1 shows it at once.
    void start(GProgressDialogExtension* extension, int showDelayMs);
    /// `stepsDone` is absolute; `stepSeconds` is the last step's time or -1. True when cancelled.
    bool stepTask(int stepsDone, double stepSeconds);
    bool wasCancelled() const { return status == eCancelled; }
    /// Takes a Storable; callers also pass 0.
    void end(int storable);

    /// Seconds the task has run, -1 before start.
    double taskTime() const;
    /// Estimated seconds left, or -1.
    int secondToFinish() const;

public slots:
    void cancel();

signals:
    void taskStarted();
    void taskCanceled();
    void taskEnded();
    void stepDone(bool advanced);
    void stateChanged();

private:
    /// The main window showing the task's model, or null.
    QWidget* modelWindow() const;

    QPointer<QWidget> parentWidget;
    GKModel* model = nullptr;
    QString name;
    QString uid;
    QString state;
    float accumulatedTime = 0.0f;
    QTime startTime;
    QTime endTime;
    int totalSteps = -1;
    int stepsDone = 0;
    QDateTime lastUpdate;
    bool cancelable = true;
    bool processEvents = true;
    double timeUpdate = -1.0;
    int stepsUpdate = -1;
    Status status = eNotStarted;
};
