#include "gui/view3d/G3DGKSectionDrawer.h"

#include "gui/drawers2d/G2DGKSectionDrawer.h"
#include "gui/view3d/G3DDrawContext.h"
#include "gui/view3d/G3DView.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKPreferencesValues.h"
#include "kernel/geometry/GKLayer.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKRoadType.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKSectionLane.h"
#include "kernel/network/GKTurning.h"
#include "kernel/scene/GK3DPreferences.h"
#include "kernel/scene/GK3DSystem.h"
#include "kernel/scene/GKTexture.h"

#include <GL/gl.h>

#include <cmath>
#include <functional>
#include <initializer_list>

namespace {

// Road types drawn as rails, and from this draw mode on not drawn as a road at all.
enum { eAsRailway = 1, eAsTramtrack = 2, eNotDrawn = 3 };

int roadDrawMode(const GKSection& section)
{
    GKRoadType* type = section.getRoadType();
    return type && GKRoadType::drawAtt ? type->getDataValueInt(GKRoadType::drawAtt) : 0;
}

QString texturePath(const QString& file)
{
    return QStringLiteral("$RESOURCES_HOME/shapes/textures/") + file;
}

// "Dark" before ".png" marks the texture of a reserved lane.
QString asphalt(const char* name, bool reserved)
{
    // Without marks every asphalt texture is the plain one.
    if (!G2DGKSectionDrawer::ShowMarks)
        return QStringLiteral("asfalt.png");
    return QLatin1String(name) + (reserved ? QStringLiteral("Dark.png") : QStringLiteral(".png"));
}

// The texture of that file and the length h that one repetition covers along the road; a texture without
// a recorded size repeats once per lane width.
GKTexture* roadTexture(GKModel* model, const QString& file, double& h)
{
    GKTexture* texture = nullptr;
    double width = 0.0;
    double height = 0.0;
    GK3DSystem::get3DSystem().addTexture(model, texturePath(file), texture, &width, &height);
    h = height > 0.0 ? height : 3.5;
    return texture;
}

// One quad; its texture coordinates (s, t per corner) only when the batch has a texture.
void addQuad(G3DQuad& batch, std::initializer_list<GKPoint> corners, const float* st)
{
    for (const GKPoint& corner : corners)
        batch.addVertex(corner);
    if (!batch.getTexture())
        return;
    for (int i = 0; i < 4; ++i)
        batch.addTextCoord(st[2 * i], st[2 * i + 1]);
}

void addQuad(G3DQuad& batch, std::initializer_list<GKPoint> corners, std::initializer_list<float> st)
{
    addQuad(batch, corners, st.begin());
}

// A taper or closing quad shows its texture once.
const float* closingCoordinates()
{
    static const float coordinates[8] = { 1, 0, 1, 1, 0, 1, 0, 0 };
    return coordinates;
}

GKPoints reversed(const GKPoints& points)
{
    GKPoints out;
    for (int i = points.size() - 1; i >= 0; --i)
        out.append(points[i]);
    return out;
}

// a followed by b, in their orders (GKPoints::add would sort the union around its centre).
GKPoints joined(const GKPoints& a, const GKPoints& b)
{
    GKPoints out = a;
    for (const GKPoint& p : b)
        out.append(p);
    return out;
}

// An edge followed by its parallel on the outer side, reversed: the closed outline of a strip.
GKPoints stripOutline(const GKPoints& edge, unsigned side, double width)
{
    return joined(edge, reversed(edge.getParallelPolyline(side, width)));
}

// The point 0.5 m from p towards q.
GKPoint halfMetre(const GKPoint& p, const GKPoint& q)
{
    return p.lDist(q, 0.5);
}

// A cut at a vertex repeats it; a repeated point would only make quads without area.
GKPoints withoutRepeats(const GKPoints& points)
{
    GKPoints out;
    for (const GKPoint& p : points) {
        if (out.isEmpty() || out.last().distance3D(p) > 1e-9)
            out.append(p);
    }
    return out;
}

// The part of a boundary where a side lane exists: before an entrance lane's end, after an exit lane's start.
GKPoints sideLanePart(const GKPoints& boundary, const GKSectionLane& lane)
{
    GKPoints first;
    GKPoints second;
    if (lane.getFinalOffset() != 0.0f) {
        boundary.cut(lane.getFinalOffset(), first, second);
        return withoutRepeats(first);
    }
    boundary.cut(lane.getInitialOffset(), first, second);
    return withoutRepeats(second);
}

} // namespace

