#include "kernel/geometry/GKExtrudedPolygon.h"
#include "kernel/commands/shapes/GKExtrudedPolygonDelCmd.h"
#include "kernel/commands/shapes/GKPolylineDeleteVertexCmd.h"
#include "kernel/tests/geometry/ExtrudedShapeTestSupport.h"

#include <memory>

class GKExtrudedPolygonTest : public ExtrudedShapeTest
{
protected:
    void SetUp() override
    {
        ExtrudedShapeTest::SetUp();
        prism = create<GKExtrudedPolygon>("GKExtrudedPolygon");
        ASSERT_NE(prism, nullptr);
        prism->setPoints(outline({ 0, 0, 0, 0 }));
    }

    /// The record as an older program wrote it: the polygon, then the fields of that version.
    QByteArray oldRecord(unsigned int version, float height, bool distinguish)
    {
        QByteArray data;
        GKDataStream out(&data, QIODevice::WriteOnly);
        prepare(out);
        prism->GKPolygon::store(out);
        if (version < 1003)
            out << height;
        out << qint8(distinguish ? 1 : 0);
        if (version > 1000) {
            out << qint32(1) << qint32(GKExtrudedPolygon::allFaces);
            GKTextureApplied("brick.png", 2, 3).store(out);
        }
        return data;
    }

    GKExtrudedPolygon* prism = nullptr;
};

TEST_F(GKExtrudedPolygonTest, HeightColumnIsRegistered)
{
    const GKColumn* height = GKExtrudedPolygon::heightAtt;
    ASSERT_NE(height, nullptr);
    EXPECT_EQ(height->getName(), "GKExtrudedPolygon::heightAtt");
    EXPECT_EQ(height->getExternalName(), "Height");
    EXPECT_EQ(height->getStoreType(), GKColumn::eExternal);
    EXPECT_EQ(height->getConversion(), GKColumn::eLengthConversion);
    EXPECT_EQ(model->getType("GKExtrudedPolygon")->getColumn(height->getName(), GKType::eOnlyThisType), height);
}

TEST_F(GKExtrudedPolygonTest, HeightCarriesTheOutline)
{
    EXPECT_DOUBLE_EQ(prism->getHeight(), 0.0);
    const unsigned int tick = prism->getTick();
    prism->setHeight(3.0);
    EXPECT_DOUBLE_EQ(prism->getHeight(), 3.0);
    EXPECT_EQ(zs(prism->getPoints()), QVector<double>({ 3, 3, 3, 3 }));
    EXPECT_GT(prism->getTick(), tick);
    prism->setDataValue(GKExtrudedPolygon::heightAtt, QVariant(1.0));
    EXPECT_EQ(zs(prism->getPoints()), QVector<double>({ 1, 1, 1, 1 }));
    EXPECT_DOUBLE_EQ(prism->getHeight(), 1.0);

    // Other columns go to the polygon without touching the outline.
    prism->setDataValue(GKPolygon::brushStyleAttr, QVariant(1));
    EXPECT_EQ(prism->getBrushStyle(), 1);
    EXPECT_EQ(zs(prism->getPoints()), QVector<double>({ 1, 1, 1, 1 }));
    // Written without the setter (as old records are read), the height moves nothing.
    prism->setDataValueDouble(GKExtrudedPolygon::heightAtt, 9.0);
    EXPECT_EQ(zs(prism->getPoints()), QVector<double>({ 1, 1, 1, 1 }));
}

TEST_F(GKExtrudedPolygonTest, AltitudeMarksTheObjectModified)
{
    prism->setStatus(GKObject::eSaved);
    const unsigned int tick = prism->getTick();
    prism->setAltitude(7.5);
    EXPECT_DOUBLE_EQ(prism->getAltitude(), 7.5);
    EXPECT_EQ(prism->getStatus(), GKObject::eModified);
    EXPECT_GT(prism->getTick(), tick);
    EXPECT_EQ(zs(prism->getPoints()), QVector<double>({ 0, 0, 0, 0 }));
}

TEST_F(GKExtrudedPolygonTest, RecordReadsBack)
{
    prism->setHeight(4.0);
    prism->setDistinguishLateralFaces(true);
    prism->setLateralTexture("all.png", 1, 1, GKExtrudedPolygon::allFaces);
    prism->setLateralTexture("side.png", 2, 5, 2);
    const QByteArray data = write(prism);
    auto* copy = create<GKExtrudedPolygon>("GKExtrudedPolygon");
    GKDataStream in(data);
    prepare(in);
    copy->restore(in);
    EXPECT_EQ(in.status(), QDataStream::Ok);
    EXPECT_TRUE(in.atEnd());
    EXPECT_DOUBLE_EQ(copy->getHeight(), 4.0);
    EXPECT_EQ(zs(copy->getPoints()), QVector<double>({ 4, 4, 4, 4 }));
    EXPECT_TRUE(copy->getDistinguishLateralFaces());
    EXPECT_EQ(copy->getLateralTexture(2), GKTextureApplied("side.png", 2, 5));
    EXPECT_EQ(copy->getLateralTexture(GKExtrudedPolygon::allFaces), GKTextureApplied("all.png", 1, 1));
}

