#pragma once
// The tool window that paces an animated microscopic run: clock read-out, begin, run, step, fast
// forward and pause, speed and smoothness, and a stop-at time. All stepping happens in its timer
// slot on the GUI thread, through the animator.

#include "gui/editors/GEditor.h"
#include "plugins/micro/dialog/GTulvexSimAnimator.h"
#include "plugins/micro/vemoramicro_export.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QRect>

#include <memory>

class GGui;
class GKSimVehicle;
class GTulvexModule;
class GView;
class GViewWindow;
class GVemoraRunVehicles;
class QTimer;

namespace Ui {
class GQTTulvexSimControlDialog;
}

class VEMORAMICRO_EXPORT GTulvexSimControlDialog : public GEditor
{
    Q_OBJECT
public:
    /// 0 attached and no tick done yet, 1 the run advanced, 2 the run has finished.
    enum GTulvexSimControlDialogStatus { eReady = 0, eRunning = 1, eFinished = 2 };

    GTulvexSimControlDialog(GGui* parent, Qt::WindowFlags flags = Qt::Tool);
    ~GTulvexSimControlDialog() override;

    void setSimulator(GVemoraRunVehicles* value);
    /// The run is gone: the controls do nothing from now on.
    void simulatorDeleted();
    int getStatus() const;
    bool isPaused() const;
    void vehicleDeleted(GKSimVehicle* vehicle);

    /// Kernel steps per drawn frame and sub-steps per kernel step of a smoothness level for a step
    /// of s seconds; false for an unknown level.
    static bool smoothnessSteps(int level, double step, unsigned int* stepsPerFrame, int* subSteps);
    /// Wall-clock milliseconds per simulated second of a speed level; 0 for no waiting.
    static double speedFactor(int level);

    unsigned int getStepsPerFrame() const { return stepsPerFrame; }
    bool isCloseRequested() const { return closeRequested; }

    static bool enableStopAt;
    static QDateTime stopAt;
    static bool showMore;
    static int simulationSpeed;
    static QRect lastGeoSetting;
    static GTulvexModule* module;

public slots:
    void begin();
    void fastForward();
    void record();
    void pause();
    void run();
    void step();
    void reject() override;
    void simLoop();
    void activeStopAt();
    void changeSimulationSpeed();
    void smoothnessChanged(int index);
    void show();
    void recordFrame(GView* view);
    void viewOpened(GViewWindow* window);
    void viewClosed(GViewWindow* window);
    void moreDetail();
    void playFromAccel();

private:
    enum ButtonState { ePaused, eRunningState, eFastForwardState, eEndState };

    void realReject();
    void deactiveStopAt();
    void setDateTime(const QDateTime& time);
    void stopViewTimer();
    bool startVideoRecording() { return false; }
    void stopVideoRecording() { }
    void setButtons(ButtonState state);
    void storeSettings() const;
    void processEvents();

    std::unique_ptr<Ui::GQTTulvexSimControlDialog> ui;
    GVemoraRunVehicles* simulator = nullptr;
    GTulvexSimAnimator animator;
    unsigned int stepsPerFrame = 1;
    unsigned int frameStepCount = 0;
    QElapsedTimer pacer;
    QDateTime lastRedraw;
    bool busy = false;
    bool closeRequested = false;
    GTulvexSimControlDialogStatus status = eReady;
    int afterFastForward = 0;
    int running = 0;
    std::unique_ptr<QTimer> timer;
};
