// The section drawer's side lanes, strips and signs on the demo, and the 3D primitives drawn into
// an OpenGL feedback buffer: what reaches the pipeline, and what a draw leaves behind.
#include "gui/tests/view3d/Demo3DViewTest.h"
#include "gui/view3d/G3DBlockWall.h"
#include "gui/view3d/G3DDoubleTexturedWall.h"
#include "gui/view3d/G3DDrawContext.h"
#include "gui/view3d/G3DGKSectionDrawer.h"
#include "gui/view3d/G3DLine.h"
#include "gui/view3d/G3DPolygon.h"
#include "gui/view3d/G3DSign.h"
#include "kernel/core/GKSystem.h"
#include "kernel/geometry/GKBezierCurve.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKLayer.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKTurning.h"
#include "kernel/scene/GKTexture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// One vertex fed back: its position and its texture s.
struct FedVertex
{
    double x, y, z, s;
};

// The polygons that a drawing sends down the pipeline, each as its vertices.
std::vector<std::vector<FedVertex>> feedback(const std::function<void()>& draw)
{
    std::vector<GLfloat> buffer(1 << 18);
    glFeedbackBuffer(GLsizei(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint size = glRenderMode(GL_RENDER);
    std::vector<std::vector<FedVertex>> polygons;
    // x y z, colour (4), texture (4).
    const int stride = 11;
    for (GLint i = 0; i < size;) {
        const auto token = GLint(buffer[i++]);
        if (token == GL_POLYGON_TOKEN) {
            const auto n = GLint(buffer[i++]);
            std::vector<FedVertex> polygon;
            for (GLint k = 0; k < n; ++k, i += stride)
                polygon.push_back({ buffer[i], buffer[i + 1], buffer[i + 2], buffer[i + 7] });
            polygons.push_back(polygon);
        } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            i += 2 * stride;
        } else if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN || token == GL_DRAW_PIXEL_TOKEN
            || token == GL_COPY_PIXEL_TOKEN) {
            i += stride;
        } else {
            i += 1; // pass-through value
        }
    }
    return polygons;
}

class G3DSectionDrawerGLTest : public Demo3DViewTest
{
protected:
    // An oblique look at the origin, nothing culled, client arrays as the view keeps them.
    void beginScene()
    {
        view->makeCurrent();
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glOrtho(-6, 6, -6, 6, -30, 30);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        gluLookAt(-5, -3, 4, 0, 0, 1.5, 0, 0, 1);
        glDisable(GL_CULL_FACE);
        glEnableClientState(GL_VERTEX_ARRAY);
    }

    void endScene()
    {
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glPopClientAttrib();
        glPopAttrib();
    }

    /// A straight section of 100 m along x with a vertex every 10 m and three 3.5 m lanes.
    GKSection* straightSection()
    {
        auto* section
            = dynamic_cast<GKSection*>(GKSystem::newObject(QStringLiteral("GKSection"), model, -1, true));
        GKPoints points;
        for (int i = 0; i <= 10; ++i)
            points.append(GKPoint(origin.x + 10.0 * i, origin.y, 0.0));
        section->setFromPoints(points, GKBezierCurve::eSegment);
        section->setDataValue(model->getColumn(QStringLiteral("GKSection::nblanesAtt")), 3);
        section->setLaneWidth(3.5f);
        model->getGeoModel().add(model->getGeoModel().getActiveLayer(true), section);
        return section;
    }

    void rebuild(G3DGKSectionDrawer& drawer, GKSection* section)
    {
        drawer.setModel(section);
        section->increaseTick();
        drawer.updateGeometry(view);
    }

    /// The first demo section whose end node has turnings leaving it, with those turnings, none set.
    GKSection* sectionWithTurnings(QVector<GKTurning*>& turnings)
    {
        for (GKSection* candidate : sectionsOf(model)) {
            GKNode* node = candidate->getDestination();
            turnings = node ? node->getFromTurnings(candidate) : QVector<GKTurning*>();
            if (!turnings.isEmpty()) {
                for (GKTurning* turning : turnings)
                    turning->setWarningIndicator(GKTurning::eNone);
                return candidate;
            }
        }
        return nullptr;
    }

