#include "kernel/scene/GKTextureApplied.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKTextStream.h"
#include "kernel/tests/support/GKTextStreamTestAccess.h"

#include <QDomDocument>

#include <gtest/gtest.h>

TEST(GKTextureAppliedTest, RecordsOfOlderGeoObjectsCarryASecondName)
{
    for (unsigned int version : { 1000u, 1004u }) {
        QByteArray data;
        {
            GKDataStream out(&data, QIODevice::WriteOnly);
            out << QString("wall.png");
            if (version <= 1000)
                out << QString("unused");
            out << qint32(2) << qint32(3);
        }
        GKDataStream in(data);
        in.setTypeVersion(QStringLiteral("GKGeoObject"), version);
        GKTextureApplied texture;
        texture.restore(in);
        EXPECT_EQ(in.status(), QDataStream::Ok) << version;
        EXPECT_TRUE(in.atEnd()) << version;
        EXPECT_EQ(texture, GKTextureApplied("wall.png", 2, 3)) << version;
    }

    // Cut short: the texture keeps what it had.
    QByteArray shortData;
    {
        GKDataStream out(&shortData, QIODevice::WriteOnly);
        out << QString("wall.png") << qint32(2);
    }
    GKDataStream in(shortData);
    in.setTypeVersion(QStringLiteral("GKGeoObject"), 1004);
    GKTextureApplied kept("old.png", 1, 1);
    kept.restore(in);
    EXPECT_NE(in.status(), QDataStream::Ok);
    EXPECT_EQ(kept, GKTextureApplied("old.png", 1, 1));
}

TEST(GKTextureAppliedTest, XmlElementsReadBack)
{
    GKTextStream out;
    GKTextureApplied("a<b&c.png", 4, 5).storeXML(out);
    const QString text = GKTextStreamTestAccess::buffer(out);
    EXPECT_TRUE(text.contains("<horizontal>4</horizontal>"));
    EXPECT_TRUE(text.contains("<vertical>5</vertical>"));
    QDomDocument document;
    ASSERT_TRUE(document.setContent("<topTexture>" + text + "</topTexture>"));
    GKTextureApplied texture;
    texture.restoreXML(out, document.documentElement());
    EXPECT_EQ(texture, GKTextureApplied("a<b&c.png", 4, 5));
}