G3DGKSectionDrawer::G3DGKSectionDrawer() = default;
G3DGKSectionDrawer::~G3DGKSectionDrawer() = default;

bool G3DGKSectionDrawer::isDrawable(const GKSection& section) const
{
    GKModel* model = section.getModel();
    if (model && !model->get3DPreferences().getDrawSections())
        return false;
    return roadDrawMode(section) < eNotDrawn;
}

bool G3DGKSectionDrawer::isElevated(const GKSection& section) const
{
    const GKPoints& own = section.getPoints();
    return !own.isEmpty() && (own.first().z != 0.0 || own.last().z != 0.0);
}

void G3DGKSectionDrawer::updateGeometry(GView* view)
{
    auto* section = dynamic_cast<GKSection*>(getModel());
    if (!section || !view || section->getTick() <= getTick())
        return;
    if (isDrawable(*section)) {
        polyline.clear();
        section->calculatePolyline(polyline, 0, true, nullptr);
        calculateHull(*section, view->getGeneralTranslation());
        calculateLines(*section);
        const int lanes = int(section->getNbLanes());
        if (lanes > 0 && leftCount >= 2
            && (!section->getLane(0).isFullLane() || !section->getLane(unsigned(lanes - 1)).isFullLane()))
            recalculateHull(*section);
        calculateQuads(*section);
        calculateArrows(*section);
        calculateSigns(*section, view->getGeneralTranslation());
        GKBBox box;
        box.undefined();
        box.expand3D(hull);
        box.expand3D(leftExtra);
        box.expand3D(rightExtra);
        setDefaultBBox(box);
    }
    setTick(section->getTick());
}

void G3DGKSectionDrawer::calculateHull(const GKSection& section, const GKPoint& t)
{
    leftLateralSplit = 0;
    leftLateralCount = 0;
    rightLateralCount = 0;
    // The kernel's outline: the left edge forward, then the right edge back, on the same polyline.
    hull = section.getHullWithoutLaterals();
    for (GKPoint& p : hull) {
        p.x -= t.x;
        p.y -= t.y;
    }
    leftCount = hull.size() / 2;
    leftEdgePoints.clear();
    for (int i = 0; i < leftCount; ++i)
        leftEdgePoints.append(hull[i]);
    const GKPoints rightEdge
        = reversed(hull.getPolylineOnPolyline(unsigned(leftCount), unsigned(hull.size() - 1)));
    leftExtra.clear();
    rightExtra.clear();
    if (leftCount < 2)
        return;
    calculateExtras(section, leftEdgePoints, rightEdge);
}

void G3DGKSectionDrawer::calculateExtras(
    const GKSection& section, const GKPoints& left, const GKPoints& right)
{
    leftExtra.clear();
    rightExtra.clear();
    if (section.getLeftExtraType() != GKSection::eExtraNone)
        leftExtra = stripOutline(left, 1, section.getLeftExtraWidth());
    // Outwards is the left of the right edge taken backwards: the edge forwards, then that parallel.
    if (section.getRightExtraType() != GKSection::eExtraNone)
        rightExtra = joined(right, reversed(right).getParallelPolyline(1, section.getRightExtraWidth()));
}

