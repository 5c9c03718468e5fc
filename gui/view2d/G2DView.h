#pragma once
// The 2D network view: shows one model's layers through OpenGL or through a painter on an
// off-screen pixmap, maps between world metres and pixels, and runs the drawing pass.

#include "gui/view2d/G2DViewTransform.h"
#include "gui/views/GView.h"
#include "gui/vrxgui_export.h"
#include "kernel/geometry/GKSizeUnits.h"

#include <QBrush>
#include <QHash>
#include <QLinkedList>
#include <QMap>
#include <QMutex>
#include <QPen>
#include <QPointF>
#include <QThread>
#include <QTimer>
#include <QVector>

class G2DDrawer;
class G2DUpdateGeometryContext;
class G2DView;
class G2DViewLayer;
class G2DViewWindow;
class GKPoints;
class GKViewMode;
class QPainter;
class QPixmap;
class QPrinter;

/// Prepares every count-th drawer of a model for a view, starting at its index.
class VRXGUI_EXPORT G2DViewThread : public QThread
{
public:
    explicit G2DViewThread(G2DView* view);
    void setWork(const QMap<GKGeoObject*, G2DDrawer*>* drawers, const G2DUpdateGeometryContext* context,
        unsigned int index, unsigned int count);

protected:
    void run() override;

private:
    G2DView* view;
    const QMap<GKGeoObject*, G2DDrawer*>* drawers;
    const G2DUpdateGeometryContext* context;
    unsigned int index;
    unsigned int count;
};

class VRXGUI_EXPORT G2DView : public GView
{
    Q_OBJECT
public:
    typedef G2DViewTransform::eDPIToUse eDPIToUse;
    /// 0 draws for the screen and snapshots; 1 for printing (nothing culled, no logo).
    enum G2DViewDrawMode { eScreenDraw = 0, ePrintDraw = 1 };
    typedef QMap<unsigned int, QVector<G2DViewLayer*>> LayerMap;

    static const unsigned int gcMinZoomLevel;
    static const unsigned int gcMaxZoomLevel;
    static unsigned int gcSimpleDrawZoomFactor;
    static unsigned int qualitySetting;
    static unsigned int nbthreadsGUI;
    static bool showToolTip;

    G2DView(QWidget* parent = nullptr, const QString& caption = QString(), QGLWidget* shared = nullptr);
    ~G2DView() override;

    // GView
    QString getClassName() const override;
    QString store() override;
    void restore(QDomNode& node) override;
    void invalidate() override;
    void showProgressOnNextDraw() override;
    void selectAll() override;
    void inverseSelection() override;
    void setGui(GGui* gui, GKModel* model, GToolBar* toolBar) override;
    void objectRemoved(GKLayer* layer, GKGeoObject* object) override;
    void allObjectsRemoved(GKModel* model, GKType* type, bool subTypes) override;
    void panToObject(const GKGeoObject* object) override;
    QWidget* getWidget() override;
    void setTimeContext(const GKContext& context) override;
    void setMode(GKViewMode* mode) override;
    void setFilter(GKProblemNet* filter) override;
    GDrawerHit* findClicked(const QPointF& point, GKHitModifier modifier) override;
    QVector<GDrawerHit*> multiFindClicked(const QPointF& point, GKHitModifier modifier) override;
    void preferencesChanged() override;
    GKPoint screen2World(const QPointF& point) override;
    /// Removes the selected objects, unless an editor is in use or an object is locked (a message then).
    void clear() override;
    bool saveSnapshot(QPixmap& pixmap, GKBBox area, bool withLogo) override;
    /// The stored "view" element of a view centred on the point at the zoom and time.
    static QString storeText(const GKPoint& centre, double zoom, const GKContext& time);

