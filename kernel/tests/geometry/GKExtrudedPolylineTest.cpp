#include "kernel/geometry/GKExtrudedPolyline.h"
#include "kernel/commands/shapes/GKExtrudedPolylineDelCmd.h"
#include "kernel/commands/shapes/GKPolylineDeleteVertexCmd.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/tests/geometry/ExtrudedShapeTestSupport.h"

#include <QMimeData>

#include <memory>

class GKExtrudedPolylineTest : public ExtrudedShapeTest
{
protected:
    void SetUp() override
    {
        ExtrudedShapeTest::SetUp();
        wall = create<GKExtrudedPolyline>("GKExtrudedPolyline");
        ASSERT_NE(wall, nullptr);
        wall->setPoints(outline({ 1, 1, 1, 1 }));
    }

    GKExtrudedPolyline* wall = nullptr;
};

TEST_F(GKExtrudedPolylineTest, HeightColumnIsRegisteredAndCarriesTheOutline)
{
    const GKColumn* height = GKExtrudedPolyline::heightAtt;
    ASSERT_NE(height, nullptr);
    EXPECT_EQ(height->getName(), "GKExtrudedPolyline::heightAtt");
    EXPECT_EQ(height->getExternalName(), "Height");
    EXPECT_EQ(height->getStoreType(), GKColumn::eExternal);
    EXPECT_EQ(height->getConversion(), GKColumn::eLengthConversion);

    EXPECT_DOUBLE_EQ(wall->getHeight(), 0.0);
    wall->setHeight(2.0);
    EXPECT_EQ(zs(wall->getPoints()), QVector<double>({ 3, 3, 3, 3 }));
    wall->setHeight(0.5);
    EXPECT_EQ(zs(wall->getPoints()), QVector<double>({ 1.5, 1.5, 1.5, 1.5 }));
    EXPECT_DOUBLE_EQ(wall->getHeight(), 0.5);
}