    GKPoint origin { 1.0e5, 1.0e5, 0.0 };
};

} // namespace

TEST_F(G3DSectionDrawerGLTest, SideLanesSplitTheMainLaneIntoStretchesAndNarrowTheOutline)
{
    struct Case
    {
        const char* what;
        float entranceEnd; // left side lane from the start
        float exitStart; // right side lane to the end, counted back from it
        QStringList stretches;
    };
    const Case cases[] = {
        { "apart", 45.0f, -45.0f, { "asfaltRightLeftLatLeft.png", "asfaltRightLeft.png", "asfaltLeft.png" } },
        { "overlapping", 75.0f, -75.0f,
            { "asfaltRightLeftLatLeft.png", "asfaltCenterLat.png", "asfaltLeft.png" } },
    };
    for (const Case& c : cases) {
        GKSection* section = straightSection();
        section->getLane(0).setOffsets(0.0f, c.entranceEnd);
        section->getLane(2).setOffsets(c.exitStart, 0.0f);
        G3DGKSectionDrawer drawer;
        rebuild(drawer, section);
        EXPECT_EQ(drawer.getQuadTextureNames(),
            QStringList({ "asfaltRight.png", "asfaltLateral.png" }) + c.stretches)
            << c.what;
        // At both ends one side lane is missing: the outline is two lanes wide there.
        const GKPoints& hull = drawer.getHull();
        const int n = drawer.getLeftCount();
        ASSERT_GE(n, 2) << c.what;
        EXPECT_NEAR(hull[0].distance2D(hull[hull.size() - 1]), 7.0, 1e-6) << c.what;
        EXPECT_NEAR(hull[n - 1].distance2D(hull[n]), 7.0, 1e-6) << c.what;
        // One taper per side lane, where it meets the main lanes: the entrance's at its end.
        const GKPoints& tapers = drawer.getQuads().at(1).getVertexs();
        ASSERT_EQ(tapers.size(), 8) << c.what;
        const GKPoint& t = view->getGeneralTranslation();
        for (int k = 0; k < 4; ++k) {
            const double along = tapers[k].x + t.x - origin.x;
            EXPECT_GE(along, c.entranceEnd - 10.0 - 1e-6) << c.what;
            EXPECT_LE(along, c.entranceEnd + 1e-6) << c.what;
        }
        // Every quad keeps a unit normal: no degenerate quad at the cut vertices.
        for (const G3DQuad& batch : drawer.getQuads()) {
            for (const GKVector& normal : batch.getNormals())
                EXPECT_NEAR(normal.getLength(), 1.0, 1e-6) << c.what;
        }
        origin.y += 25.0;
    }
    // Both sections from above, for people to look at.
    lookDownAt(GKPoint(origin.x + 50.0, origin.y - 37.5, 0.0), 110.0);
    QPixmap shot(view->size());
    ASSERT_TRUE(view->saveSnapshot(shot, GKBBox(), false));
    const QString shots = buildFolder() + QStringLiteral("/screenshots");
    QDir().mkpath(shots);
    EXPECT_TRUE(shot.save(shots + QStringLiteral("/side-lanes-3d.png")));
}

