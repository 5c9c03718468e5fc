// Meterings: columns, lane states, detector lists with their interests, the records at both layouts and
// what deleting a detector leaves.
#include "kernel/network/GKMetering.h"
#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/network/GKDetector.h"
#include "kernel/tests/network/NetworkTestSupport.h"

class GKMeteringTest : public NetworkModelTest
{
protected:
    void SetUp() override
    {
        NetworkModelTest::SetUp();
        ramp = straightSection(150, 2);
        metering = create<GKMetering>("GKMetering");
        ASSERT_NE(metering, nullptr);
        metering->setSection(ramp);
        for (GKDetector*& detector : detectors) {
            detector = create<GKDetector>("GKDetector");
            detector->setSection(ramp);
            detector->setLength(2.0f);
        }
    }

    GKSection* ramp = nullptr;
    GKMetering* metering = nullptr;
    GKDetector* detectors[3] = { nullptr, nullptr, nullptr };
};

TEST_F(GKMeteringTest, ColumnsAndPlacement)
{
    EXPECT_EQ(metering->getDataValueInt(column("GKMetering::typeAtt")), int(GKMetering::eGreenTime));
    EXPECT_EQ(metering->getDataValueInt(column("GKMetering::draw3DAtt")), int(GKMetering::eTrafficLight));
    EXPECT_EQ(column("GKMetering::typeAtt")->getEnumString(3), QStringLiteral("Flow-ALINEA"));
    EXPECT_EQ(column("GKMetering::draw3DAtt")->getEnumString(1), QStringLiteral("Barrier"));
    EXPECT_TRUE(metering->allLanes() && metering->fixedLane() && metering->fixedWidth());
    EXPECT_FALSE(metering->oneLane() || metering->manyLanes() || metering->canBePlacedOutside());
    EXPECT_TRUE(model->getType("GKMetering")
                    ->isColumnBanned(column("GKGeoObject::altitudeAtt"), GKType::eOnlyThisType));
}

TEST_F(GKMeteringTest, LaneStates)
{
    metering->setState(-1, GKMetering::eState0);
    EXPECT_TRUE(metering->getStates().isEmpty());
    EXPECT_EQ(metering->getState(0), GKMetering::eState1);
    metering->setState(2, GKMetering::eState0);
    EXPECT_EQ(metering->getState(2), GKMetering::eState0);
    EXPECT_EQ(metering->getState(3), GKMetering::eState1);
    EXPECT_EQ(metering->getState(1), GKMetering::eState1);
    EXPECT_EQ(metering->getState(-4), GKMetering::eState1);
    metering->setState(-1, GKMetering::eFlashing2);
    EXPECT_EQ(metering->getStates(), QVector<GKMetering::GKMeteringState>(3, GKMetering::eFlashing2));
}

TEST_F(GKMeteringTest, DetectorListsKeepOneEntryAnIdAndTheirInterests)
{
    metering->addRampDetector(detectors[0]);
    metering->addRampDetector(detectors[0]);
    metering->addRampDetector(nullptr);
    metering->addDownstreamDetector(detectors[1]);
    metering->addDownstreamDetector(detectors[0]);
    EXPECT_EQ(metering->getRampDetectors().size(), 1);
    EXPECT_EQ(metering->getDownstreamDetectors().size(), 2);
    EXPECT_TRUE(model->getInterests(detectors[0]).contains(metering));
    metering->removeRampDetector(detectors[0]);
    // Still listed downstream: the interest stays.
    EXPECT_TRUE(model->getInterests(detectors[0]).contains(metering));
    metering->clearDownstreamDetectors();
    EXPECT_FALSE(model->getInterests(detectors[0]).contains(metering));
    EXPECT_FALSE(model->getInterests(detectors[1]).contains(metering));
}

TEST_F(GKMeteringTest, DeletingADetectorTakesItOutOfTheMetering)
{
    metering->addRampDetector(detectors[0]);
    metering->addDownstreamDetector(detectors[0]);
    metering->addDownstreamDetector(detectors[1]);
    GKObjectDelCmd* deletion = detectors[0]->getDelCmd();
    ASSERT_NE(deletion, nullptr);
    delete model->getCommander().addCommand(deletion);
    EXPECT_TRUE(metering->getRampDetectors().isEmpty());
    EXPECT_EQ(metering->getDownstreamDetectors().values(), (QList<GKDetector*> { detectors[1] }));
    model->getCommander().undoCommand();
    EXPECT_EQ(metering->getRampDetectors().values(), (QList<GKDetector*> { detectors[0] }));
    EXPECT_EQ(metering->getDownstreamDetectors().size(), 2);
    EXPECT_TRUE(model->getInterests(detectors[0]).contains(metering));

    metering->nonCommandObjectRemoved(detectors[1]);
    EXPECT_EQ(metering->getDownstreamDetectors().values(), (QList<GKDetector*> { detectors[0] }));
}

TEST_F(GKMeteringTest, RecordsAtBothLayouts)
{
    metering->setVehFlow(3);
    metering->setDataValue(column("GKMetering::typeAtt"), int(GKMetering::eFlowAlinea));
    metering->addRampDetector(detectors[0]);
    metering->addDownstreamDetector(detectors[2]);
    metering->addDownstreamDetector(detectors[1]);
    metering->setState(1, GKMetering::eState2);

    auto* copy = create<GKMetering>("GKMetering");
    ASSERT_TRUE(recordRoundTrip(metering, copy, model));
    EXPECT_EQ(copy->getVehFlow(), 3u);
    EXPECT_EQ(copy->getDataValueInt(column("GKMetering::typeAtt")), int(GKMetering::eFlowAlinea));
    EXPECT_EQ(copy->getRampDetectors(), metering->getRampDetectors());
    EXPECT_EQ(copy->getDownstreamDetectors(), metering->getDownstreamDetectors());
    EXPECT_TRUE(copy->getStates().isEmpty());
    GKDataStream stream;
    copy->postRestore(stream);
    EXPECT_TRUE(model->getInterests(detectors[2]).contains(copy));

    // The first layout ends after the platoon size.
    const QMap<QString, unsigned int> first { { "GKMetering", 1000 } };
    QByteArray data;
    {
        GKDataStream out(&data, QIODevice::WriteOnly);
        prepareModelStream(out, model, first);
        static_cast<GKSectionObject*>(metering)->GKSectionObject::store(out);
        out << qint32(0) << qint32(5);
    }
    GKDataStream in(data);
    prepareModelStream(in, model, first);
    auto* old = create<GKMetering>("GKMetering");
    old->restore(in);
    EXPECT_EQ(in.status(), QDataStream::Ok);
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(old->getVehFlow(), 5u);
    EXPECT_TRUE(old->getRampDetectors().isEmpty() && old->getDownstreamDetectors().isEmpty());
}

TEST_F(GKMeteringTest, XmlCarriesThePlatoonSize)
{
    metering->setVehFlow(4);
    GKTextStream stream;
    QDomDocument document;
    QDomElement element = writeXML(metering, stream, document);
    EXPECT_EQ(element.firstChildElement("flowVeh").text(), QStringLiteral("4"));
    GKTextStream reader;
    GKTextStreamTestAccess::addObject(reader, ramp->getId(), ramp);
    auto* copy = create<GKMetering>("GKMetering");
    QDomNode node = element;
    copy->restoreXML(reader, node);
    EXPECT_EQ(copy->getVehFlow(), 4u);
}
