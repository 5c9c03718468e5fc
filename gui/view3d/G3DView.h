#pragma once
// The OpenGL 3D view: one model seen through one of its cameras, with lighting and fog from the model's 3D
// preferences, one drawer per shown object, picking by OpenGL selection, view-volume culling, snapshots,
// and the camera's navigation as undoable moves kept inside the world.

#include "gui/views/GView.h"
#include "gui/vrxgui_export.h"
#include "kernel/geometry/GKLayer.h"
#include "kernel/geometry/GKVector.h"

#include <QElapsedTimer>
#include <QMap>
#include <QPoint>

class G3DDrawer;
class G3DViewWindow;
class GEditor;
class GKCamera;
class GKSegment;

class VRXGUI_EXPORT G3DView : public GView
{
    Q_OBJECT
public:
    enum G3DRenderMode { eWireframe = 0, eSolidLowLOD = 1, eSolid = 2 };
    /// Only whether it is 0 matters to the view: nothing sets that mode.
    enum G3DMouseMode { eSelectionMouseMode = 0, eNavigationMouseMode = 1, eDefaultMouseMode = 2 };
    enum G3DViewMovementType {
        eLeft = 0,
        eRight = 1,
        eForward = 2,
        eBackwards = 3,
        eUp = 4,
        eDown = 5,
        eTurnLeft = 6,
        eTurnRight = 7,
        eTurnUp = 8,
        eTurnDown = 9
    };

    G3DView(QWidget* parent, const QGLWidget* shared);
    ~G3DView() override;

    QString getClassName() const override;
    /// `<view camera="id" />`; the id is 0 while no camera is set.
    QString store() override;
    void restore(QDomNode& node) override;
    void invalidate() override;
    void showProgressOnNextDraw() override;
    void selectAll() override;
    void inverseSelection() override;
    void panToObject(const GKGeoObject* object) override;
    void clear() override;
    void copy() override;
    void cut() override;
    void paste() override;
    void setGui(GGui* gui, GKModel* model, GToolBar* toolBar) override;
    void objectRemoved(GKLayer* layer, GKGeoObject* object) override;
    void allObjectsRemoved(GKModel* model, GKType* type, bool subTypes) override;
    GDrawerHit* findClicked(const QPointF& point, GKHitModifier modifier) override;
    void preferencesChanged() override;
    void addCurrentFrameToVideo(unsigned char* buffer, int width, int height) override;
    GKPoint screen2World(const QPointF& point) override;
    bool saveSnapshot(QPixmap& pixmap, GKBBox area, bool withLogo) override;
    bool saveSnapshot(
        const QString& file, const char* format, GKBBox area, int width, int height, bool withLogo) override;
    QWidget* getWidget() override;

    GKCamera* getCamera() const { return camera; }
    void setCamera(GKCamera* value);
    G3DRenderMode getRenderMode() const { return renderMode; }
    /// Stores the mode only; the caller repaints.
    void setRenderMode(G3DRenderMode value) { renderMode = value; }
    G3DMouseMode getMouseMode() const { return mouseMode; }
    void setMouseMode(G3DMouseMode value) { mouseMode = value; }
    bool areDrawingToPixmap() const { return drawingToPixmap; }
    /// Whether any part of the box, in the view's translated frame, may lie in the view volume.
    bool insideFrustum(const GKBBox& box) const;
    const GKVector& getFrustumVector(unsigned int index) const;
    /// The draw mode the layer ends with once its parents are taken into account; 0 hides it.
    GKLayer::GKLayerDrawMode getLayerMostRestrictiveDrawModeInUpperTree(GKLayer* layer) const;
    /// Gives the model a floor in its own locked "Network Decoration" layer.
    void addFloorToModel();
    void copySnapshot();
    /// Picks under the widget point: name receives the nearest hit's name and ray the line of sight under
    /// the cursor (both untouched when nothing is hit). Returns the point plus the translation.
    GKPoint screen2World(const QPointF& point, int* name, GKSegment& ray);
    /// The drawers this view draws, by object id.
    const QMap<unsigned int, G3DDrawer*>& getDrawers() const { return drawers; }

    // Navigation: every move is an undoable camera movement, refused when the eye would leave the world.
    bool moveOrTurnCamera(G3DViewMovementType movement);
    bool futureCamPosInsideWorld(const GKPoint& eye) const;
    void movement(QMouseEvent* event);
    void rotation(QMouseEvent* event);
    void movementOrRotation(QMouseEvent* event);
    void moveCamForwardOrBackwards(int delta);
    void updateFromPosAng(const GKVector& change, bool forward);
    /// A smaller field of view for a drag upwards, a larger one otherwise; not undoable.
    void zoom(int x, int y);
    void resetCamera();
    void setCameraParallelToFloor();
    void setCameraPerpendicularToFloor();
    void selection(int x, int y);
    void selectionDrag(int x, int y);
    /// The current camera's kind; 0 without a camera.
    int currentCamType() const;
    /// Where the last press or drag step left the mouse, in widget pixels.
    QPoint lastMousePosition() const { return QPoint(lastMouseX, lastMouseY); }

public slots:
    void objectInserted(GKLayer* layer, GKGeoObject* object, GKGeoObject* before);
    void layerInserted(GKLayer* layer);
    void editorOpened(GEditor* editor);
    void editorClosed(GEditor* editor);
    void cameraPosChanged(GKCamera* moved);

protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void drawIt();
    /// The perspective and look-at of the current camera, or the fixed default without one.
    void applyProjection(int width, int height);
    /// The perspective and look-at alone, onto the current projection matrix.
    void applyCamera(int width, int height);
    void applyLightsAndFog(bool mayDisableFog);
    void recoverReshape();
    void updateFrustumPlanes();
    void increaseVehiclesTick();
    void addLayer(GKLayer* layer);
    bool isDrawn(G3DDrawer* drawer, GKType* floorType) const;
    /// The side of a drag step, deciding the drag axis at the first step after a press.
    bool decideHorizontal(int x, int y);
    /// Runs a camera command on the current camera and re-applies the projection.
    void runCameraCommand(class GKCommand* command);
    bool renderOffscreen(int width, int height, QPixmap& out);
    bool isShapeEditor(GEditor* editor) const;

    GKCamera* camera = nullptr;
    G3DViewWindow* window = nullptr;
    QMap<unsigned int, G3DDrawer*> drawers;
    G3DRenderMode renderMode = eSolid;
    G3DMouseMode mouseMode = eDefaultMouseMode;
    int lastMouseX = 0;
    int lastMouseY = 0;
    int dragAxis = 0;
    int openShapeEditors = 0;
    bool drawingToPixmap = false;
    QMap<GKLayer*, GKLayer*> layerParents;
    GKVector frustumVectors[4];
    GKVector frustumPlanes[6];
    double planeOffsets[6] = { 0, 0, 0, 0, 0, 0 };
    bool translationSet = false;
    bool firstDraw = true;
    QElapsedTimer frameClock;
    int framesCounted = 0;
};
