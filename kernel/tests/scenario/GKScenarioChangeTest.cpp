// Traffic-management actions: defaults, fitting to the section, lane closures and turnings, stored forms,
// their policy and the deletions that reach them.
#include "kernel/scenario/GKScenarioChange.h"
#include "kernel/commands/objects/GKObjectConnectionDelCmd.h"
#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/core/GKFolder.h"
#include "kernel/demand/GKCentroidConfiguration.h"
#include "kernel/demand/GKODRoute.h"
#include "kernel/network/GKCentroid.h"
#include "kernel/network/GKProblemNet.h"
#include "kernel/scenario/GKDemandModification.h"
#include "kernel/scenario/GKDestinationChange.h"
#include "kernel/scenario/GKForceTurning.h"
#include "kernel/scenario/GKGenericExperiment.h"
#include "kernel/scenario/GKGenericScenario.h"
#include "kernel/scenario/GKLaneClosingChange.h"
#include "kernel/scenario/GKPolicy.h"
#include "kernel/scenario/GKSectionIncident.h"
#include "kernel/scenario/GKSpeedChange.h"
#include "kernel/scenario/GKStrategy.h"
#include "kernel/scenario/GKTurningClosingChange.h"
#include "kernel/tests/network/NetworkTestSupport.h"
#include "kernel/tests/support/StreamTestSupport.h"

#include <memory>

class GKScenarioChangeTest : public NetworkModelTest
{
protected:
    void SetUp() override
    {
        NetworkModelTest::SetUp();
        section = straightSection(100, 3);
        auto* strategy = create<GKStrategy>("GKStrategy");
        policy = create<GKPolicy>("GKPolicy");
        strategy->addPolicy(policy);
    }

    template <typename T> T* action(const char* typeName)
    {
        auto* created = create<T>(QLatin1String(typeName));
        policy->addChange(created);
        return created;
    }

    GKSection* section = nullptr;
    GKPolicy* policy = nullptr;
};

TEST_F(GKScenarioChangeTest, NewActionsHaveTheirKindsDefaults)
{
    auto* incident = action<GKSectionIncident>("GKSectionIncident");
    EXPECT_EQ(incident->getFromLane(), 1);
    EXPECT_EQ(incident->getToLane(), 1);
    EXPECT_FLOAT_EQ(incident->getOffset(), 0);
    EXPECT_FLOAT_EQ(incident->getLength(), 4);
    EXPECT_EQ(incident->getComplianceLevel(), "100.0");
    for (GKSectionChange* change :
        { static_cast<GKSectionChange*>(action<GKLaneClosingChange>("GKLaneClosingChange")),
            static_cast<GKSectionChange*>(action<GKSpeedChange>("GKSpeedChange")) }) {
        EXPECT_EQ(change->getFromLane(), -1);
        EXPECT_EQ(change->getToLane(), -1);
        EXPECT_EQ(change->getFromSegment(), -1);
        EXPECT_EQ(change->getToSegment(), -1);
    }
    auto* closure = action<GKLaneClosingChange>("GKLaneClosingChange");
    EXPECT_TRUE(closure->getDataValueBool(column("GKLaneClosingChange::considerIn2LanesCFModelAtt")));
    EXPECT_EQ(closure->getPolicy(), policy);
}

TEST_F(GKScenarioChangeTest, StretchIsFittedToTheSection)
{
    struct Case
    {
        float offset, length, fittedOffset, fittedLength;
    };
    const Case cases[] = {
        { 90, 20, 90, 10 },
        { 120, 30, 70, 30 },
        { 120, 150, 0, 100 },
        { 10, 20, 10, 20 },
    };
    auto* incident = action<GKSectionIncident>("GKSectionIncident");
    incident->setSection(section);
    for (const Case& c : cases) {
        incident->setOffset(c.offset);
        incident->setLength(c.length);
        incident->adjust();
        EXPECT_NEAR(incident->getOffset(), c.fittedOffset, 1e-3) << c.offset << " " << c.length;
        EXPECT_NEAR(incident->getLength(), c.fittedLength, 1e-3) << c.offset << " " << c.length;
    }
    incident->setFromLane(5);
    incident->setToLane(7);
    incident->adjust();
    EXPECT_EQ(incident->getFromLane(), 2);
    EXPECT_EQ(incident->getToLane(), 2);

    auto* closure = action<GKLaneClosingChange>("GKLaneClosingChange");
    closure->setSection(section);
    closure->setFromLane(5);
    closure->setToLane(9);
    closure->adjust();
    EXPECT_EQ(closure->getFromLane(), 2);
    EXPECT_EQ(closure->getToLane(), 2);
    closure->setFromLane(-1);
    closure->setToLane(1);
    closure->adjust();
    EXPECT_EQ(closure->getToLane(), -1);
}

