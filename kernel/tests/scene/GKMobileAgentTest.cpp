#include "kernel/scene/GKMobileAgent.h"
#include "kernel/scene/GKVehicleShape3D.h"
#include "kernel/storage/GKDataStream.h"

#include <gtest/gtest.h>

TEST(GKMobileAgentTest, OutlinesOf2DShapes)
{
    GKMobileAgent agent;
    EXPECT_EQ(agent.getShape2D(0), GKMobileAgent::eBox);
    agent.clearShapes2D();
    ASSERT_EQ(agent.getShapes2D().size(), 1);
    EXPECT_EQ(agent.getShapes2D().first(), GKMobileAgent::Shape2D(0.0, GKMobileAgent::eCar));

    agent.addShape2D(2, 6.5, GKMobileAgent::eTruck);
    agent.addShape2D(0, 4.0, GKMobileAgent::eBus);
    ASSERT_EQ(agent.getShapes2D().size(), 3);
    EXPECT_EQ(agent.getShape2D(2), GKMobileAgent::eTruck);
    EXPECT_EQ(agent.getShape2D(3), GKMobileAgent::eBox);
    agent.clearShapes2D();
    ASSERT_EQ(agent.getShapes2D().size(), 1);
    EXPECT_EQ(agent.getShapes2D().first(), GKMobileAgent::Shape2D(4.0, GKMobileAgent::eBus));
}

TEST(GKMobileAgentTest, PartsOfA3DShape)
{
    GKVehicleShape3D shape;
    shape.addPart(QStringLiteral("tractor"));
    shape.setPartShapeName(2, QStringLiteral("second trailer"));
    ASSERT_EQ(shape.getParts().size(), 3);
    EXPECT_TRUE(shape.getPart(1).getShapeName().isEmpty());
    shape.removePart(1);
    ASSERT_EQ(shape.getParts().size(), 2);
    EXPECT_EQ(shape.getPart(1).getShapeName(), QStringLiteral("second trailer"));
    // Past the last part the last one goes.
    shape.removePart(7);
    ASSERT_EQ(shape.getParts().size(), 1);
    EXPECT_EQ(shape.getPart(0).getShapeName(), QStringLiteral("tractor"));
}

TEST(GKMobileAgentTest, PartsOfOlderVehicleRecordsCarryAScale)
{
    for (unsigned int version : { 1003u, 1004u }) {
        QByteArray data;
        {
            GKDataStream out(&data, QIODevice::WriteOnly);
            out.setVersion(1011);
            out << 2.0 << 9.0 << 50.0 << qint32(2) << QStringLiteral("tractor");
            if (version < 1004)
                out << 1.5;
            out << QStringLiteral("trailer");
            if (version < 1004)
                out << 1.5;
        }
        GKDataStream in(data);
        in.setVersion(1011);
        in.setTypeVersion(QStringLiteral("GKVehicle"), version);
        GKVehicleShape3D shape;
        shape.restore(in, nullptr);
        EXPECT_TRUE(in.atEnd()) << version;
        EXPECT_EQ(shape.getTo(), 9.0);
        EXPECT_EQ(shape.getPercentage(), 50.0);
        ASSERT_EQ(shape.getParts().size(), 2) << version;
        EXPECT_EQ(shape.getPart(1).getShapeName(), QStringLiteral("trailer"));
    }
}
