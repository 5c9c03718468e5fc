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
void addQuad(G3DQuad& batch, std::initializer_list<GKPoint> corners, std::initializer_list<float> st)
{
    for (const GKPoint& corner : corners)
        batch.addVertex(corner);
    if (!batch.getTexture())
        return;
    for (auto it = st.begin(); it != st.end(); it += 2)
        batch.addTextCoord(*it, *(it + 1));
}

GKPoints reversed(const GKPoints& points)
{
    GKPoints out;
    for (int i = points.size() - 1; i >= 0; --i)
        out.append(points[i]);
    return out;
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
        calculateQuads(*section);
        calculateArrows(*section);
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
    if (section.getLeftExtraType() != GKSection::eExtraNone) {
        leftExtra = leftEdgePoints;
        leftExtra.add(reversed(leftEdgePoints.getParallelPolyline(1, section.getLeftExtraWidth())));
    }
    if (section.getRightExtraType() != GKSection::eExtraNone) {
        // Outwards is the left of the right edge taken backwards.
        const GKPoints backwards = reversed(rightEdge);
        rightExtra = rightEdge;
        rightExtra.add(reversed(backwards.getParallelPolyline(1, section.getRightExtraWidth())));
    }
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

void G3DGKSectionDrawer::calculateQuads(const GKSection& section)
{
    quads.clear();
    quadTextureNames.clear();
    GKModel* model = section.getModel();
    const int lanes = int(section.getNbLanes());
    if (lanes == 0 || leftCount < 2)
        return;
    auto reserved = [&](int lane) { return section.getLane(unsigned(lane)).isReserved(); };
    // Side lanes are drawn as lanes of the whole length.
    if (lanes == 1) {
        const int mode = roadDrawMode(section);
        const QString texture = mode == eAsRailway ? QStringLiteral("railway.jpg")
            : mode == eAsTramtrack                 ? QStringLiteral("tramtrack.jpg")
                                                   : asphalt("asfaltRightLeft", reserved(0));
        addLaneBatch(model, 0, 0, texture, true);
    } else {
        addLaneBatch(model, lanes - 1, lanes - 1, asphalt("asfaltRight", reserved(lanes - 1)), true);
        addLaneBatch(model, 0, 0, asphalt("asfaltLeft", reserved(0)), true);
        // The leading run of reserved central lanes, then every other central lane.
        int run = 1;
        while (run < lanes - 1 && reserved(run))
            ++run;
        if (run > 1)
            addLaneBatch(model, 1, run - 1, asphalt("asfaltCenter", true), true);
        if (run < lanes - 1)
            addLaneBatch(model, run, lanes - 2, asphalt("asfaltCenter", false), true);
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