TEST_F(G3DSectionDrawerGLTest, AParkingStripRunsAlongTheLeftEdge)
{
    GKSection* section = straightSection();
    section->setDataValue(model->getColumn(QStringLiteral("GKSection::leftExtraWidthAtt")), 2.0);
    section->setDataValue(
        model->getColumn(QStringLiteral("GKSection::leftExtraTypeAtt")), int(GKSection::eExtraParking));
    ASSERT_EQ(section->getLeftExtraType(), GKSection::eExtraParking);
    ASSERT_FLOAT_EQ(section->getLeftExtraWidth(), 2.0f);
    G3DGKSectionDrawer drawer;
    rebuild(drawer, section);
    const GKPoints& strip = drawer.getLeftExtra();
    const GKPoints& hull = drawer.getHull();
    const int n = drawer.getLeftCount();
    ASSERT_EQ(strip.size(), 2 * n);
    // The left edge start to end, then its parallel 2 m outside, end to start.
    for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(strip[i].distance2D(hull[i]), 0.0, 1e-9) << i;
        EXPECT_NEAR(strip[2 * n - 1 - i].distance2D(hull[i]), 2.0, 1e-6) << i;
        EXPECT_GT(strip[2 * n - 1 - i].y, hull[i].y) << i;
    }
    EXPECT_EQ(drawer.getQuadTextureNames().last(), QStringLiteral("asfalt.png"));
    EXPECT_TRUE(drawer.getQuads().last().isDoubleFaced());
}

TEST_F(G3DSectionDrawerGLTest, AStopOnATurningPutsOneSignAtTheEndOnEveryRebuild)
{
    QVector<GKTurning*> turnings;
    GKSection* section = sectionWithTurnings(turnings);
    ASSERT_NE(section, nullptr) << "the demo has turnings";
    GKTurning* turning = turnings.first();
    G3DGKSectionDrawer drawer;
    rebuild(drawer, section);
    EXPECT_TRUE(drawer.getSigns().isEmpty());
    EXPECT_FALSE(drawer.hasSign());

    turning->setWarningIndicator(GKTurning::eStop);
    rebuild(drawer, section);
    rebuild(drawer, section);
    ASSERT_EQ(drawer.getSigns().size(), 1);
    EXPECT_TRUE(drawer.hasSign());
    const G3DSign& sign = drawer.getSigns().first();
    EXPECT_EQ(sign.getKind(), GKTurning::eStop);
    const GKPoints ends = section->getExtremePoints();
    const GKPoint& t = view->getGeneralTranslation();
    const double* at = sign.getTranslation();
    const bool onEndCorner = std::hypot(at[0] + t.x - ends[2].x, at[1] + t.y - ends[2].y) < 1e-6
        || std::hypot(at[0] + t.x - ends[3].x, at[1] + t.y - ends[3].y) < 1e-6;
    EXPECT_TRUE(onEndCorner);
    EXPECT_NEAR(sign.getZRotation(), section->getExitAngle() * 180.0 / M_PI, 1e-9);
}

TEST_F(G3DSectionDrawerGLTest, SignsShowOnlyInTheTexturedDrawing)
{
    QVector<GKTurning*> turnings;
    GKSection* section = sectionWithTurnings(turnings);
    ASSERT_NE(section, nullptr) << "the demo has turnings";
    auto* drawer = dynamic_cast<G3DGKSectionDrawer*>(view->getDrawers().value(section->getId()));
    ASSERT_NE(drawer, nullptr);
    // The section's end seen from above, so that the frustum test keeps it.
    lookDownAt(section->getPoints().last(), 80.0);
    auto polygons = [&](G3DView::G3DRenderMode mode) {
        view->setRenderMode(mode);
        section->increaseTick();
        beginScene();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-1e5, 1e5, -1e5, 1e5, -1e5, 1e5);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        G3DDrawContext context(view);
        drawer->updateGeometry(view);
        const size_t count = feedback([&] { drawer->draw(context); }).size();
        endScene();
        return count;
    };
    const size_t plain = polygons(G3DView::eSolid);
    ASSERT_GT(plain, 0u);
    EXPECT_EQ(polygons(G3DView::eSolidLowLOD), plain);
    turnings.first()->setWarningIndicator(GKTurning::eStop);
    EXPECT_EQ(polygons(G3DView::eSolidLowLOD), plain);
    EXPECT_GT(polygons(G3DView::eSolid), plain);
    view->setRenderMode(G3DView::eSolid);
}