void G3DGKSectionDrawer::recalculateHull(const GKSection& section)
{
    const int lanes = int(section.getNbLanes());
    GKPoints left = leftEdgePoints;
    GKPoints right = reversed(hull.getPolylineOnPolyline(unsigned(leftCount), unsigned(hull.size() - 1)));
    // Where the side lane is missing the edge moves one lane width inwards (towards the given side).
    // Returns the point counts of the first part and of the edge's own part.
    auto follow = [&](GKPoints& edge, const GKSectionLane& lane, unsigned inwards) {
        const GKPoints inner = edge.getParallelPolyline(inwards, section.getLaneWidth());
        GKPoints first;
        GKPoints second;
        GKPoints innerFirst;
        GKPoints innerSecond;
        const bool entrance = lane.getFinalOffset() != 0.0f;
        const float offset = entrance ? lane.getFinalOffset() : lane.getInitialOffset();
        edge.cut(offset, first, second);
        inner.cut(offset, innerFirst, innerSecond);
        edge = entrance ? joined(first, innerSecond) : joined(innerFirst, second);
        return entrance ? qMakePair(first.size() - 1, first.size())
                        : qMakePair(innerFirst.size(), second.size());
    };
    if (!section.getLane(0).isFullLane()) {
        const QPair<int, int> counts = follow(left, section.getLane(0), 0);
        leftLateralSplit = counts.first;
        leftLateralCount = counts.second;
    }
    if (!section.getLane(unsigned(lanes - 1)).isFullLane())
        rightLateralCount = follow(right, section.getLane(unsigned(lanes - 1)), 1).second;
    hull = joined(left, reversed(right));
    leftCount = left.size();
    calculateExtras(section, left, right);
}

void G3DGKSectionDrawer::calculateLines(const GKSection& section)
{
    const int lanes = int(section.getNbLanes());
    const int n = leftCount;
    laneLines = QVector<GKPoints>(lanes, GKPoints(n));
    if (hull.size() != 2 * n)
        return;
    for (int k = 1; k <= lanes; ++k) {
        const double f = double(k) / lanes;
        for (int i = 0; i < n; ++i) {
            const GKPoint& l = hull[i];
            const GKPoint& r = hull[2 * n - 1 - i];
            laneLines[k - 1][i]
                = GKPoint((1 - f) * l.x + f * r.x, (1 - f) * l.y + f * r.y, (1 - f) * l.z + f * r.z);
        }
    }
}

const GKPoints& G3DGKSectionDrawer::leftBoundary(int lane) const
{
    return lane == 0 ? leftEdgePoints : laneLines[lane - 1];
}

void G3DGKSectionDrawer::addLaneBatch(
    GKModel* model, int first, int last, const QString& textureName, bool doubleFaced)
{
    double h = 0.0;
    G3DQuad batch(roadTexture(model, textureName, h));
    batch.setDoubleFaced(doubleFaced);
    for (int lane = first; lane <= last; ++lane) {
        const GKPoints& left = leftBoundary(lane);
        const GKPoints& right = laneLines[lane];
        for (int a = 0; a + 1 < right.size() && a + 1 < left.size(); ++a) {
            const float t = float(right[a].distance3D(right[a + 1]) / h);
            addQuad(batch, { right[a], right[a + 1], left[a + 1], left[a] }, { 1, 0, 1, t, 0, t, 0, 0 });
        }
    }
    appendBatch(batch, textureName);
}

void G3DGKSectionDrawer::appendBatch(const G3DQuad& batch, const QString& textureName)
{
    if (!batch.hasVertexs())
        return;
    quads.append(batch);
    quadTextureNames.append(textureName);
}

void G3DGKSectionDrawer::addExtraStrip(GKModel* model, const GKPoints& outline)
{
    const int c = outline.size();
    if (c < 4)
        return;
    double h = 0.0;
    const QString plain = QStringLiteral("asfalt.png");
    G3DQuad batch(roadTexture(model, plain, h));
    batch.setDoubleFaced(true);
    for (int i = 0; i <= c / 2 - 2; ++i) {
        const float t = float(outline[i].distance3D(outline[i + 1]) / h);
        addQuad(batch, { outline[c - 1 - i], outline[c - 2 - i], outline[i + 1], outline[i] },
            { 1, 0, 1, t, 0, t, 0, 0 });
    }
    appendBatch(batch, plain);
}