TEST_F(GKExtrudedPolygonTest, OlderRecordsCarryTheHeightAndLieOnTheGround)
{
    struct Case
    {
        unsigned int version;
        bool texturesRead;
        double raisedBy;
    };
    const Case cases[] = { { 1000, false, 2.5 }, { 1001, true, 2.5 }, { 1002, true, 0.0 } };
    for (const Case& c : cases) {
        const QByteArray data = oldRecord(c.version, 2.5f, true);
        auto* copy = create<GKExtrudedPolygon>("GKExtrudedPolygon");
        GKDataStream in(data);
        prepare(in, { { "GKExtrudedPolygon", c.version } });
        copy->restore(in);
        EXPECT_EQ(in.status(), QDataStream::Ok) << c.version;
        EXPECT_TRUE(in.atEnd()) << c.version;
        EXPECT_DOUBLE_EQ(copy->getHeight(), 2.5) << c.version;
        EXPECT_TRUE(copy->getDistinguishLateralFaces()) << c.version;
        EXPECT_EQ(zs(copy->getPoints()), QVector<double>(4, c.raisedBy)) << c.version;
        const GKTextureApplied expected = c.texturesRead ? GKTextureApplied("brick.png", 2, 3) : GKTextureApplied();
        EXPECT_EQ(copy->getLateralTexture(GKExtrudedPolygon::allFaces), expected) << c.version;
    }
}

TEST_F(GKExtrudedPolygonTest, DamagedTextureCountIsRefused)
{
    QByteArray data;
    {
        GKDataStream out(&data, QIODevice::WriteOnly);
        prepare(out);
        prism->GKPolygon::store(out);
        out << qint8(0) << qint32(1 << 30);
    }
    auto* copy = create<GKExtrudedPolygon>("GKExtrudedPolygon");
    GKDataStream in(data);
    prepare(in);
    copy->restore(in);
    EXPECT_NE(in.status(), QDataStream::Ok);
    EXPECT_EQ(copy->getLateralTexture(0), GKTextureApplied());
}

TEST_F(GKExtrudedPolygonTest, StreamsWithoutAltitudeDeriveItFromHeightAndLowestPoint)
{
    prism->setPoints(outline({ 10, 12, 11 }));
    prism->setDataValueDouble(GKExtrudedPolygon::heightAtt, 4.0);
    GKDataStream old;
    prepare(old, { { "GKGeoObject", 1003 } });
    prism->postRestore(old);
    EXPECT_DOUBLE_EQ(prism->getAltitude(), 6.0);
    EXPECT_EQ(zs(prism->getPoints()), QVector<double>({ 4, 6, 5 }));

    // Current streams change nothing: the polygon's own step does not take over.
    GKDataStream current;
    prepare(current);
    prism->postRestore(current);
    EXPECT_DOUBLE_EQ(prism->getAltitude(), 6.0);
    EXPECT_EQ(zs(prism->getPoints()), QVector<double>({ 4, 6, 5 }));
}

TEST_F(GKExtrudedPolygonTest, TexturesOfFaces)
{
    prism->setLateralTexture("all.png", 1, 1, GKExtrudedPolygon::allFaces);
    prism->setLateralTexture("one.png", 3, 3, 1);
    // Faces not distinguished: every face draws the shared texture.
    EXPECT_EQ(prism->getLateralTextureToApply(1).getNameWithPath(), "all.png");
    prism->setDistinguishLateralFaces(true);
    EXPECT_EQ(prism->getLateralTextureToApply(1).getNameWithPath(), "one.png");
    // Asking for a face without a texture enters an empty one, which the extension then respects.
    EXPECT_EQ(prism->getLateralTextureToApply(0), GKTextureApplied());
    prism->extendAllTextureToNotTexturedFaces();
    EXPECT_EQ(prism->getLateralTexture(0), GKTextureApplied());
    EXPECT_EQ(prism->getLateralTexture(1).getNameWithPath(), "one.png");
    EXPECT_EQ(prism->getLateralTexture(2).getNameWithPath(), "all.png");
    EXPECT_EQ(prism->getLateralTexture(3).getNameWithPath(), "all.png");
    EXPECT_EQ(prism->getLateralTexture(4), GKTextureApplied());

    auto* bare = create<GKExtrudedPolygon>("GKExtrudedPolygon");
    bare->setPoints(outline({ 0, 0, 0 }));
    bare->extendAllTextureToNotTexturedFaces();
    EXPECT_EQ(bare->getLateralTexture(0), GKTextureApplied());
}

TEST_F(GKExtrudedPolygonTest, DeletionTakesVerticesWhileThreeRemain)
{
    {
        std::unique_ptr<GKObjectDelCmd> whole(prism->getDelCmd());
        EXPECT_NE(dynamic_cast<GKExtrudedPolygonDelCmd*>(whole.get()), nullptr);
        EXPECT_EQ(whole->getObject(), prism);
    }
    prism->selectedPoint(1, true);
    {
        std::unique_ptr<GKObjectDelCmd> vertex(prism->getDelCmd());
        auto* vertices = dynamic_cast<GKPolylineDeleteVertexCmd*>(vertex.get());
        ASSERT_NE(vertices, nullptr);
        EXPECT_EQ(vertices->getIndices(), QVector<int>({ 1 }));
    }
    prism->selectedPoint(2, true);
    std::unique_ptr<GKObjectDelCmd> whole(prism->getDelCmd());
    EXPECT_NE(dynamic_cast<GKExtrudedPolygonDelCmd*>(whole.get()), nullptr);
}