TEST_F(G3DSectionDrawerGLTest, SignsDrawTheirBoardOfTheKindAndLeaveTheMatrixAlone)
{
    beginScene();
    auto count = [&](GKTurning::GKWarningIndicator kind) {
        G3DSign sign(kind);
        sign.setTranslation(0.5, 0.0, 0.0);
        sign.setZRotation(30.0);
        GLdouble before[16];
        GLdouble after[16];
        glGetDoublev(GL_MODELVIEW_MATRIX, before);
        const size_t polygons = feedback([&] { sign.draw(view); }).size();
        glGetDoublev(GL_MODELVIEW_MATRIX, after);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(before[i], after[i]) << int(kind);
        return polygons;
    };
    const size_t pole = count(GKTurning::eNone);
    EXPECT_EQ(pole, 8u); // a strip of ten vertices
    const size_t giveWay = count(GKTurning::eGiveWay);
    const size_t stop = count(GKTurning::eStop);
    EXPECT_GT(giveWay, pole);
    EXPECT_GT(stop, giveWay);
    EXPECT_EQ(count(GKTurning::eTurnOnRed), stop);
    EXPECT_EQ(count(GKTurning::GKWarningIndicator(7)), pole);
    endScene();
}

TEST_F(G3DSectionDrawerGLTest, WallsSeenFromBehindMirrorTheirTextureOnlyWhileDrawn)
{
    beginScene();
    GKTexture texture(QImage(4, 4, QImage::Format_RGBA8888), 0);
    G3DBlockWall wall(&texture);
    wall.addQuad();
    const float corners[4][5]
        = { { 2, 0, 0, 0, 0 }, { 2, 1, 0, 0, 1 }, { 0, 1, 1, 0, 1 }, { 0, 0, 1, 0, 0 } };
    for (int k = 0; k < 4; ++k) {
        G3DWallVertex& v = wall.getQuad(0).v[k];
        v.s = corners[k][0];
        v.t = corners[k][1];
        v.x = corners[k][2];
        v.y = corners[k][3];
        v.z = corners[k][4];
    }
    wall.computeNormals();
    EXPECT_NEAR(wall.getQuad(0).v[0].ny, 1.0f, 1e-6); // (p1 − p0) × (p2 − p1)
    auto sValues = [&](const GKPoint& eye) {
        std::vector<double> values;
        for (const auto& polygon : feedback([&] { wall.drawTexturedFacing(eye); })) {
            for (const FedVertex& vertex : polygon)
                values.push_back(vertex.s);
        }
        return values;
    };
    const std::vector<double> front = sValues(GKPoint(0.5, 5.0, 0.5));
    ASSERT_FALSE(front.empty());
    EXPECT_GE(*std::min_element(front.begin(), front.end()), 0.0);
    const std::vector<double> behind = sValues(GKPoint(0.5, -5.0, 0.5));
    EXPECT_NEAR(*std::min_element(behind.begin(), behind.end()), -2.0, 1e-6);
    EXPECT_EQ(wall.getQuad(0).v[0].s, 2.0f);
    EXPECT_EQ(wall.getQuad(0).v[1].s, 2.0f);

    // Without a texture both textured drawings are the solid one.
    G3DBlockWall plain(nullptr);
    plain.addQuad();
    plain.getQuad(0) = wall.getQuad(0);
    EXPECT_EQ(feedback([&] { plain.drawTextured(); }).size(), feedback([&] { plain.drawSolid(); }).size());
    EXPECT_EQ(feedback([&] { plain.drawTexturedFacing(GKPoint(0, -5, 0)); }).size(),
        feedback([&] { plain.drawSolid(); }).size());

    // A double-textured wall shows the side the eye is on.
    GLuint names[2];
    glGenTextures(2, names);
    GKTexture backNamed(QImage(4, 4, QImage::Format_RGBA8888), names[0]);
    GKTexture frontNamed(QImage(4, 4, QImage::Format_RGBA8888), names[1]);
    G3DDoubleTexturedWall sided(&backNamed, &frontNamed);
    sided.setCorners(GKPoint(0, 0, 0), GKPoint(1, 0, 0), 2.0, 3.0);
    sided.setTextureCoordinates(1, 3, 0, 0, 0, 0);
    GLint bound = 0;
    sided.drawTextured(GKPoint(0.5, -5, 3));
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), names[0]);
    sided.drawTextured(GKPoint(0.5, 5, 3));
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), names[1]);
    EXPECT_EQ(sided.getVertex(0).s, 1.0f);
    glDeleteTextures(2, names);
    endScene();
}

