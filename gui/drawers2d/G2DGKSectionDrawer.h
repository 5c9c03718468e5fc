#pragma once
// Drawer of a road section: caches the road surface outline, the lane borders, the solid-line pieces and
// the handles from the section's curve and lanes, draws them as a centre line or as a road with marks,
// and picks the section, its handles and its solid lines.

#include "gui/drawers2d/G2DGKBezierCurveDrawer.h"
#include "gui/drawers2d/G2DGKPolylineDrawer.h"
#include "gui/vrxgui_export.h"

#include <QColor>
#include <QHash>
#include <QMap>
#include <QPair>
#include <QVector>

class GKSection;
class GKSectionLaneSolid;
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

    static bool ShowMarks;
    static int gcDrawEntranceExitLinePointsZoomFactor;
    static int gcSectionWidthEditingZoomFactor;
    static double lateralSizeFactor;
    static unsigned int minZoomForUpdatePoints;

    G2DGKSectionDrawer();
    ~G2DGKSectionDrawer() override;

    bool isHided(GView* view) const override;
    void draw(G2DDrawContext& context) override;
    void drawTopObjects(G2DDrawContext& context) override;
    void postDraw(G2DDrawContext& context) override;
    void drawBase(G2DDrawContext& context) override;
    /// Draws the spot and labels as the base does and answers true.
    bool drawSpot(G2DDrawContext& context, bool turnsWithMap) override;
    GDrawerHit* hit(G2DDrawContext& context, GKPoint& point) override;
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

    /// How the section was last drawn in the view; complex when it never was.
    LastDrawMode getLastDrawMode(GView* view) const;

protected:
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
};

extern "C" VRXGUI_EXPORT G2DDrawer* GKSectionDrawerFactory(GKModel* model);