TEST_F(GKScenarioChangeTest, SectionActionsRunOnlyInsideTheScenariosSubNetwork)
{
    auto* scenario = create<GKGenericScenario>("GKGenericScenario");
    auto* experiment = create<GKGenericExperiment>("GKGenericExperiment");
    experiment->setScenario(scenario);
    auto* incident = action<GKSectionIncident>("GKSectionIncident");
    incident->setSection(section);
    EXPECT_TRUE(incident->canBeUsed(experiment));
    EXPECT_TRUE(incident->canBeUsed(nullptr));

    GKProblemNet area;
    scenario->setProblemNet(&area);
    // The section runs from (0, 0) to (100, 0).
    area.setPoints(
        polyline({ GKPoint(-10, -10, 0), GKPoint(110, -10, 0), GKPoint(110, 10, 0), GKPoint(-10, 10, 0) }));
    EXPECT_TRUE(incident->canBeUsed(experiment));
    area.setPoints(
        polyline({ GKPoint(200, 200, 0), GKPoint(300, 200, 0), GKPoint(300, 300, 0), GKPoint(200, 300, 0) }));
    EXPECT_FALSE(incident->canBeUsed(experiment));
    scenario->setProblemNet(nullptr);
}

TEST_F(GKScenarioChangeTest, LaneClosureAffectsTheTurningsOfItsLanes)
{
    GKSection* next = straightSection(50, 3);
    GKSection* other = straightSection(50, 3);
    auto* node = create<GKNode>("GKNode");
    GKTurning* left = join(node, section, next);
    left->setOriginLanes(1, 2);
    GKTurning* right = join(node, section, other);
    right->setOriginLanes(0, 1);
    GKTurning* elsewhere = join(node, other, next);
    auto* closure = action<GKLaneClosingChange>("GKLaneClosingChange");
    closure->setSection(section);
    closure->setFromLane(1);
    closure->setToLane(2);
    EXPECT_TRUE(closure->afected(left));
    EXPECT_FALSE(closure->afected(right));
    EXPECT_FALSE(closure->afected(elsewhere));
    closure->setFromLane(-1);
    EXPECT_TRUE(closure->afected(left));
    EXPECT_TRUE(closure->afected(right));
    EXPECT_FALSE(closure->afected(elsewhere));
}

TEST_F(GKScenarioChangeTest, EveryKindRestoresWhatItStored)
{
    auto* heavy = newClass(QStringLiteral("heavy"));
    auto* speed = action<GKSpeedChange>("GKSpeedChange");
    speed->setSection(section);
    speed->setSpeed(QStringLiteral("$limit"));
    speed->setComplianceLevel(QStringLiteral("80"));
    speed->setVehicleClass(heavy);
    speed->setFromLane(0);
    speed->setToLane(1);
    speed->setOffset(12.5f);
    speed->setLength(30);
    auto* read = create<GKSpeedChange>("GKSpeedChange");
    ASSERT_TRUE(recordRoundTrip(speed, read, model));
    EXPECT_EQ(read->getSection(), section);
    EXPECT_EQ(read->getSpeed(), "$limit");
    EXPECT_EQ(read->getComplianceLevel(), "80");
    EXPECT_EQ(read->getVehicleClass(), heavy);
    EXPECT_EQ(read->getPolicy(), policy);
    EXPECT_EQ(read->getFromLane(), 0);
    EXPECT_EQ(read->getToLane(), 1);
    EXPECT_FLOAT_EQ(read->getOffset(), 12.5f);
    EXPECT_FLOAT_EQ(read->getLength(), 30);

    // Before 1001 a speed change covered the whole section.
    const QByteArray old = writeRecord(speed, [&](GKDataStream& out) {
        prepareModelStream(out, model, { { "GKSpeedChange", 1000 } });
    });
    GKDataStream in(old);
    prepareModelStream(in, model, { { "GKSpeedChange", 1000 } });
    read->restore(in);
    EXPECT_EQ(read->getFromLane(), -1);
    EXPECT_EQ(read->getToSegment(), -1);
}