    // ---- coordinates and zoom ----
    double unit2Pixel(double value, eDPIToUse which, bool round) const;
    double pixel2Unit(double pixels, eDPIToUse which) const;
    QPointF world2Screen(const GKPoint& point) const;
    GKPoint screenOrthoProjection(const QPointF& point) const;
    void zoom(double z, const GKPoint& fixed, bool invalidate);
    void zoom(double z, bool invalidate);
    void zoom(const GKBBox& box);
    void pan(const GKPoint& centre, bool invalidate);
    void wholeArea(const GKBBox& box);
    void wholeWorld();
    void centerWorld();
    GKBBox minBBox() const;
    void centerLayer(GKLayer* layer);
    void setWorld(const GKBBox& box) { world = box; }
    const GKBBox& getWorld() const { return world; }
    const GKBBox& getViewArea() const { return transform.getViewArea(); }
    GKBBox getClippingViewArea() const { return clippingViewArea; }
    double getZoom() const { return transform.getZoom(); }
    double getRotationAngle() const { return transform.getRotationAngle(); }
    int getScreenWidth() const { return transform.getScreenWidth(); }
    int getScreenHeight() const { return transform.getScreenHeight(); }
    const G2DViewTransform& getTransform() const { return transform; }
    void setMasterView(bool value);
    bool isMasterView() const { return masterView; }
    bool usingOpenGL() const { return openGL; }
    void setUseOpenGL(bool value);
    const QString& getOriginalCaption() const { return caption; }
    bool inPreview() const { return preview; }
    void updateWindow() { }

    /// Shows the box as the rubber band of an area selection or zoom, and redraws.
    void setSelectionArea(const GKBBox& box);
    /// Hides the rubber band and redraws.
    void resetSelectionArea();
    /// The rubber band shown, or an undefined box.
    const GKBBox& getSelectionArea() const { return selectionArea; }

    // ---- layers ----
    const LayerMap& getLayers() const { return layers; }
    G2DViewLayer* findLayer(GKLayer* layer, bool recursive);
    /// Creates the drawer of a layer under the parent drawer (top level without one) and fills it.
    void setModel(GKLayer* layer, G2DViewLayer* parent);
    /// Finds or creates the object's drawer and files it by its role under the layer drawer.
    void objectInserted(GKLayer* layer, GKGeoObject* object, GKGeoObject* before, G2DViewLayer* layerDrawer);

    // ---- drawing pass ----
    void refresh();
    void invalidateAllGeometry();
    G2DUpdateGeometryContext getUpdateContext(G2DViewDrawMode mode) const;
    void prepareDraw(const G2DUpdateGeometryContext& context);
    /// Whether a style of the mode reads a column computed by a Python function.
    static bool readsPythonValues(const GKViewMode& mode);
    void prepareDrawDrawer(const G2DUpdateGeometryContext& context, GKGeoObject* object, G2DDrawer* drawer);
    /// Whether objects of the type are shown, asked of the main window once per type and pass.
    bool willBeVisible(GKType* type);
    /// Runs one drawing pass into the current painter or OpenGL context (benchmarks and snapshots).
    void drawFrame(G2DViewDrawMode mode) { drawIt(mode); }
    /// Painter-mode frame of the whole view area into an image (what the screen would show).
    QImage renderImage();