void G3DGKSectionDrawer::addElevation(GKModel* model, double thickness)
{
    double h = 0.0;
    const QString plain = QStringLiteral("asfalt.png");
    GKTexture* texture = roadTexture(model, plain, h);
    const GKPoint down(0.0, 0.0, -thickness);
    // The underside: every surface again, plain, lowered by the thickness.
    const int surfaces = quads.size();
    for (int i = 0; i < surfaces; ++i) {
        G3DQuad under = quads[i];
        under.setTexture(texture);
        under.translate(down);
        appendBatch(under, plain);
    }
    G3DQuad walls(texture);
    walls.setDoubleFaced(true);
    for (int i = 0; i < hull.size(); ++i) {
        const GKPoint& p = hull[i];
        const GKPoint& q = hull[(i + 1) % hull.size()];
        const float t = float(p.distance3D(q) / h);
        addQuad(walls, { p, p + down, q + down, q }, { 1, 0, 1, float(100.0 / h), 0, t, 0, 0 });
    }
    appendBatch(walls, plain);
}

void G3DGKSectionDrawer::addClosedOutline(G3DQuad& batch, const GKPoints& outline, int rightCount, double h)
{
    // Body quads pair the right part (from the start) with the left part (from its end); an odd count
    // leaves one point over, closed by a quad half a metre into the next segment.
    const GKPoints& P = outline;
    const int c = P.size();
    const int w = c / 2;
    if (c < 4)
        return;
    for (int i = 0; i <= w - 2; ++i) {
        const float t = float(P[i].distance3D(P[i + 1]) / h);
        addQuad(batch, { P[i], P[i + 1], P[c - i - 2], P[c - i - 1] }, { 1, 0, 1, t, 0, t, 0, 0 });
    }
    if (c % 2 == 0 || w + 2 >= c || w < 2)
        return;
    const int leftPoints = c - rightCount;
    if (leftPoints == w)
        addQuad(batch, { P[w - 1], P[w], P[w + 1], halfMetre(P[w + 1], P[w + 2]) }, closingCoordinates());
    else
        addQuad(batch, { halfMetre(P[w - 1], P[w - 2]), P[w - 1], P[w], P[w + 1] }, closingCoordinates());
}

void G3DGKSectionDrawer::addSideLane(const GKSection& section, int lane, SideLaneBatches& batches)
{
    const bool onLeft = lane == 0;
    const GKSectionLane& sideLane = section.getLane(unsigned(lane));
    const bool entrance = sideLane.getFinalOffset() != 0.0f;
    const GKPoints rightPart = sideLanePart(laneLines[lane], sideLane);
    const GKPoints leftPart = sideLanePart(onLeft ? leftEdgePoints : laneLines[lane - 1], sideLane);
    const GKPoints P = joined(rightPart, reversed(leftPart));
    const int c = P.size();
    const int w = c / 2;
    // The smallest side lane is one taper quad.
    if (c < 4)
        return;
    const bool dark = sideLane.isReserved();
    G3DQuad& body = dark ? batches.darkBody : batches.body;
    G3DQuad& taper = dark ? batches.darkTaper : batches.taper;
    const double h = dark ? batches.darkBodyH : batches.bodyH;
    const bool odd = c % 2 != 0;
    // The outer edge (s = 1) is the left boundary of the left lane and the right boundary of the right one.
    const int outerCount = onLeft ? leftPart.size() : rightPart.size();
    auto bodyQuad = [&](int a) {
        const float t = float(P[a].distance3D(P[a + 1]) / h);
        if (onLeft)
            addQuad(body, { P[c - a - 2], P[c - a - 1], P[a], P[a + 1] }, { 1, t, 1, 0, 0, 0, 0, t });
        else
            addQuad(body, { P[a], P[a + 1], P[c - a - 2], P[c - a - 1] }, { 1, 0, 1, t, 0, t, 0, 0 });
    };
    const float* closed = closingCoordinates();
    if (entrance) {
        for (int a = 0; a <= w - 3; ++a)
            bodyQuad(a);
        if (!odd) {
            if (onLeft)
                addQuad(taper, { P[w - 1], P[w], P[w + 1], P[w - 2] }, closed);
            else
                addQuad(taper, { P[w - 2], P[w - 1], P[w], P[w + 1] }, closed);
            return;
        }
        bodyQuad(w - 2);
        if (onLeft) {
            if (w == outerCount)
                addQuad(taper, { P[w], P[w + 1], halfMetre(P[w + 1], P[w + 2]), P[w - 1] }, closed);
            else
                addQuad(taper, { P[w - 1], P[w], P[w + 1], halfMetre(P[w - 1], P[w - 2]) }, closed);
        } else {
            if (w == outerCount)
                addQuad(taper, { halfMetre(P[w - 1], P[w - 2]), P[w - 1], P[w], P[w + 1] }, closed);
            else
                addQuad(taper, { P[w - 1], P[w], P[w + 1], halfMetre(P[w + 1], P[w + 2]) }, closed);
        }
        return;
    }
    if (onLeft)
        addQuad(taper, { P[c - 2], P[c - 1], P[0], P[1] }, closed);
    else
        addQuad(taper, { P[c - 1], P[0], P[1], P[c - 2] }, closed);
    for (int a = 1; a <= w - 2; ++a)
        bodyQuad(a);
    if (!odd)
        return;
    if (onLeft) {
        if (w == outerCount)
            addQuad(body, { P[w + 1], halfMetre(P[w + 1], P[w + 2]), P[w - 1], P[w] }, closed);
        else
            addQuad(body, { P[w], P[w + 1], halfMetre(P[w - 1], P[w - 2]), P[w - 1] }, closed);
    } else {
        if (w == outerCount)
            addQuad(body, { halfMetre(P[w - 1], P[w - 2]), P[w - 1], P[w], P[w + 1] }, closed);
        else
            addQuad(body, { P[w - 1], P[w], P[w + 1], halfMetre(P[w + 1], P[w + 2]) }, closed);
    }
}