TEST_F(GKScenarioChangeTest, ActionsLiveInAPolicy)
{
    auto* incident = action<GKSectionIncident>("GKSectionIncident");
    incident->setPolicy(nullptr);
    const QByteArray loose
        = writeRecord(incident, [&](GKDataStream& out) { prepareModelStream(out, model); });
    // Read back without a policy it is dropped; pasted on a policy it joins it.
    for (bool onPolicy : { false, true }) {
        auto* read = create<GKSectionIncident>("GKSectionIncident");
        GKDataStream in(loose);
        prepareModelStream(in, model);
        if (onPolicy) {
            in.setMode(GKDataStream::eCopyPasteMode);
            in.setPastePlace(policy);
        }
        read->restore(in);
        EXPECT_EQ(in.isAnInvalidRestoredObject(read) != nullptr, onPolicy);
        EXPECT_EQ(read->getPolicy(), onPolicy ? policy : nullptr);
    }
}

TEST_F(GKScenarioChangeTest, DeletionsReachTheAction)
{
    auto* heavy = newClass(QStringLiteral("heavy"));
    auto* closure = action<GKLaneClosingChange>("GKLaneClosingChange");
    closure->setVehicleClass(heavy);
    EXPECT_TRUE(model->getInterests(heavy).contains(closure));
    std::unique_ptr<GKObjectConnectionDelCmd> connection(closure->getDelConnectionCmd(heavy));
    ASSERT_NE(connection, nullptr);
    connection->doit();
    EXPECT_EQ(closure->getVehicleClass(), nullptr);
    EXPECT_FALSE(model->getInterests(heavy).contains(closure));
    connection->undoit();
    EXPECT_EQ(closure->getVehicleClass(), heavy);

    std::unique_ptr<GKObjectDelCmd> command(closure->getDelCmd());
    ASSERT_NE(command, nullptr);
    command->doit();
    EXPECT_FALSE(policy->getChanges()->isInside(closure));
    command->undoit();
    EXPECT_EQ(policy->getChanges()->getContents().count(closure), 1);
}

TEST_F(GKScenarioChangeTest, CentroidActionsComeBackAsStoredAndCheckTheirConfiguration)
{
    auto* configuration = create<GKCentroidConfiguration>("GKCentroidConfiguration");
    auto* o = create<GKCentroid>("GKCentroid");
    auto* d = create<GKCentroid>("GKCentroid");
    auto* outsider = create<GKCentroid>("GKCentroid");
    configuration->addCentroid(o);
    configuration->addCentroid(d);
    GKSection* next = straightSection(50, 1);
    auto* subpath = create<GKODRoute>("GKODRoute");
    subpath->add(section);

    auto* rerouting = action<GKDestinationChange>("GKDestinationChange");
    rerouting->setSection(section);
    EXPECT_FALSE(rerouting->canBeUsed(nullptr));
    rerouting->setCentroidConfiguration(configuration);
    rerouting->setOrigin(o);
    rerouting->setDestination(d);
    rerouting->setNewDestination(o);
    EXPECT_TRUE(rerouting->canBeUsed(nullptr));
    auto* readRerouting = create<GKDestinationChange>("GKDestinationChange");
    ASSERT_TRUE(recordRoundTrip(rerouting, readRerouting, model));
    EXPECT_EQ(readRerouting->getCentroidConfiguration(), configuration);
    EXPECT_EQ(readRerouting->getNewDestination(), o);
    EXPECT_EQ(readRerouting->getSection(), section);
    rerouting->setNewDestination(outsider);
    EXPECT_FALSE(rerouting->canBeUsed(nullptr));

    auto* forced = action<GKForceTurning>("GKForceTurning");
    forced->setSection(section);
    forced->setForceType(GKForceTurning::ForceTurningTurnBased);
    forced->setNextSection(next);
    forced->setOriginalNextSection(section);
    forced->setSubpath(subpath);
    EXPECT_FALSE(forced->isSubpathCorrect());
    EXPECT_TRUE(forced->canBeUsed(nullptr));
    forced->setForceType(GKForceTurning::ForceTurningODBased);
    EXPECT_FALSE(forced->canBeUsed(nullptr));
    forced->setCentroidConfiguration(configuration);
    forced->setDestination(d);
    EXPECT_TRUE(forced->canBeUsed(nullptr));
    auto* readForced = create<GKForceTurning>("GKForceTurning");
    ASSERT_TRUE(recordRoundTrip(forced, readForced, model));
    EXPECT_EQ(readForced->getForceType(), GKForceTurning::ForceTurningODBased);
    EXPECT_EQ(readForced->getNextSection(), next);
    EXPECT_EQ(readForced->getOriginalNextSection(), section);
    EXPECT_EQ(readForced->getSubpath(), subpath);
    EXPECT_EQ(readForced->getDestination(), d);
    ASSERT_NE(GKForceTurning::sectionInPathAtt, nullptr);

    auto* modification = action<GKDemandModification>("GKDemandModification");
    EXPECT_TRUE(modification->canBeUsed(nullptr));
    modification->setCentroidConfiguration(configuration);
    modification->setOrigin(o);
    modification->setTrips(-12.5f);
    modification->setTripType(1);
    auto* readModification = create<GKDemandModification>("GKDemandModification");
    ASSERT_TRUE(recordRoundTrip(modification, readModification, model));
    EXPECT_EQ(readModification->getOrigin(), o);
    EXPECT_EQ(readModification->getDestination(), nullptr);
    EXPECT_FLOAT_EQ(readModification->getTrips(), -12.5f);
    EXPECT_EQ(readModification->getTripType(), 1);
}

