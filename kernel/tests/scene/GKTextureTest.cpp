#include "kernel/scene/GKTexture.h"
#include "kernel/scene/GKTGALoader.h"
#include "kernel/tests/scene/CameraTestSupport.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextStream>

#include <memory>
#include <vector>

namespace {

// An 18-byte TGA header followed by the given bytes.
QByteArray tga(int type, int width, int height, int bits, int descriptor, const QByteArray& body,
    const QByteArray& id = QByteArray())
{
    QByteArray data(18, '\0');
    data[0] = char(id.size());
    data[2] = char(type);
    data[12] = char(width & 0xff);
    data[13] = char(width >> 8);
    data[14] = char(height & 0xff);
    data[15] = char(height >> 8);
    data[16] = char(bits);
    data[17] = char(descriptor);
    return data + id + body;
}

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

struct Loaded
{
    std::unique_ptr<unsigned char[]> pixels;
    int width = 0;
    int height = 0;
    int bits = 0;
    QByteArray asBytes(int count) const
    {
        return pixels ? QByteArray(reinterpret_cast<const char*>(pixels.get()), count) : QByteArray();
    }
};

} // namespace

class GKTextureTest : public ::testing::Test
{
protected:
    Loaded load(const QByteArray& content, const QString& name = "picture.tga")
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        Loaded result;
        result.pixels.reset(GKTGALoader::load(path, result.width, result.height, result.bits));
        return result;
    }

    QTemporaryDir folder;
};

TEST_F(GKTextureTest, TgaPixelsComeBottomRowFirstInRedGreenBlueOrder)
{
    // Blue-green-red pixels, top row first (descriptor bit 5): top row 1, 2; bottom row 3, 4.
    const QByteArray body = bytes({ 3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10 });
    Loaded top = load(tga(2, 2, 2, 24, 0x20, body, "id"));
    ASSERT_NE(top.pixels, nullptr);
    EXPECT_EQ(top.width, 2);
    EXPECT_EQ(top.height, 2);
    EXPECT_EQ(top.bits, 24);
    EXPECT_EQ(top.asBytes(12), bytes({ 7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6 }));

    // Stored bottom-up already: rows kept.
    Loaded bottom = load(tga(2, 2, 2, 24, 0x00, body));
    EXPECT_EQ(bottom.asBytes(12), bytes({ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 }));

    // Run-length encoded with single-pixel runs: the same pixels as the plain twin. Alpha stays last.
    const QByteArray plain32 = bytes({ 3, 2, 1, 9, 6, 5, 4, 9 });
    QByteArray runs = bytes({ 128, 3, 2, 1, 9, 128, 6, 5, 4, 9 });
    Loaded a = load(tga(2, 2, 1, 32, 0, plain32));
    Loaded b = load(tga(10, 2, 1, 32, 0, runs));
    ASSERT_NE(b.pixels, nullptr);
    EXPECT_EQ(a.asBytes(8), bytes({ 1, 2, 3, 9, 4, 5, 6, 9 }));
    EXPECT_EQ(b.asBytes(8), a.asBytes(8));

    // A long run and a raw packet, with a packet running past the picture.
    Loaded mixed = load(tga(10, 3, 1, 24, 0, bytes({ 129, 1, 1, 1, 1, 2, 2, 2, 3, 3, 3 })));
    ASSERT_NE(mixed.pixels, nullptr);
    EXPECT_EQ(mixed.asBytes(9), bytes({ 1, 1, 1, 1, 1, 1, 2, 2, 2 }));
}

TEST_F(GKTextureTest, UnreadableTgaFilesGiveNoPixels)
{
    const struct
    {
        const char* what;
        QByteArray content;
    } cases[] = {
        { "16 bits", tga(2, 1, 1, 16, 0, bytes({ 1, 2 })) },
        { "colour-mapped", tga(1, 1, 1, 24, 0, bytes({ 1, 2, 3 })) },
        { "short header", QByteArray(10, '\0') },
        { "short pixels", tga(2, 2, 2, 24, 0, bytes({ 1, 2, 3 })) },
        { "short runs", tga(10, 4, 1, 24, 0, bytes({ 129, 1, 1, 1 })) },
        { "huge claimed size", tga(2, 65535, 65535, 32, 0, bytes({ 1, 2, 3, 4 })) },
        { "huge claimed runs", tga(10, 65535, 65535, 32, 0, bytes({ 255, 1, 2, 3, 4 })) },
    };
    for (const auto& c : cases) {
        Loaded loaded = load(c.content);
        EXPECT_EQ(loaded.pixels, nullptr) << c.what;
    }
    int w = 0;
    int h = 0;
    int bits = 0;
    EXPECT_EQ(GKTGALoader::load(folder.filePath("absent.tga"), w, h, bits), nullptr);

    // A 16-bit texture stays unusable.
    load(tga(2, 1, 1, 16, 0, bytes({ 1, 2 })), "shallow.tga");
    GKTexture texture(folder.filePath("shallow.tga"), 0);
    EXPECT_EQ(texture.getTexWidth(), 0);
}

TEST_F(GKTextureTest, TheSideFileGivesTheWorldSize)
{
    EXPECT_TRUE(GKTGALoader::isTGA("/a/b/wall.TGA"));
    EXPECT_FALSE(GKTGALoader::isTGA("/a/b/brick.wall.tga"));
    EXPECT_EQ(GKTexture::sideFilePath("/a/b.c/brick.wall.tga"), "/a/b.c/brick.xml");

    // brick.wall.tga is read by Qt's reader (its complete suffix is wall.tga) and sizes itself from
    // brick.xml.
    const QString path = folder.filePath("brick.wall.tga");
    QImage image(3, 5, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(path, "PNG"));
    GKTexture texture(path, 0);
    EXPECT_EQ(texture.getTexWidth(), 3);
    EXPECT_EQ(texture.getTexHeight(), 5);
    EXPECT_EQ(texture.getWidth(), 0.0);

    texture.setWidthAndHeight(2.5, 3);
    QFile side(folder.filePath("brick.xml"));
    ASSERT_TRUE(side.open(QIODevice::ReadOnly));
    QTextStream in(&side);
    in.setCodec("UTF-16");
    EXPECT_EQ(in.readAll(), "<textureInfo>\n<width>2.5</width>\n<height>3</height>\n</textureInfo>\n");
    side.close();

    GKTexture reread(path, 0);
    EXPECT_EQ(reread.getWidth(), 2.5);
    EXPECT_EQ(reread.getHeight(), 3.0);

    // An unreadable picture becomes a white square.
    GKTexture broken(folder.filePath("nothing.png"), 0);
    EXPECT_EQ(broken.getTexWidth(), 128);
    EXPECT_EQ(broken.getTexHeight(), 128);

    // A picture in memory has no name and keeps its pixels.
    GKTexture inMemory(image, 0);
    EXPECT_TRUE(inMemory.getName().isEmpty());
    EXPECT_EQ(inMemory.getTexWidth(), 3);
}

TEST_F(CameraTest, ASizeChangeRedrawsEveryPolygon)
{
    auto* polygon = create<GKGeoObject>("GKPolygon");
    ASSERT_NE(polygon, nullptr);
    const unsigned int tick = polygon->getTick();
    QTemporaryDir folder;
    GKTexture texture(folder.filePath("roof.png"), 0);
    texture.setWidthAndHeight(1, 1);
    EXPECT_GT(polygon->getTick(), tick);
}
