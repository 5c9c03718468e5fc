#pragma once
// Drawer of a road section: caches the road surface outline, the lane borders, the solid-line pieces and
// the handles from the section's curve and lanes, draws them as a centre line or as a road with marks,
// and picks the section, its handles and its solid lines.

#include "gui/drawers2d/G2DGKBezierCurveDrawer.h"
#include "gui/drawers2d/G2DGKPolylineDrawer.h"
#include "gui/vrxgui_export.h"
#include "kernel/geometry/GKBBox.h"
#include "kernel/geometry/GKSizeUnits.h"

#include <QColor>
#include <QHash>
#include <QMap>
#include <QPair>
#include <QVector>

class GKContext;
class GKSection;
class GKTurning;
class GKViewMode;
class GKSectionLaneSolid;
class GKSectionObject;
class GView;

/// A hit on a section, with what an edit of the part hit starts from.
class VRXGUI_EXPORT G2DSectionDrawerHit : public G2DGKPolylineDrawerHit
{
public:
    G2DSectionDrawerHit(G2DDrawer* drawer, const GKPoint& point, int part);

    double previousLaneWidth = 0.0;
    double previousInitialOffset = 0.0;
    double previousFinalOffset = 0.0;
    int hullEdge = -1;
    double previousLineAngle = 0.0;
    GKSectionLaneSolid* solidLine = nullptr;
    /// 1 start handle, 2 end handle, 3 body.
    int solidPart = 0;
    GKPoint solidPressPoint;
    float previousSolidPosition = 0.0f;
    float previousSolidLength = 0.0f;
    int previousSolidLineType = 0;
    /// Section objects that a vertex drag moved along, with their positions before the drag.
    QHash<GKSectionObject*, float> positionsBeforeDrag;
};

class VRXGUI_EXPORT G2DGKSectionDrawer : public G2DGKBezierCurveDrawer
{
public:
    /// Colour by lane and Bezier segment; segment -1 colours the whole lane.
    typedef QMap<QPair<unsigned int, int>, QColor> LaneColors;
    enum LastDrawMode { SimpleDraw = 0, ComplexDraw = 1, ContourDraw = 2 };
    /// The drawn piece of one solid line between lane lane and lane lane + 1.
    struct SolidPiece
    {
        GKSectionLaneSolid* solid;
        int lane;
        GKPoints piece;
    };

    /// One turning's quadrilateral joining this section's bands to its destination's.
    struct TurnBand
    {
        GKPoints quad;
        int mark;
    };
    /// The view-mode bands of one view.
    struct ContourCache
    {
        /// Band width in model units the bands were built for; -1 never built.
        float size = -1.0f;
        double pixelSize = 0.0;
        GKBBox box;
        QVector<GKPoints> bands;
        QMap<GKTurning*, QVector<TurnBand>> turnBands;
        /// The end of the outermost band, where the turnings' quads start.
        GKPoint turnStart;
        GKPoint turnEnd;
        /// The turnings' quads are still to be joined (in the GUI thread).
        bool turnsPending = false;
    };
    struct ContourParams
    {
        unsigned int tick;
        float size;
    };

    static bool ShowMarks;
    static int gcDrawEntranceExitLinePointsZoomFactor;
    static int gcSectionWidthEditingZoomFactor;
    static double lateralSizeFactor;
    static unsigned int minZoomForUpdatePoints;

    G2DGKSectionDrawer();
    ~G2DGKSectionDrawer() override;

    bool isHided(GView* view) const override;
    // Editing with the hit of the press: vertices, lane width, end lines and solid lines are changed live
    // and recorded as one done command at the release.
    void mousePressEvent(GView* view, GDrawerHit* hit, QMouseEvent* event) override;
    void mouseMoveEvent(GView* view, GDrawerHit* hit, QMouseEvent* event) override;
    void mouseReleaseEvent(GView* view, GDrawerHit* hit, QMouseEvent* event) override;
    void draw(G2DDrawContext& context) override;
    void drawTopObjects(G2DDrawContext& context) override;
    void postDraw(G2DDrawContext& context) override;
    void drawBase(G2DDrawContext& context) override;
    /// Draws the spot and labels as the base does and answers true.
    bool drawSpot(G2DDrawContext& context, bool turnsWithMap) override;
    GDrawerHit* hit(G2DDrawContext& context, GKPoint& point) override;
    /// The bands' box while the view shows the section as bands, else the default box.
    GKBBox getBBox(GView* view) const override;
    GDrawerHit* preHit(G2DDrawContext& context, GKPoint& point) override;
    void updateGeometry(const G2DUpdateGeometryContext& context) override;
    void getReferenceShape(QVector<GKPoints>& shapes, GDrawerHit* hit, G2DView* view) const override;
    GKPoint getCenterOfObject(GView* view) const override;
    double getAngleOfObject(GView* view, const GKPoint& point) const override;