void G3DGKSectionDrawer::addStretches(GKModel* model, const GKSection& section, int lane,
    const std::function<QString(bool besideLeft, bool besideRight)>& textureFor)
{
    const int lanes = int(section.getNbLanes());
    const GKSectionLane* sides[2] = { nullptr, nullptr };
    if (lanes > 1 && !section.getLane(0).isFullLane() && lane == 1)
        sides[0] = &section.getLane(0);
    if (lanes > 1 && !section.getLane(unsigned(lanes - 1)).isFullLane() && lane == lanes - 2)
        sides[1] = &section.getLane(unsigned(lanes - 1));
    const GKPoints& right = laneLines[lane];
    const GKPoints& left = leftBoundary(lane);
    const double length = right.length2D();
    // Where a side lane starts or ends, as signed offsets (cut) and as distances (to classify stretches).
    QVector<double> offsets;
    for (const GKSectionLane* side : sides) {
        if (side)
            offsets.append(
                side->getFinalOffset() != 0.0f ? side->getFinalOffset() : side->getInitialOffset());
    }
    auto along = [&](double offset) { return qBound(0.0, offset < 0.0 ? offset + length : offset, length); };
    auto beside = [&](const GKSectionLane* side, double middle) {
        if (!side)
            return false;
        return side->getFinalOffset() != 0.0f ? middle <= along(side->getFinalOffset())
                                              : middle >= along(side->getInitialOffset());
    };
    QVector<GKPoints> rightParts(offsets.size() + 1);
    QVector<GKPoints> leftParts(offsets.size() + 1);
    QVector<double> bounds { 0.0 };
    if (offsets.size() == 1) {
        right.cut(offsets[0], rightParts[0], rightParts[1]);
        left.cut(offsets[0], leftParts[0], leftParts[1]);
        bounds.append(along(offsets[0]));
    } else if (offsets.size() == 2) {
        right.cutIn3(offsets[0], offsets[1], rightParts[0], rightParts[1], rightParts[2]);
        left.cutIn3(offsets[0], offsets[1], leftParts[0], leftParts[1], leftParts[2]);
        bounds.append(qMin(along(offsets[0]), along(offsets[1])));
        bounds.append(qMax(along(offsets[0]), along(offsets[1])));
    } else {
        rightParts[0] = right;
        leftParts[0] = left;
    }
    bounds.append(length);
    for (int k = 0; k < rightParts.size(); ++k) {
        const double middle = (bounds[k] + bounds[k + 1]) / 2.0;
        const QString name = textureFor(beside(sides[0], middle), beside(sides[1], middle));
        double h = 0.0;
        G3DQuad batch(roadTexture(model, name, h));
        batch.setDoubleFaced(true);
        const GKPoints rightPart = withoutRepeats(rightParts[k]);
        addClosedOutline(
            batch, joined(rightPart, reversed(withoutRepeats(leftParts[k]))), rightPart.size(), h);
        appendBatch(batch, name);
    }
}

