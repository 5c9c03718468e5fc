#pragma once
// The frame around one 2D view in the main window: a time tool that steps and plays the view's time,
// a mode chooser, the stored window state, and the master view whose pans the other views repeat.

#include "gui/views/GViewWindow.h"
#include "gui/vrxgui_export.h"
#include "kernel/core/GKContext.h"
#include "kernel/geometry/GKPoint.h"
#include "kernel/scenario/GKTimeDuration.h"

#include <QMap>
#include <QRect>

class G2DView;
class GKObject;
class QComboBox;
class QDateTimeEdit;
class QPushButton;
class QTimer;

class VRXGUI_EXPORT G2DViewWindow : public GViewWindow
{
    Q_OBJECT
public:
    /// 0 time tool enabled; 1 disabled; 2 disabled and the edit no longer follows the view's time.
    enum G2DViewTimeWidgetMode { eTimeEnabled = 0, eTimeDisabled = 1, eTimeFrozen = 2 };

    /// What a stored "window" element holds besides the view.
    struct StoredState
    {
        bool maximized = false;
        bool minimized = false;
        QRect place;
        GKViewMode* mode = nullptr;
        bool timeTools = false;
        bool modeTools = true;
    };

    G2DViewWindow(QWidget* parent = nullptr, const QString& name = QString(),
        Qt::WindowFlags flags = Qt::WindowFlags(), QGLWidget* shared = nullptr);
    ~G2DViewWindow() override;

    QString store() override;
    /// The stored "window" element of a window in that state around the view's own element.
    static QString storeText(const StoredState& state, const QString& viewText);
    void restore(QDomNode& node) override;
    void setGui(GGui* gui, GKModel* model) override;
    void setMode(GKViewMode* mode) override;
    void print(QPrinter* printer) override;
    void cut() override;
    void copy() override;
    void paste() override;
    void clear() override;

    G2DView* get2DView() const;
    GKViewMode* getMode() const;
    void setTimer(const GKTimeDuration& interval, unsigned int speed);
    const GKTimeDuration& getRefreshInterval() const { return refreshInterval; }
    unsigned int getRefreshSpeed() const { return refreshSpeed; }
    void setTimeWidgetMode(G2DViewTimeWidgetMode mode);
    void showTimeTool(bool show);
    void showModeTool(bool show);
    bool isVisibleTimeTool() const;
    bool isVisibleModeTool() const;
    bool isMasterView() const;
    void toggleMasterView();
    /// Centres the views of the other 2D view windows on the point.
    void panTheRest(const GKPoint& point);
    void invalidate();
    /// Fills the mode chooser with the model's visible modes, leaving out the excluded one.
    void readModes(GKViewMode* excluded);

signals:
    void playPressed();
    void stopPressed();
    void stepPressed();
    void stepBackPressed();

public slots:
    void setNowTime(const QDateTime& time, unsigned int flag = 0) override;
    void startTimer();
    void stopTimer();
    void stepBackTimer();
    void stepForwardTimer();
    void modeChanged(int index);
    void timeout();
    void contextChanged(GView* view, const GKContext& context);
    void objectAdded(GKObject* folder, GKObject* object);
    void objectRemoved(GKObject* folder, GKObject* object);
    void objectModified(GKObject* object);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void setMasterView(bool value);
    void modeChanged(GKViewMode* mode);
    void showTimeToolIfNeeded(GKViewMode* mode);
    void setTime(const QDateTime& time);
    void adjustStretches(bool showingModeTool, bool timeToolVisible);

private:
    /// The step in whole seconds (milliseconds dropped).
    qint64 stepSeconds() const;
    void updateEditors();

    QPushButton* playButton;
    QPushButton* stopButton;
    QPushButton* stepBackButton;
    QPushButton* stepForwardButton;
    QWidget* timeTool;
    QWidget* modeTool;
    QDateTimeEdit* timeEdit;
    QComboBox* modeCombo;
    QMap<int, GKViewMode*> modes;
    GKTimeDuration refreshInterval;
    unsigned int refreshSpeed;
    QTimer* timer;
    G2DViewTimeWidgetMode timeWidgetMode;
};