    // ---- cached geometry ----
    const GKPoints& getHull() const { return hull; }
    int getLeftHullCount() const { return leftHullCount; }
    GKPoints getLeftHull() const;
    GKPoints getRightHull() const;
    QVector<GKPoints> getLines() const { return laneLines; }
    const QVector<SolidPiece>& getSolidPieces() const { return solidPieces; }
    const GKPoint& getLineHandle(int index) const { return lineHandles[index]; }
    const GKPoints& getLeftExtraArea() const { return leftExtraArea; }
    const GKPoints& getRightExtraArea() const { return rightExtraArea; }
    bool isDrawn() const { return drawn; }
    const QVector<int>& getSegmentStarts() const { return segmentStarts; }
    /// Closed polygon of one lane; without both flags limited to the inner Bezier segments.
    GKPoints getLaneHull(int lane, bool fromStart, bool toEnd) const;
    /// The lane polygon limited to one Bezier segment.
    GKPoints getLaneSegmentHull(int lane, int segment) const;
    double getLaneLength(int lane) const;
    int getLaneForSolid(const GKSectionLaneSolid* solid) const;
    /// Index of a Bezier segment's first point in the hull and the lane lines.
    int getSegmentInitialPosition(const GKSection* section, int segment) const;
    /// Text angle of the section at a point, never upside down.
    double calculateAngle(const GKPoint& point) const;
    void setDrawSegmentNumbers(bool value) { drawSegmentNumbers = value; }
    static double toDegrees(double angle);

    // ---- lane colours (the caller redraws) ----
    const LaneColors& getLaneColors() const { return laneColors; }
    void setLaneColors(const LaneColors& colors) { laneColors = colors; }
    void setLaneColor(unsigned int lane, const QColor& color);
    void setLaneSegmentColor(unsigned int lane, unsigned int segment, const QColor& color);
    void clearLaneColor(unsigned int lane, int segment);
    void clearLaneColors() { laneColors.clear(); }

    // ---- side lanes ----
    /// False when lane 0 and the last lane are both full.
    bool hasLaterals() const;
    /// Whether the outer lane of the side (lane 0 on the left, the last lane of two or more on the right) is
    /// a side lane.
    bool hasLateralAt(bool left) const;
    /// Clamps the side lanes' lengths to what the hull sides allow, truncated to one decimal; raises the
    /// section's tick and answers true when it set an offset.
    bool actLaterals();
    /// Refits the section objects and the solid lines to the lanes after a side-lane length change.
    void adjustSectionObjectsAndSolidLines();
    /// The handles in the middle of the taper edges, one per side that has a side lane.
    QVector<GKPoint> getTaperHandles() const;
    bool isLateralHandleShown(int index) const { return lateralHandleShown[index]; }
    const GKPoint& getLateralHandle(int index) const { return lateralHandles[index]; }
    int getLeftTaperStart() const { return leftTaperStart; }
    int getLeftTaperEnd() const { return leftTaperEnd; }
    int getRightTaperStart() const { return rightTaperStart; }
    int getRightTaperEnd() const { return rightTaperEnd; }

    // ---- view-mode bands ----
    /// Ensures the view's cache holds bands of this size.
    void calculateCountour(
        const GKViewMode& mode, const GKContext& time, G2DView* view, float size, GKSizeUnits units);
    /// Builds band mark of markCount; the last one also marks the turnings' quads for joining.
    void calculateCountour(const GKViewMode& mode, const GKContext& time, G2DView* view, int mark,
        int markCount, float width, int roadSide);
    /// Joins the turnings' quads to the destinations' bands; reads other drawers, so GUI thread only.
    void finishTurnBands(G2DView* view, const GKViewMode& mode, const GKContext& time);
    /// Where this section's bands start, for the upstream section's turning quads.
    QPair<GKPoint, GKPoint> getEntranceCountourPoints(
        G2DView* view, const GKViewMode& mode, const GKContext& time);
    void drawContour(G2DDrawContext& context);
    void drawObjectContour(G2DDrawContext& context, GKGeoObject* object, const GKPoints& polygon,
        unsigned int mark, const QColor& fallback) const;
    /// The view's band cache, or null.
    const ContourCache* getContourCache(GView* view) const;