TEST_F(GKExtrudedPolylineTest, RecordReadsBack)
{
    wall->setHeight(3.0);
    wall->setDistinguishLateralFaces(true);
    wall->setDistinguishFrontAndBack(true);
    wall->setLateralTexture("front.png", 1, 2, 0);
    wall->setLateralTexture("back-all.png", 4, 4, GKExtrudedPolyline::allFacesBack);
    wall->setLateralTextureBack("back.png", 3, 1, 2);
    wall->setBrushColor(QColor("#336699"));
    const QByteArray data = write(wall);
    auto* copy = create<GKExtrudedPolyline>("GKExtrudedPolyline");
    GKDataStream in(data);
    prepare(in);
    copy->restore(in);
    EXPECT_EQ(in.status(), QDataStream::Ok);
    EXPECT_TRUE(in.atEnd());
    EXPECT_DOUBLE_EQ(copy->getHeight(), 3.0);
    EXPECT_EQ(zs(copy->getPoints()), QVector<double>({ 4, 4, 4, 4 }));
    EXPECT_TRUE(copy->getDistinguishLateralFaces());
    EXPECT_TRUE(copy->getDistinguishFrontAndBack());
    EXPECT_EQ(copy->getLateralTexture(0), GKTextureApplied("front.png", 1, 2));
    EXPECT_EQ(copy->getLateralTexture(GKExtrudedPolyline::allFacesBack), GKTextureApplied("back-all.png", 4, 4));
    EXPECT_EQ(copy->getLateralTextureBack(2), GKTextureApplied("back.png", 3, 1));
    EXPECT_EQ(copy->getBrushColor(), QColor("#336699"));

    // The clone is the base polyline's: faces, textures and colour stay behind.
    std::unique_ptr<GKObject> cloned(wall->clone());
    auto* clone = dynamic_cast<GKExtrudedPolyline*>(cloned.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_FALSE(clone->getDistinguishLateralFaces());
    EXPECT_EQ(clone->getBrushColor(), QColor(Qt::black));
    EXPECT_EQ(clone->getPoints(), wall->getPoints());
    model->getCatalog().remove(clone);
}

TEST_F(GKExtrudedPolylineTest, OlderRecordsKeepTheHeightBesideTheOutline)
{
    QByteArray data;
    {
        GKDataStream out(&data, QIODevice::WriteOnly);
        prepare(out);
        wall->GKPolyline::store(out);
        out << 2.5f << qint8(1) << qint8(0) << qint32(0) << qint32(0) << QColor(Qt::red);
    }
    auto* copy = create<GKExtrudedPolyline>("GKExtrudedPolyline");
    GKDataStream in(data);
    prepare(in, { { "GKExtrudedPolyline", 1001 } });
    copy->restore(in);
    EXPECT_EQ(in.status(), QDataStream::Ok);
    EXPECT_TRUE(in.atEnd());
    EXPECT_DOUBLE_EQ(copy->getHeight(), 2.5);
    EXPECT_EQ(zs(copy->getPoints()), QVector<double>({ 1, 1, 1, 1 }));
    EXPECT_TRUE(copy->getDistinguishLateralFaces());
    EXPECT_EQ(copy->getBrushColor(), QColor(Qt::red));
}

TEST_F(GKExtrudedPolylineTest, DamagedBackTexturesLeaveTheColourAlone)
{
    QByteArray data;
    {
        GKDataStream out(&data, QIODevice::WriteOnly);
        prepare(out);
        wall->GKPolyline::store(out);
        out << qint8(0) << qint8(0) << qint32(0) << qint32(-5);
    }
    auto* copy = create<GKExtrudedPolyline>("GKExtrudedPolyline");
    copy->setBrushColor(Qt::green);
    GKDataStream in(data);
    prepare(in);
    copy->restore(in);
    EXPECT_NE(in.status(), QDataStream::Ok);
    EXPECT_EQ(copy->getBrushColor(), QColor(Qt::green));
}

TEST_F(GKExtrudedPolylineTest, BackFacesFollowTheFrontMapUnlessFacesAreDistinguished)
{
    wall->setLateralTexture("front-all.png", 1, 1, GKExtrudedPolyline::allFaces);
    wall->setLateralTexture("back-all.png", 1, 1, GKExtrudedPolyline::allFacesBack);
    wall->setLateralTextureBack("back-2.png", 1, 1, 2);
    for (int face = 0; face < 3; ++face) {
        EXPECT_EQ(wall->getLateralTextureToApply(face).getNameWithPath(), "front-all.png") << face;
        EXPECT_EQ(wall->getLateralTextureToApplyBack(face).getNameWithPath(), "back-all.png") << face;
    }
    wall->setDistinguishLateralFaces(true);
    EXPECT_EQ(wall->getLateralTextureToApplyBack(2).getNameWithPath(), "back-2.png");
    EXPECT_EQ(wall->getLateralTextureToApplyBack(1), GKTextureApplied());
    EXPECT_EQ(wall->getLateralTextureToApply(1), GKTextureApplied());
}

TEST_F(GKExtrudedPolylineTest, SharedTextureExtendsToFacesWithout)
{
    wall->setLateralTexture("all.png", 1, 1, GKExtrudedPolyline::allFaces);
    wall->setLateralTexture("one.png", 2, 2, 1);
    wall->extendAllTextureToNotTexturedFaces();
    for (int face : { 0, 2, 3 })
        EXPECT_EQ(wall->getLateralTexture(face), GKTextureApplied("all.png", 1, 1)) << face;
    EXPECT_EQ(wall->getLateralTexture(1), GKTextureApplied("one.png", 2, 2));
    EXPECT_EQ(wall->getLateralTexture(4), GKTextureApplied());
}

TEST_F(GKExtrudedPolylineTest, StreamsWithoutAltitudeDeriveItFromHeightAndLowestPoint)
{
    wall->setPoints(outline({ 12, 10 }));
    wall->setDataValueDouble(GKExtrudedPolyline::heightAtt, 4.0);
    GKDataStream old;
    prepare(old, { { "GKGeoObject", 1003 } });
    wall->postRestore(old);
    EXPECT_DOUBLE_EQ(wall->getAltitude(), 6.0);
    EXPECT_EQ(zs(wall->getPoints()), QVector<double>({ 6, 4 }));
}

TEST_F(GKExtrudedPolylineTest, AcceptsDroppedTextures)
{
    QMimeData texture;
    texture.setData("text/plain", "x");
    texture.setData("application/vemora-rx texture", "brick.png");
    EXPECT_TRUE(wall->canDecode(&texture));
    QMimeData other;
    other.setData("text/plain", "x");
    EXPECT_FALSE(wall->canDecode(&other));
    EXPECT_FALSE(wall->canDecode(nullptr));
}

TEST_F(GKExtrudedPolylineTest, DeletionTakesVerticesWhileThreeRemain)
{
    wall->selectedPoint(0, true);
    {
        std::unique_ptr<GKObjectDelCmd> vertex(wall->getDelCmd());
        EXPECT_NE(dynamic_cast<GKPolylineDeleteVertexCmd*>(vertex.get()), nullptr);
    }
    wall->selectedPoint(3, true);
    std::unique_ptr<GKObjectDelCmd> whole(wall->getDelCmd());
    EXPECT_NE(dynamic_cast<GKExtrudedPolylineDelCmd*>(whole.get()), nullptr);
    EXPECT_EQ(whole->getObject(), wall);
}
