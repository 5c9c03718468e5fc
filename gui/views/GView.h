#pragma once
// Base of the OpenGL views (2D and 3D): knows the main window, the model and the tool bar, passes
// its mouse, wheel and key events to the tool bar, opens the context menu of the selected object
// under a right click, takes dropped files and objects, and keeps the per-view state both kinds of
// view share (time context, view mode, mark mode, filter, floating text, recording, wheel motion,
// general translation).

#include "gui/vrxgui_export.h"
#include "kernel/core/GKContext.h"
#include "kernel/geometry/GKBBox.h"
#include "kernel/geometry/GKPoint.h"

#include <QGLWidget>
#include <QString>
#include <QTimer>
#include <QVector>

class GDrawerHit;
class GGui;
class GKGeoModel;
class GKGeoObject;
class GKLayer;
class GKModel;
class GKProblemNet;
class GKTask;
class GKType;
class GKViewMode;
class GToolBar;
class QDomNode;
class QImage;
class QPixmap;

class VRXGUI_EXPORT GView : public QGLWidget
{
    Q_OBJECT
public:
    /// What a pick may return.
    enum GKHitModifier { eAnyObject = 0, eSelectedObjects = 1, eUnselectedObjects = 2 };
    /// Where the floating text stands relative to its point; the derived views interpret it.
    enum GKFloatingStringRelativePos {
        eFloatingAbove = 0,
        eFloatingBelow = 1,
        eFloatingLeft = 2,
        eFloatingRight = 3
    };

    /// Whether the views draw the product logo; read from the model preferences.
    static bool showVemoraLogo;

    explicit GView(QWidget* parent = nullptr);
    GView(const QGLFormat& format, QWidget* parent, const QGLWidget* shared = nullptr,
        Qt::WindowFlags flags = Qt::WindowFlags());
    ~GView() override;

    virtual QString getClassName() const;
    /// The view's settings as XML text; null in the base.
    virtual QString store();
    virtual void restore(QDomNode& node);
    /// Asks for a redraw; the base only stops the wheel timer when it is in use.
    virtual void invalidate();
    virtual void showProgressOnNextDraw();
    virtual void selectAll();
    virtual void inverseSelection();
    /// Binds the view to the main window, its model and the tool bar, and finds the mark mode.
    virtual void setGui(GGui* gui, GKModel* model, GToolBar* toolBar);
    virtual void objectRemoved(GKLayer* layer, GKGeoObject* object);
    virtual void allObjectsRemoved(GKModel* model, GKType* type, bool subTypes);
    virtual void panToObject(const GKGeoObject* object);
    virtual void setFloatingString(
        const QString& text, const GKPoint& point, GKFloatingStringRelativePos position);
    /// The widget that shows the view; null in the base.
    virtual QWidget* getWidget();
    virtual void setTimeContext(const GKContext& context);
    virtual void setMode(GKViewMode* mode);
    virtual void setFilter(GKProblemNet* filter);
    /// The hit under the widget point, owned by the caller; null in the base.
    virtual GDrawerHit* findClicked(const QPointF& point, GKHitModifier modifier);
    /// Every hit under the point, owned by the caller; none in the base.
    virtual QVector<GDrawerHit*> multiFindClicked(const QPointF& point, GKHitModifier modifier);
    /// The first hit under the point whose object is of the type or a sub-type; owned by the caller.
    virtual GDrawerHit* findClickedByType(const QPointF& point, GKType* type, GKHitModifier modifier);
    virtual void preferencesChanged();
    virtual void cut();
    virtual void copy();
    virtual void paste();
    virtual void clear();
    virtual void addCurrentFrameToVideo(unsigned char* buffer, int width, int height);
    /// The world point shown at a widget point.
    virtual GKPoint screen2World(const QPointF& point) = 0;
    virtual bool saveSnapshot(QPixmap& pixmap, GKBBox area, bool withLogo);
    virtual bool saveSnapshot(
        const QString& file, const char* format, GKBBox area, int width, int height, bool withLogo);
    /// Moves the general translation to the centre of the layers when that lies more than
    /// 1,000,000 units away, while the origin check is armed.
    virtual void worldResized();

    GKGeoModel* getGeoModel() const;
    GGui* getGui() const { return gui; }
    GKModel* getModel() const { return model; }
    GToolBar* getToolBar() const { return toolBar; }
    GKViewMode* getMode() const { return mode; }
    GKViewMode* getMarkMode() const { return markMode; }
    GKProblemNet* getFilter() const { return filter; }
    GKContext& getTimeContext() { return timeContext; }
    /// Seconds from 1970-01-01 00:00:00 local time to the time context's now.
    int getNowInSecsFrom1970() const { return nowInSecsFrom1970; }
    const GKPoint& getGeneralTranslation() const { return generalTranslation; }
    void setUseTimerInWheelEvent(bool value) { useTimerInWheelEvent = value; }
    void setInMotion(bool value) { inMotion = value; }
    bool isInMotion() const { return inMotion; }
    bool isZoom() const { return wheelZoom; }
    /// True while a wheel gesture goes on: the view may draw a cheap picture.
    bool isMotion() const { return wheelZoom && interacting; }
    void setRecording(bool value);
    bool isRecording() const { return recording; }
    bool isShowingClock() const { return showClock; }
    /// While recording the frame size cannot change.
    void setRecordingFixedSize(bool fixed);
    void restoreNotFixedSize();

    /// A model closes; nothing to do in the base.
    static void modelClosed(GKModel* model);

signals:
    void timeContextChanged(GView* view, GKContext context);
    void frameDrawn(GView* view);
    void visibleAreaChanged(GView* view);

public slots:
    void wheelMotionTimeout();

protected:
    /// Tells the status bar the view's size after a resize, when this is the active view.
    void showSizeMessage();
    /// Mesa's software GLX draws the first frame after its window was created or resized into
    /// buffers of the old size, so that frame never reaches the screen whole: a cleared, swapped
    /// frame of the current size goes first. Called at the start of a frame, the context current.
    void primeFrameBuffers();
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    /// Frame intake of the video recorder; nothing in the base.
    void addCurrentFrameToVideoInternal(QImage& frame, unsigned char* buffer, int width, int height);
    /// The product logo the derived views draw, loaded by the first view of the process.
    static const QImage& getLogoImage();
    /// Lets worldResized move the general translation (the 3D view arms it when objects come in).
    void setOriginCheck(bool armed) { originCheck = armed; }
    void setGeneralTranslation(const GKPoint& value) { generalTranslation = value; }

    // Drawing progress, kept here for the derived views.
    bool showProgressOnNextDrawFlag;
    GKTask* progressTask;
    int progressCount;

    // The floating text.
    GKPoint floatingPoint;
    QString floatingString;
    GKFloatingStringRelativePos floatingPosition;

private:
    void initialise();

    GGui* gui;
    GKModel* model;
    GToolBar* toolBar;
    GKViewMode* mode;
    GKViewMode* markMode;
    GKProblemNet* filter;
    bool recording;
    bool showClock;
    bool originCheck;
    GKPoint generalTranslation;
    bool wheelZoom;
    bool interacting;
    bool inMotion;
    bool useTimerInWheelEvent;
    QTimer wheelTimer;
    GKContext timeContext;
    int nowInSecsFrom1970;
    // The native window and size whose first frame was already spent.
    WId primedWindow = 0;
    QSize primedSize;
};