    /// How the section was last drawn in the view; complex when it never was.
    LastDrawMode getLastDrawMode(GView* view) const;

protected:
    /// Section hits carry what a drag of any part starts from.
    G2DGKPolylineDrawerHit* newHit(const GKPoint& point, int part) override;
    void drawControlPoints(G2DDrawContext& context) override;
    bool drawSegmentedSpot(G2DDrawContext& context, GKViewModeStyleRange* range, GKColumn* column,
        const GKPoint& point, double angle) override;
    void drawSimple(G2DDrawContext& context);
    void drawComplex(G2DDrawContext& context);
    void drawLaneColor(G2DDrawContext& context, int lane, const QColor& color, Qt::BrushStyle style,
        bool fromStart, bool toEnd);
    void drawLaneSegmentColor(
        G2DDrawContext& context, int lane, int segment, const QColor& color, Qt::BrushStyle style);
    void postDrawAsRoad(G2DDrawContext& context);
    void drawParking(G2DDrawContext& context);
    void drawSolidLines(G2DDrawContext& context);
    void drawSegmentNumber(G2DDrawContext& context, double angle);

    void calculateHull(const GKSection& section);
    void calculateLines(const GKSection& section);
    /// The band size the view mode asks for: the range's (size, units) and its width in model units.
    bool bandsFor(G2DDrawContext& context, float& size, GKSizeUnits& units, double& shown) const;
    /// Empties every view's bands and rebuilds them for the views of the update.
    void refreshContours(const G2DUpdateGeometryContext& context, unsigned int tick);
    ContourCache& contourCacheOf(GView* view);
    GDrawerHit* hitContour(G2DDrawContext& context, GKPoint& point);
    void dragVertices(G2DView* view, GDrawerHit* hit, QMouseEvent* event);
    void dragLaneWidth(G2DView* view, G2DSectionDrawerHit& hit, const GKPoint& mouse);
    void turnEndLine(int part, const GKPoint& mouse);
    /// Positions along the section of the hit's last point and of the mouse; false when the drag must stop.
    bool solidPositions(const G2DSectionDrawerHit& hit, const GKPoint& mouse, double& p0, double& p1) const;
    /// The lane of the dragged solid line and both positions, for a drag of one of its ends.
    bool solidEndPositions(
        const G2DSectionDrawerHit& hit, const GKPoint& mouse, int& lane, double& p0, double& p1) const;
    void moveSolidLineFrom(G2DView* view, G2DSectionDrawerHit& hit, const GKPoint& mouse);
    void moveSolidLineLength(G2DView* view, G2DSectionDrawerHit& hit, const GKPoint& mouse);
    void moveSolidLine(G2DView* view, G2DSectionDrawerHit& hit, const GKPoint& mouse);
    /// Rebuilds the hull around the side lanes with a taper at each side lane's open end.
    void recalculateHull();
    /// Places the side-lane open/close handles.
    void calculateLateralOpenClosePoints();
    GKSection* section() const;
    /// The road type's draw code, 0 (as road) without road type.
    int roadDrawCode() const;
    void setLastDrawMode(GView* view, LastDrawMode mode);
    /// The lane polygon over the index window [a, b] of the hull and the lane lines.
    GKPoints laneHullWindow(int lane, int a, int b) const;

    int leftHullCount;
    int leftTaperStart;
    int rightTaperStart;
    int leftTaperEnd;
    int rightTaperEnd;
    QVector<GKPoints> laneLines;
    QVector<SolidPiece> solidPieces;
    GKPoints hull;
    GKPoint lineHandles[4];
    LaneColors laneColors;
    bool lateralHandleShown[4];
    GKPoint lateralHandles[4];
    GKPoint labelPoint;
    double labelAngle;
    QVector<int> segmentStarts;
    QHash<GView*, LastDrawMode> lastDrawModes;
    bool drawn;
    double crossingClearance;
    GKPoints leftExtraArea;
    GKPoints rightExtraArea;
    bool drawSegmentNumbers;
    QHash<GView*, ContourCache> contourCaches;
    QHash<GView*, ContourParams> contourParams;
};

extern "C" VRXGUI_EXPORT G2DDrawer* GKSectionDrawerFactory(GKModel* model);
