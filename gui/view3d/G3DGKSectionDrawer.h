#pragma once
// Draws a road section in 3D: the carriageway outline, the lane lines, textured road-surface quads per lane
// (the markings come with the textures), the strips beside the road, and the underside and walls of a
// section that is not at ground level.

#include "gui/view3d/G3DDrawer.h"
#include "gui/view3d/G3DLaneArrow.h"
#include "gui/view3d/G3DQuad.h"
#include "gui/view3d/G3DSign.h"
#include "gui/vrxgui_export.h"
#include "kernel/geometry/GKPoints.h"

#include <QVector>

#include <functional>

class GKModel;
class GKSection;

class VRXGUI_EXPORT G3DGKSectionDrawer : public G3DDrawer
{
public:
    G3DGKSectionDrawer();
    ~G3DGKSectionDrawer() override;

    void draw(G3DDrawContext& context) override;
    void updateGeometry(GView* view) override;

    /// Asks for a rebuild of an elevated section whose walls are not of the given thickness.
    void checkThicknessChangedAndIncreaseTick(double thickness);
    QVector<GKPoints> getLines() const { return laneLines; }
    const GKPoints& getHull() const { return hull; }
    int getLeftCount() const { return leftCount; }
    const QVector<G3DQuad>& getQuads() const { return quads; }
    /// The texture file each batch of quads was built for, in batch order ("" when none).
    const QStringList& getQuadTextureNames() const { return quadTextureNames; }
    const QVector<G3DLaneArrow>& getArrows() const { return arrows; }
    const QVector<G3DSign>& getSigns() const { return signs; }
    const GKPoints& getLeftExtra() const { return leftExtra; }
    const GKPoints& getRightExtra() const { return rightExtra; }
    /// Whether a turning leaving the section at its destination carries a give-way or stop signal.
    bool hasSign() const;

private:
    // The side lanes' quads of both sides, in the order they are appended.
    struct SideLaneBatches
    {
        G3DQuad body;
        G3DQuad taper;
        G3DQuad darkBody;
        G3DQuad darkTaper;
        double bodyH = 0.0;
        double darkBodyH = 0.0;
    };

    /// Whether the section is drawn at all: its road type and the 3D preferences may hide it.
    bool isDrawable(const GKSection& section) const;
    bool isElevated(const GKSection& section) const;
    void calculateHull(const GKSection& section, const GKPoint& translation);
    void calculateLines(const GKSection& section);
    void calculateExtras(const GKSection& section, const GKPoints& left, const GKPoints& right);
    /// The outline following the side lanes only where they exist.
    void recalculateHull(const GKSection& section);
    void addSideLane(const GKSection& section, int lane, SideLaneBatches& batches);
    /// A main lane cut where the side lanes start or end; each stretch one batch of the texture chosen
    /// by the side lanes beside it.
    void addStretches(GKModel* model, const GKSection& section, int lane,
        const std::function<QString(bool besideLeft, bool besideRight)>& textureFor);
    void addClosedOutline(G3DQuad& batch, const GKPoints& outline, int rightCount, double h);
    void calculateQuads(const GKSection& section);
    /// Appends one batch of quads over lanes first … last, between their outer boundaries.
    void addLaneBatch(GKModel* model, int first, int last, const QString& textureName, bool doubleFaced);
    void appendBatch(const G3DQuad& batch, const QString& textureName);
    void addExtraStrip(GKModel* model, const GKPoints& outline);
    void addElevation(GKModel* model, double thickness);
    void calculateArrows(const GKSection& section);
    void addArrow(const GKSection& section, int lane);
    void calculateSigns(const GKSection& section, const GKPoint& translation);
    void addSign(const GKSection& section, GKTurning::GKWarningIndicator kind, bool rightCorner,
        const GKPoint& translation);
    void drawLines(G3DDrawContext& context, const GKSection& section);
    void drawSolid(G3DView* view);
    void drawTextured(G3DView* view);
    /// The lane's left boundary: the left edge for the first lane, else the previous lane line.
    const GKPoints& leftBoundary(int lane) const;
    GKPoints leftEdge() const;

    GKPoints polyline;
    GKPoints hull;
    int leftCount = 0;
    QVector<GKPoints> laneLines;
    QVector<G3DQuad> quads;
    QStringList quadTextureNames;
    GKPoints leftExtra;
    GKPoints rightExtra;
    GKPoints leftEdgePoints;
    QVector<G3DLaneArrow> arrows;
    // Held by value, so that a copied drawer owns its own signs.
    QVector<G3DSign> signs;
    int leftLateralSplit = 0;
    int leftLateralCount = 0;
    int rightLateralCount = 0;
};

extern "C" VRXGUI_EXPORT G3DDrawer* GKSectionDrawer3DFactory(GKModel* model);
