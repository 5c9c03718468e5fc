// Sub-networks with a hand-picked section list, their counts, deletion commands and records; problems.
#include "kernel/network/GKProblemNet.h"
#include "kernel/commands/demand/GKProblemDelCmd.h"
#include "kernel/commands/demand/GKProblemNetDelCmd.h"
#include "kernel/commands/shapes/GKPolylineDeleteVertexCmd.h"
#include "kernel/network/GKProblem.h"
#include "kernel/scenario/GKStrategy.h"
#include "kernel/tests/network/NetworkTestSupport.h"

#include <memory>

class GKProblemNetTest : public NetworkModelTest
{
protected:
    void SetUp() override
    {
        NetworkModelTest::SetUp();
        net = create<GKProblemNet>("GKProblemNet");
        ASSERT_NE(net, nullptr);
        net->setPoints(polyline({ GKPoint(-10, -10, 0), GKPoint(500, -10, 0), GKPoint(500, 500, 0),
            GKPoint(250, 600, 0), GKPoint(-10, 500, 0) }));
        s1 = straightSection(100.0, 1);
        s2 = newSection(polyline({ GKPoint(110, 0, 0), GKPoint(200, 0, 0) }), 1);
        s3 = newSection(polyline({ GKPoint(110, 10, 0), GKPoint(200, 90, 0) }), 1);
        s4 = newSection(polyline({ GKPoint(300, 0, 0), GKPoint(400, 0, 0) }), 1);
        s5 = newSection(polyline({ GKPoint(410, 0, 0), GKPoint(450, 0, 0) }), 1);
        junction = create<GKNode>("GKNode");
        join(junction, s1, s2);
        join(junction, s1, s3);
        other = create<GKNode>("GKNode");
        join(other, s4, s5);
    }

    GKProblemNet* net = nullptr;
    GKSection *s1 = nullptr, *s2 = nullptr, *s3 = nullptr, *s4 = nullptr, *s5 = nullptr;
    GKNode* junction = nullptr;
    GKNode* other = nullptr;
};

TEST_F(GKProblemNetTest, ManualListKeepsEachIdOnce)
{
    EXPECT_FALSE(net->usingManualSections());
    EXPECT_EQ(net->getPenColor(), QColor(255, 0, 0, 255));
    net->addManualSection(7);
    net->addManualSection(9);
    net->addManualSection(7);
    EXPECT_EQ(net->getManualSections(), (QVector<unsigned int> { 7, 9 }));
    net->removeManualSection(8);
    net->removeManualSection(7);
    EXPECT_EQ(net->getManualSections(), (QVector<unsigned int> { 9 }));
    EXPECT_TRUE(net->containsManualSection(9));
}

TEST_F(GKProblemNetTest, ManualSectionsDecideMembershipWhileTheFlagIsOn)
{
    net->setManualSections({ s1->getId(), s3->getId(), s4->getId(), 999999u });
    net->useManualSections(true);
    EXPECT_TRUE(net->isNodeInside(junction));
    EXPECT_FALSE(net->isNodeInside(other));
    const QSet<GKGeoObject*> selected = net->classifyObjects(GKPolygon::eNetworkObjects, nullptr);
    // s2 comes in through the junction's other turning; s5 does not, as s4's node is not selected.
    EXPECT_EQ(selected, (QSet<GKGeoObject*> { s1, s2, s3, s4, junction }));
    net->count();
    EXPECT_EQ(net->getNbSections(), 4u);
    EXPECT_EQ(net->getNbAllNodes(), 1u);
    EXPECT_EQ(net->getNbNodes(), 1u);

    net->setManualSections({ s1->getId(), s4->getId() });
    EXPECT_FALSE(net->isNodeInside(junction));
}