void G3DGKSectionDrawer::calculateQuads(const GKSection& section)
{
    quads.clear();
    quadTextureNames.clear();
    GKModel* model = section.getModel();
    const int lanes = int(section.getNbLanes());
    if (lanes == 0 || leftCount < 2)
        return;
    auto reserved = [&](int lane) { return section.getLane(unsigned(lane)).isReserved(); };
    const bool leftSide = !section.getLane(0).isFullLane();
    const bool rightSide = lanes > 1 && !section.getLane(unsigned(lanes - 1)).isFullLane();

    // Side lanes: body and taper, plain and dark, shared by both sides; single-faced.
    if (leftSide || rightSide) {
        SideLaneBatches side;
        const QString names[4] = { asphalt("asfaltRight", false), asphalt("asfaltLateral", false),
            asphalt("asfaltRight", true), asphalt("asfaltLateral", true) };
        double taperH = 0.0;
        side.body.setTexture(roadTexture(model, names[0], side.bodyH));
        side.taper.setTexture(roadTexture(model, names[1], taperH));
        side.darkBody.setTexture(roadTexture(model, names[2], side.darkBodyH));
        side.darkTaper.setTexture(roadTexture(model, names[3], taperH));
        if (leftSide)
            addSideLane(section, 0, side);
        if (rightSide)
            addSideLane(section, lanes - 1, side);
        appendBatch(side.body, names[0]);
        appendBatch(side.taper, names[1]);
        appendBatch(side.darkBody, names[2]);
        appendBatch(side.darkTaper, names[3]);
    }

    const int firstMain = leftSide ? 1 : 0;
    const int lastMain = rightSide ? lanes - 2 : lanes - 1;
    if (lastMain == firstMain) {
        if (!leftSide && !rightSide) {
            const int mode = roadDrawMode(section);
            const QString texture = mode == eAsRailway ? QStringLiteral("railway.jpg")
                : mode == eAsTramtrack                 ? QStringLiteral("tramtrack.jpg")
                                                       : asphalt("asfaltRightLeft", reserved(0));
            addLaneBatch(model, 0, 0, texture, true);
        } else {
            const bool dark = reserved(firstMain);
            addStretches(model, section, firstMain, [&](bool besideLeft, bool besideRight) {
                if (besideLeft && besideRight)
                    return asphalt("asfaltCenterLat", dark);
                if (besideLeft)
                    return asphalt("asfaltRightLeftLatLeft", dark);
                if (besideRight)
                    return asphalt("asfaltLeft", dark);
                return asphalt("asfaltRightLeft", dark);
            });
        }
    } else if (lastMain > firstMain) {
        if (rightSide) {
            const bool dark = reserved(lastMain);
            addStretches(model, section, lastMain, [&](bool, bool besideRight) {
                return asphalt(besideRight ? "asfaltCenter" : "asfaltRight", dark);
            });
        } else {
            addLaneBatch(model, lastMain, lastMain, asphalt("asfaltRight", reserved(lanes - 1)), true);
        }
        if (leftSide) {
            const bool dark = reserved(1);
            addStretches(model, section, firstMain, [&](bool besideLeft, bool) {
                return asphalt(besideLeft ? "asfaltCenterLat" : "asfaltLeft", dark);
            });
        } else {
            addLaneBatch(model, firstMain, firstMain, asphalt("asfaltLeft", reserved(0)), true);
        }
        // The leading run of reserved central lanes, then every other central lane.
        int run = firstMain + 1;
        while (run < lastMain && reserved(run))
            ++run;
        if (run > firstMain + 1)
            addLaneBatch(model, firstMain + 1, run - 1, asphalt("asfaltCenter", true), true);
        if (run < lastMain)
            addLaneBatch(model, run, lastMain - 1, asphalt("asfaltCenter", false), true);
    }
    addExtraStrip(model, leftExtra);
    addExtraStrip(model, rightExtra);
    if (isElevated(section) && model) {
        const double thickness
            = model->getPreferences().getValue(QStringLiteral("3D::General::SectionThickness")).toDouble();
        addElevation(model, thickness);
    }
}