TEST(G3DPrimitivesTest, DoubleTexturedWallCoordinatesAndPlane)
{
    struct Case
    {
        float length, height, textureWidth, textureHeight;
        int along, up;
        float s, t;
    };
    const Case cases[] = {
        { 10, 4, 2, 2, 3, 2, 3, 2 }, // fixed repetitions win
        { 10, 4, 0, 0, 0, 0, 1, 1 }, // a texture without size shows once
        { 10, 4, 2, 8, 0, 0, 5, 0.5 }, // else the wall's size over the texture's
        { 10, 4, 2, 8, 3, 0, 5, 0.5 }, // one repetition alone does not count
    };
    for (const Case& c : cases) {
        G3DDoubleTexturedWall wall(nullptr, nullptr);
        wall.setCorners(GKPoint(1, 0, 0), GKPoint(1, 4, 0), 2.0, 3.0);
        wall.setTextureCoordinates(c.length, c.height, c.textureWidth, c.textureHeight, c.along, c.up);
        const float expected[4][2] = { { c.s, 0 }, { c.s, c.t }, { 0, c.t }, { 0, 0 } };
        for (int k = 0; k < 4; ++k) {
            EXPECT_FLOAT_EQ(wall.getVertex(k).s, expected[k][0]) << k;
            EXPECT_FLOAT_EQ(wall.getVertex(k).t, expected[k][1]) << k;
        }
    }
    G3DDoubleTexturedWall wall(nullptr, nullptr);
    wall.setCorners(GKPoint(1, 0, 0), GKPoint(1, 4, 0), 2.0, 3.0);
    // Up then along +y: the normal points to −x, and the plane is x = 1.
    EXPECT_FLOAT_EQ(wall.getVertex(0).nx, -1.0f);
    EXPECT_FLOAT_EQ(wall.getVertex(2).z, 5.0f);
    EXPECT_DOUBLE_EQ(wall.getPlaneOffset(), 1.0);
}

TEST(G3DPrimitivesTest, PolygonNormalComesFromTheFirstProperTriangle)
{
    G3DPolygon polygon;
    for (const GKPoint& p : { GKPoint(0, 0, 0), GKPoint(1, 0, 0), GKPoint(2, 0, 0), GKPoint(2, 1, 0) })
        polygon.addVertex(float(p.x), float(p.y), float(p.z));
    const GKVector& normal = polygon.getNormal();
    EXPECT_DOUBLE_EQ(normal.getZ(), 1.0);

    polygon.clear();
    EXPECT_EQ(polygon.getNbVertexs(), 0);
    for (int i = 0; i < 4; ++i)
        polygon.addVertex(float(i), float(i), 0.0f);
    EXPECT_DOUBLE_EQ(polygon.getNormal().getLength(), 0.0);

    G3DLine segments(0, 0, 0, 1, 2, 3, false);
    segments.scaleVertexs(2, 1, 0.5f);
    const GKPoint& end = segments.getVertexs().last();
    EXPECT_DOUBLE_EQ(end.x, 2.0);
    EXPECT_DOUBLE_EQ(end.y, 2.0);
    EXPECT_DOUBLE_EQ(end.z, 1.5);
    EXPECT_FALSE(segments.isStrip());
}