TEST_F(GKProblemNetTest, DeletionOfVerticesOrOfTheWholeSubNetwork)
{
    net->selectedPoint(0, true);
    net->selectedPoint(1, true);
    std::unique_ptr<GKObjectDelCmd> vertices(net->getDelCmd());
    EXPECT_NE(dynamic_cast<GKPolylineDeleteVertexCmd*>(vertices.get()), nullptr);
    net->selectedPoint(2, true);
    std::unique_ptr<GKObjectDelCmd> whole(net->getDelCmd());
    EXPECT_NE(dynamic_cast<GKProblemNetDelCmd*>(whole.get()), nullptr);
    EXPECT_EQ(whole->getObject(), net);
}

TEST_F(GKProblemNetTest, ProblemCreationAndDeletionCommands)
{
    auto* problem = dynamic_cast<GKProblem*>(
        createThroughCommand("GKProblem", "GKModel::problems", QStringLiteral("New Problem")));
    ASSERT_NE(problem, nullptr);
    std::unique_ptr<GKObjectDelCmd> deletion(problem->getDelCmd());
    ASSERT_NE(dynamic_cast<GKProblemDelCmd*>(deletion.get()), nullptr);
    EXPECT_EQ(deletion->getObject(), problem);

    // A strategy's record names the problem it addresses.
    auto* strategy = create<GKStrategy>("GKStrategy");
    strategy->setProblem(problem);
    auto* read = create<GKStrategy>("GKStrategy");
    ASSERT_TRUE(recordRoundTrip(strategy, read, model));
    EXPECT_EQ(read->getProblem(), problem);
}

TEST_F(GKProblemNetTest, DoesNotMove)
{
    const GKPoints before = net->getPoints();
    net->translate(GKPoint(5, 5, 0));
    EXPECT_EQ(net->getPoints(), before);
}

TEST_F(GKProblemNetTest, RecordKeepsTheManualListFromVersion1001)
{
    net->setManualSections({ s2->getId(), s1->getId() });
    net->useManualSections(true);
    auto* copy = create<GKProblemNet>("GKProblemNet");
    ASSERT_TRUE(recordRoundTrip(net, copy, model));
    EXPECT_TRUE(copy->usingManualSections());
    EXPECT_EQ(copy->getManualSections(), net->getManualSections());
    EXPECT_EQ(copy->getPoints().size(), 5);
    ASSERT_NE(copy->getRootFolder(), nullptr);

    // Version 1000 carries the outline and the folder only.
    QByteArray data;
    {
        GKDataStream out(&data, QIODevice::WriteOnly);
        prepare(out);
        net->GKPolygon::store(out);
        out.storeReference(net->getCreateRootFolder(), GKDataStream::eReferencedObject);
    }
    GKDataStream in(data);
    auto* old = create<GKProblemNet>("GKProblemNet");
    read(in, old, { { "GKProblemNet", 1000 } });
    EXPECT_TRUE(in.status() == QDataStream::Ok && in.atEnd());
    EXPECT_FALSE(old->usingManualSections());
    EXPECT_TRUE(old->getManualSections().isEmpty());
}

TEST_F(GKProblemNetTest, DamagedCountReadsNoManualSections)
{
    QByteArray data;
    {
        GKDataStream out(&data, QIODevice::WriteOnly);
        prepare(out);
        net->GKPolygon::store(out);
        out.storeReference(net->getCreateRootFolder(), GKDataStream::eReferencedObject);
        out << qint8(1) << qint32(0x7fffffff) << quint32(s1->getId());
    }
    GKDataStream in(data);
    auto* copy = create<GKProblemNet>("GKProblemNet");
    read(in, copy);
    EXPECT_TRUE(copy->getManualSections().isEmpty());
}

TEST_F(GKProblemNetTest, DeletedSectionLeavesTheManualListUntilUndo)
{
    net->setManualSections({ s2->getId(), s1->getId() });
    std::unique_ptr<GKObjectDelCmd> deletion(s2->getDelCmd());
    ASSERT_NE(deletion, nullptr);
    deletion->doit();
    EXPECT_EQ(net->getManualSections(), (QVector<unsigned int> { s1->getId() }));
    deletion->undoit();
    EXPECT_TRUE(net->containsManualSection(s2->getId()));
    EXPECT_EQ(net->getManualSections().size(), 2);
}