void G3DGKSectionDrawer::checkThicknessChangedAndIncreaseTick(double thickness)
{
    auto* section = dynamic_cast<GKSection*>(getModel());
    if (!section || quads.size() < 2 || !isElevated(*section))
        return;
    const GKPoints& walls = quads.last().getVertexs();
    if (walls.size() < 2)
        return;
    if (std::fabs((walls[0].z - walls[1].z) - thickness) > 1e-9)
        section->increaseTick();
}

void G3DGKSectionDrawer::calculateArrows(const GKSection& section)
{
    arrows.clear();
    if (!G2DGKSectionDrawer::ShowMarks || leftCount < 2)
        return;
    for (int lane = 0; lane < int(section.getNbLanes()); ++lane) {
        if (section.getLane(unsigned(lane)).isFullLane())
            addArrow(section, lane);
    }
}

void G3DGKSectionDrawer::addArrow(const GKSection& section, int lane)
{
    const GKPoints& right = laneLines[lane];
    const GKPoints& left = leftBoundary(lane);
    const int n = right.size();
    if (n < 2 || left.size() < 2)
        return;
    // The corners keep their heights, so that the arrow lies on a climbing lane.
    const GKPoint c0 = right[n - 2];
    const GKPoint c3 = right[n - 1];
    const GKPoint c1 = left[left.size() - 2];
    const GKPoint c2 = left[left.size() - 1];
    bool straight = false;
    bool toLeft = false;
    bool toRight = false;
    GKNode* node = section.getDestination();
    const QVector<GKTurning*> turnings = node ? node->getFromTurnings(&section) : QVector<GKTurning*>();
    if (turnings.isEmpty()) {
        straight = true;
    } else {
        for (GKTurning* turning : turnings) {
            if (!turning || !turning->getDestination() || unsigned(lane) < turning->getOriginFromLane()
                || unsigned(lane) > turning->getOriginToLane())
                continue;
            double a = polyline.angleToPoints(turning->getDestination()->getPoints()) * 180.0 / M_PI;
            if (a < 0.0)
                a += 360.0;
            if (a <= 45.0 || a >= 315.0)
                straight = true;
            else if (a <= 180.0)
                toLeft = true;
            else
                toRight = true;
        }
    }
    G3DLaneArrow arrow;
    arrow.build(straight, toLeft, toRight, c0, c1, c2, c3);
    arrows.append(arrow);
}

bool G3DGKSectionDrawer::hasSign() const
{
    auto* section = dynamic_cast<GKSection*>(getModel());
    GKNode* node = section ? section->getDestination() : nullptr;
    if (!node)
        return false;
    for (GKTurning* turning : node->getFromTurnings(section)) {
        if (turning && turning->getWarningIndicator() != GKTurning::eNone)
            return true;
    }
    return false;
}

void G3DGKSectionDrawer::calculateSigns(const GKSection& section, const GKPoint& translation)
{
    signs.clear();
    GKNode* node = section.getDestination();
    if (!node)
        return;
    const int rule = section.getModel()
        ? section.getModel()->getPreferences().getValue(QStringLiteral("GKModel::Location::RoadSide")).toInt()
        : 0;
    const QPair<int, int> exits = section.getExitLanes();
    for (GKTurning* turning : node->getFromTurnings(&section)) {
        if (!turning || turning->getWarningIndicator() == GKTurning::eNone)
            continue;
        const int first = int(turning->getOriginFromLane());
        const int last = int(turning->getOriginToLane());
        const bool right = rule != 0 ? !(first != exits.first && last == exits.second)
                                     : (first == exits.first && last != exits.second);
        addSign(section, turning->getWarningIndicator(), right, translation);
    }
}

void G3DGKSectionDrawer::addSign(const GKSection& section, GKTurning::GKWarningIndicator kind,
    bool rightCorner, const GKPoint& translation)
{
    const GKPoints extremes = section.getExtremePoints();
    if (extremes.size() < 4)
        return;
    const GKPoint& corner = extremes[rightCorner ? 2 : 3];
    G3DSign sign(kind);
    sign.setTranslation(corner.x - translation.x, corner.y - translation.y, corner.z);
    sign.setZRotation(section.getExitAngle() * 180.0 / M_PI);
    signs.append(sign);
}