TEST_F(GKScenarioChangeTest, TurningClosureCarriesItsLanesInItsColumn)
{
    // Away from the section, which runs from (0, 0) to (100, 0).
    GKSection* next = newSection(polyline({ GKPoint(200, 200, 0), GKPoint(250, 200, 0) }), 2);
    auto* o = create<GKCentroid>("GKCentroid");
    auto* d = create<GKCentroid>("GKCentroid");
    auto* closing = action<GKTurningClosingChange>("GKTurningClosingChange");
    EXPECT_TRUE(closing->getSpecificLanes().isEmpty());
    EXPECT_EQ(closing->getFromSection(), nullptr);
    const GKColumn* lanesColumn = column("GKTurningClosingChange::detailedLanes");
    ASSERT_EQ(lanesColumn, GKTurningClosingChange::detailedLanesAtt);
    EXPECT_FALSE(lanesColumn->isEditable());

    closing->setFromSection(section);
    closing->setToSection(next);
    closing->setOriginCentroid(o);
    closing->setDestinationCentroid(d);
    closing->setSpecificLanes({ 2, 0 });
    auto* read = create<GKTurningClosingChange>("GKTurningClosingChange");
    ASSERT_TRUE(recordRoundTrip(closing, read, model));
    EXPECT_EQ(closing->getDataValueString(lanesColumn), "2 0 ");
    EXPECT_EQ(read->getSpecificLanes(), (QVector<quint32> { 2, 0 }));
    EXPECT_EQ(read->getFromSection(), section);
    EXPECT_EQ(read->getToSection(), next);
    EXPECT_EQ(read->getOriginCentroid(), o);
    EXPECT_EQ(read->getDestinationCentroid(), d);
    EXPECT_EQ(read->getPolicy(), policy);

    // Older layouts, built by hand: 1000 has the two sections only, 1001 one more reference that is skipped;
    // parts of the lanes text that are not whole numbers of 0 or more are dropped.
    closing->setDataValue(lanesColumn, QVariant(QStringLiteral("1 x -3  4")));
    for (unsigned int version : { 1000u, 1001u }) {
        QByteArray data;
        {
            GKDataStream out(&data, QIODevice::WriteOnly);
            prepareModelStream(out, model, { { "GKTurningClosingChange", version } });
            closing->GKScenarioChange::store(out);
            out.storeReference(next, GKDataStream::eReferencedObject);
            out.storeReference(section, GKDataStream::eReferencedObject);
            if (version == 1001)
                out.storeReference(o, GKDataStream::eReferencedObject);
        }
        GKDataStream in(data);
        prepareModelStream(in, model, { { "GKTurningClosingChange", version } });
        read->restore(in);
        EXPECT_TRUE(in.status() == QDataStream::Ok && in.atEnd()) << version;
        EXPECT_EQ(read->getFromSection(), next) << version;
        EXPECT_EQ(read->getToSection(), section) << version;
        EXPECT_EQ(read->getOriginCentroid(), nullptr) << version;
        EXPECT_EQ(read->getDestinationCentroid(), nullptr) << version;
        EXPECT_EQ(read->getSpecificLanes(), (QVector<quint32> { 1, 4 })) << version;
    }

    // Both sections must lie inside the scenario's sub-network.
    auto* scenario = create<GKGenericScenario>("GKGenericScenario");
    auto* experiment = create<GKGenericExperiment>("GKGenericExperiment");
    experiment->setScenario(scenario);
    EXPECT_TRUE(closing->canBeUsed(experiment));
    GKProblemNet area;
    scenario->setProblemNet(&area);
    area.setPoints(
        polyline({ GKPoint(-10, -10, 0), GKPoint(110, -10, 0), GKPoint(110, 10, 0), GKPoint(-10, 10, 0) }));
    EXPECT_FALSE(closing->canBeUsed(experiment));
    closing->setToSection(section);
    EXPECT_TRUE(closing->canBeUsed(experiment));
    closing->setToSection(nullptr);
    EXPECT_FALSE(closing->canBeUsed(experiment));
    scenario->setProblemNet(nullptr);
}