    // ---- pens, brushes and primitives ----
    QPainter* getPainter() const { return painter; }
    void setPen(Qt::PenStyle style);
    void setPen(const QColor& color);
    void setPen(const QPen& pen);
    void setBrush(Qt::BrushStyle style);
    void setBrush(const QColor& color);
    void setBrush(const QBrush& brush);
    QPen getPen() const;
    QBrush getBrush() const;
    void setAntialiasing(bool on);
    double calculatePenSizeFromPixels(double pixels) const;
    double calculatePenSizeFromMeters(double metres) const;
    void drawLine(double x1, double y1, double x2, double y2);
    void drawLine(const GKPoint& a, const GKPoint& b);
    void drawPolyline(const GKPoints& points, int start, int count, bool translate);
    void drawPolygon(const GKPoints& points, int count, bool translate);
    void drawBBox(const GKBBox& box, bool translate);
    void drawPoint(const GKPoint& point);
    void drawSelPoint(const GKPoint& point, double size);
    void drawCircle(const GKPoint& centre, double radius, bool translate);
    /// Text at a world point; a size of 0 or less draws 14 pixels high.
    void drawText(const GKPoint& point, const QString& text, double size);
    /// Text from a world point, turned by the angle (radians); a positive size is in model units, text of
    /// 4 pixels or less is skipped; the box, when given, receives the text's outline.
    void drawText(const GKPoint& point, const QString& text, bool turnsWithMap, double size, double unused,
        double angle, GKPoints* box);
    /// Text centred on a world point; a size of 0 or less keeps the font's own size.
    void drawTextCentered(const GKPoint& point, const QString& text, bool turnsWithMap, double size,
        double angle, GKPoints* box);
    /// A disc whose radius is in model units for metres and in pixels otherwise.
    void drawCircle(const GKPoint& centre, double radius, GKSizeUnits units, bool translate);
    void drawStar(const GKPoint& centre, double size, GKSizeUnits units);
    /// A filled arrow head at the tip pointing away from the other point; out receives its 3 points.
    void drawArrow(const GKPoint& tip, const GKPoint& toward, double length, GKPoints* out);
    /// A filled strip across an outline given as one side forward and the other backward.
    void drawPolygonStrip(const GKPoints& points, int count);
    /// Calls a display list filled, then outlines it or the points (OpenGL mode only).
    void drawDisplayList(unsigned int list, const GKPoints* points, int count, bool centred);
    /// An overlay image in widget pixels (OpenGL mode).
    void drawGLImage(const QImage* image, int x, int y);
    /// OpenGL state of a pen and a brush; false for no pen and no brush.
    bool setGLPen(const QPen& pen);
    bool setGLBrush(const QBrush& brush);

signals:
    void mouseClickOnView(GView* view, QMouseEvent* event);
    void updateScrollers();
    void zoomChanged(G2DView* view, double zoom);
    void modeChanged(GView* view);

public slots:
    void objectInserted(GKLayer* layer, GKGeoObject* object, GKGeoObject* before);
    void objectMovedToNewLayer(GKLayer* from, GKLayer* to, GKGeoObject* object);
    void objectLevelChanged(GKLayer* layer, uint oldLevel, uint newLevel);
    void layerInserted(GKLayer* layer);
    void layerRemoved(GKLayer* layer);
    void worldResized() override;
    void valueChangedHBar(int value);
    void valueChangedVBar(int value);

protected:
    void moveViewArea(double x, double y, bool invalidate);
    void drawIt(G2DViewDrawMode mode);
    void resetVisibilityByType();
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;
    void wheelEvent(QWheelEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void myPaintGL();

private:
    void setupDevice(const QPaintDevice* device);
    void resizePixmap(int width, int height);
    void applyPreferences();
    void afterZoom();
    /// The vertex path of the OpenGL primitives over n scratch points.
    void drawScratch(unsigned int primitive, int n, bool fill);
    /// Forgets the cached lookups of the drawer and every layer drawer beneath it.
    void forgetLayerLookups(G2DViewLayer* drawer);
    void setPainterMatrix(QPainter& target, bool replace);
    /// Radius or size in model units.
    double toWorldSize(double size, GKSizeUnits units) const;
    void drawTextAt(const GKPoint& point, const QString& text, bool turnsWithMap, double size, double angle,
        GKPoints* box, bool centred);

    G2DViewWindow* window;
    LayerMap layers;
    bool masterView;
    bool openGL;
    QPainter* painter;
    // The current pen and brush: in painter mode they are also the painter's.
    QPen currentPen;
    QBrush currentBrush;
    QLinkedList<G2DDrawer*> backgroundDrawers;
    QLinkedList<G2DDrawer*> foregroundDrawers;
    QHash<GKLayer*, G2DViewLayer*> layerLookup;
    GKLayer* lastLayer;
    G2DViewLayer* lastLayerDrawer;
    GKBBox world;
    G2DViewTransform transform;
    GKBBox clippingViewArea;
    GKBBox selectionArea;
    int deviceHeight;
    G2DViewDrawMode drawMode;
    bool settingUp;
    QVector<QPointF> scratchPoints;
    bool frameValid;
    QPixmap* pixmap;
    QVector<int> visibilityByType;
    QString caption;
    bool drawing;
    bool preview;
    QVector<G2DViewThread*> threads;
    QMutex workerLock;
    QTimer resizeTimer;
};