void G3DGKSectionDrawer::drawLines(G3DDrawContext& context, const GKSection& section)
{
    const GLfloat white[4] = { 1.0f, 1.0f, 1.0f, 1.0f };
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, white);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, white);
    const bool elevated = isElevated(section);
    double thickness = 0.0;
    if (elevated && section.getModel())
        thickness = section.getModel()
                        ->getPreferences()
                        .getValue(QStringLiteral("3D::General::SectionThickness"))
                        .toDouble();
    auto strip = [&](int from, int to, double down) {
        glBegin(GL_LINE_STRIP);
        for (int i = from; i < to; ++i)
            glVertex3d(hull[i].x, hull[i].y, hull[i].z - down);
        glEnd();
    };
    strip(0, leftCount, 0.0);
    if (elevated)
        strip(0, leftCount, thickness);
    strip(leftCount, hull.size(), 0.0);
    if (elevated)
        strip(leftCount, hull.size(), thickness);
    for (int k = 0; k + 1 < laneLines.size(); ++k) {
        glBegin(GL_LINE_STRIP);
        for (const GKPoint& p : laneLines[k])
            glVertex3d(p.x, p.y, p.z);
        glEnd();
    }
    for (G3DLaneArrow& arrow : arrows)
        arrow.draw(context);
    if (elevated) {
        for (int i = 0; i < hull.size(); ++i) {
            const GKPoint& p = hull[i];
            const GKPoint& q = hull[(i + 1) % hull.size()];
            glBegin(GL_LINE_LOOP);
            glVertex3d(p.x, p.y, p.z);
            glVertex3d(p.x, p.y, p.z - thickness);
            glVertex3d(q.x, q.y, q.z - thickness);
            glVertex3d(q.x, q.y, q.z);
            glEnd();
        }
    }
}

void G3DGKSectionDrawer::drawSolid(G3DView* view)
{
    const GLfloat grey[4] = { 0.6f, 0.6f, 0.6f, 1.0f };
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, grey);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, grey);
    for (G3DQuad& quad : quads)
        quad.draw(view, G3DView::eSolidLowLOD, GL_RENDER);
}

void G3DGKSectionDrawer::drawTextured(G3DView* view)
{
    // The textures are modulated by the material: a white one shows them as they are, whatever the drawer
    // before this one left set.
    const GLfloat white[4] = { 1.0f, 1.0f, 1.0f, 1.0f };
    const GLfloat dull[4] = { 0.1f, 0.1f, 0.1f, 1.0f };
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, white);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, dull);
    for (G3DQuad& quad : quads)
        quad.draw(view, G3DView::eSolid, GL_RENDER);
    for (const G3DSign& sign : signs)
        sign.draw(view);
}

void G3DGKSectionDrawer::draw(G3DDrawContext& context)
{
    auto* section = dynamic_cast<GKSection*>(getModel());
    G3DView* view = context.view;
    if (!section || !view)
        return;
    if (!view->insideFrustum(getBBox(view)))
        return;
    if (!isDrawable(*section))
        return;
    if (context.getRenderMode() == GL_SELECT) {
        GKLayer* layer = section->getLayer();
        if (layer && layer->allowObjectsEditionRec())
            glLoadName(section->getId());
    }
    switch (view->getRenderMode()) {
    case G3DView::eWireframe:
        drawLines(context, *section);
        break;
    case G3DView::eSolidLowLOD:
        drawSolid(view);
        break;
    default:
        drawTextured(view);
        break;
    }
    if (section->isSelected()) {
        glPushAttrib(GL_LIGHTING_BIT);
        glDisable(GL_LIGHTING);
        glColor3f(1.0f, 0.0f, 0.0f);
        drawLines(context, *section);
        glPopAttrib();
    }
}

G3DDrawer* GKSectionDrawer3DFactory(GKModel*)
{
    return new G3DGKSectionDrawer();
}
