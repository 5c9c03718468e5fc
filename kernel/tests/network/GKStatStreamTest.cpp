// Statistics streams: created and deleted through their own commands, stored as the routes they are.
#include "kernel/network/GKStatStream.h"
#include "kernel/commands/demand/GKStatStreamDelCmd.h"
#include "kernel/tests/network/NetworkTestSupport.h"

#include <memory>

class GKStatStreamTest : public NetworkModelTest
{
};

TEST_F(GKStatStreamTest, CreationAndDeletionCommands)
{
    auto* stream = dynamic_cast<GKStatStream*>(createThroughCommand(
        "GKStatStream", "GKModel::statStreams", QStringLiteral("New Statistical Stream")));
    ASSERT_NE(stream, nullptr);
    EXPECT_TRUE(stream->isA(QStringLiteral("GKRoute")));

    std::unique_ptr<GKObjectDelCmd> deletion(stream->getDelCmd());
    ASSERT_NE(dynamic_cast<GKStatStreamDelCmd*>(deletion.get()), nullptr);
    EXPECT_EQ(deletion->getObject(), stream);
    const unsigned int id = stream->getId();
    deletion->doit();
    EXPECT_EQ(model->getCatalog().find(id), nullptr);
    deletion->undoit();
    EXPECT_EQ(model->getCatalog().find(id), stream);
}

TEST_F(GKStatStreamTest, RecordKeepsTheSectionsAsARouteDoes)
{
    GKSection* a = straightSection(100.0, 1);
    GKSection* b = newSection(polyline({ GKPoint(110, 0, 0), GKPoint(200, 0, 0) }), 1);
    auto* stream = create<GKStatStream>("GKStatStream");
    ASSERT_NE(stream, nullptr);
    stream->setRoute({ a, b, a });
    auto* copy = create<GKStatStream>("GKStatStream");
    ASSERT_TRUE(recordRoundTrip(stream, copy, model));
    EXPECT_EQ(copy->getRoute(), stream->getRoute());
}
