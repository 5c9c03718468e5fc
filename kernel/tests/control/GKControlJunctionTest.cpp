// Control junctions and their phases: queries, copies, binary records by version and repair after a load.
#include "kernel/control/GKControlJunction.h"
#include "kernel/control/GKControlDetector.h"
#include "kernel/control/GKControlPhase.h"
#include "kernel/control/GKControlPlan.h"
#include "kernel/network/GKBusPreemption.h"
#include "kernel/network/GKDetector.h"
#include "kernel/tests/control/ControlTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
// The fields of a phase as an older writer put them down.
struct OldPhase
{
    float from = 0.0f;
    float duration = 10.0f;
    float minDuration = 5.0f;
    float maxDuration = 20.0f;
    bool interphase = false;
    float passageTime = 3.0f;
    float minimumGap = 1.0f;
    qint32 ring = 1;
    qint32 barrier = 1;
    unsigned int id = 0;
    unsigned int signal = 0;
    bool flashing = true;
    bool gapReduction = false;
};

void writeOldPhase(GKDataStream& out, unsigned int version, const OldPhase& p)
{
    out << p.minDuration << p.maxDuration << p.duration;
    if (version > 1010)
        out << 2.5f;
    out << qint8(p.interphase) << qint32(2) << p.passageTime << 4.0f << 1.5f << 6.0f << 7.0f << p.minimumGap
        << p.from << qint32(0) << qint8(0);
    out << qint32(p.signal ? 1 : 0);
    if (p.signal) {
        out.storeId(p.signal);
        if (version > 1007)
            out << QStringLiteral("S%1").arg(p.signal);
        if (version >= 1004)
            out << qint8(p.flashing);
    }
    out << qint32(0) << 8.0f << 9.0f << 11.0f << p.ring;
    if (version < 1003)
        out << qint32(77);
    out << p.barrier << qint8(0);
    out.storeId(p.id);
    if (version >= 1005)
        out << qint8(p.gapReduction);
}

// A junction record as an older writer put it down.
void writeOldJunction(GKDataStream& out, unsigned int version, qint32 type, float cycle,
    const QVector<OldPhase>& phases, const QVector<qint32>& barriers = {})
{
    out << type << qint8(1) << 4.0f;
    out.storeId(99);
    out << cycle << qint8(1) << qint8(0) << 3.0f;
    out << qint32(phases.size());
    for (const OldPhase& p : phases)
        writeOldPhase(out, version, p);
    out << qint32(0) << qint32(1) << qint32(barriers.size());
    for (qint32 b : barriers)
        out << b;
    out << qint8(0);
    if (version > 1006)
        out << qint32(30);
    if (version > 1011)
        out << 12.5f;
}
} // namespace

class GKControlJunctionTest : public ControlModelTest
{
protected:
    void SetUp() override
    {
        ControlModelTest::SetUp();
        plan = adopt<GKControlPlan>("GKControlPlan");
        junction.setControlPlan(plan);
    }

    GKControlPhase* addPhase(int ring, float from, float duration, unsigned int id = 0)
    {
        auto* phase = new GKControlPhase();
        phase->setIdRing(ring);
        phase->setFrom(from);
        phase->setDuration(duration);
        phase->setId(id);
        junction.addPhase(phase);
        return phase;
    }

    /// A junction read from bytes that write(stream) puts down, under the plan version.
    std::unique_ptr<GKControlJunction> readJunction(
        unsigned int version, const std::function<void(GKDataStream&)>& write, bool* ok = nullptr)
    {
        const QByteArray data = written(write, { { "GKControlPlan", version } });
        auto copy = std::make_unique<GKControlJunction>();
        copy->setControlPlan(plan);
        bool restored = false;
        read(data, [&](GKDataStream& in) { restored = copy->restore(in, plan); },
            { { "GKControlPlan", version } });
        if (ok)
            *ok = restored;
        return copy;
    }

    GKControlPlan* plan = nullptr;
    GKControlJunction junction;
};

TEST_F(GKControlJunctionTest, NewRecordsHoldTheirDefaults)
{
    EXPECT_EQ(junction.getRedPercentageInYellowTime(), 50);
    EXPECT_TRUE(junction.getSingleEntry());
    EXPECT_EQ(junction.getControlJunctionType(), GKControlJunction::eUnspecified);
    GKControlPhase phase;
    EXPECT_FLOAT_EQ(phase.getYellowTimeDuration(), -1.0f);
    EXPECT_EQ(phase.getIdRing(), -1);
    EXPECT_EQ(phase.getIdBarrier(), -1);
    EXPECT_EQ(phase.getId(), 0u);
    EXPECT_FALSE(phase.isUsingGapReduction());
}

TEST_F(GKControlJunctionTest, AddedPhaseGetsRingBarrierAndFreshId)
{
    auto* phase = new GKControlPhase();
    phase->setIdRing(-1);
    phase->setIdBarrier(0);
    const unsigned int next = model->getNewId();
    junction.addPhase(phase);
    EXPECT_EQ(phase->getIdRing(), 1);
    EXPECT_EQ(phase->getIdBarrier(), 1);
    EXPECT_GT(phase->getId(), next);
    EXPECT_EQ(phase->getControlJunction(), &junction);
    // An id the phase has is kept.
    GKControlPhase* kept = addPhase(2, 0.0f, 5.0f, 4242);
    EXPECT_EQ(kept->getId(), 4242u);
    EXPECT_EQ(kept->getIdRing(), 2);
    GKControlPhase* created = junction.createPhase();
    EXPECT_EQ(junction.getPhases().size(), 3);
    EXPECT_EQ(junction.getPhases().last(), created);
}

TEST_F(GKControlJunctionTest, PhaseQueriesByRingAndStart)
{
    GKControlPhase* a = addPhase(1, 0.0f, 20.0f);
    GKControlPhase* b = addPhase(1, 20.0f, 30.0f);
    GKControlPhase* c = addPhase(1, 50.0f, 10.0f);
    GKControlPhase* d = addPhase(2, 10.0f, 40.0f);
    GKControlPhase* e = addPhase(2, 0.0f, 10.0f);
    b->setMaxDuration(35.0f);
    c->setMaxDuration(15.0f);
    d->setRecall(GKControlPhase::eCoordRecall);

    EXPECT_EQ(junction.getPhaseIndex(a), 0);
    EXPECT_EQ(junction.getPhaseIndex(c), 2);
    EXPECT_EQ(junction.getPhaseIndex(e), 0);
    EXPECT_EQ(junction.getPhaseIndex(d), 1);
    EXPECT_EQ(junction.getNbRings(), 2);
    EXPECT_EQ(junction.getNbPhasesRing(1), 3);
    EXPECT_EQ(junction.getNbPhasesRing(3), 0);
    EXPECT_FLOAT_EQ(junction.getActuatedCycle(1), 50.0f);
    EXPECT_FLOAT_EQ(junction.getActuatedCycle(3), 0.0f);
    EXPECT_EQ(junction.getCoordinatedPhase(2), d);
    EXPECT_EQ(junction.getCoordinatedPhase(1), nullptr);
    EXPECT_EQ(junction.getPhaseById(c->getId()), c);
    EXPECT_EQ(junction.getPhaseByPos(3), d);
    EXPECT_EQ(junction.getPhaseByPos(5), nullptr);
    EXPECT_EQ(junction.getPhaseByPos(-1), nullptr);

    // Ring 1 holds three phases, so ring 2's are "4" (earliest) and "5".
    EXPECT_EQ(junction.getPhaseName(b), QStringLiteral("2"));
    EXPECT_EQ(junction.getPhaseName(e), QStringLiteral("4"));
    EXPECT_EQ(junction.getPhaseName(d), QStringLiteral("5"));
    GKControlPhase stranger;
    EXPECT_TRUE(junction.getPhaseName(&stranger).isEmpty());

    const QVector<GKControlPhase*> sorted = junction.sortPhases();
    EXPECT_EQ(sorted, (QVector<GKControlPhase*> { a, b, c, e, d }));
}

TEST_F(GKControlJunctionTest, PhasesCompareByRingThenStart)
{
    GKControlPhase* early = addPhase(1, 0.0f, 5.0f);
    GKControlPhase* late = addPhase(1, 30.0f, 5.0f);
    GKControlPhase* otherRing = addPhase(2, 0.0f, 5.0f);
    GKControlPhase* same = addPhase(1, 30.0f, 5.0f);
    EXPECT_TRUE(*early < *late);
    EXPECT_TRUE(*late < *otherRing);
    EXPECT_FALSE(*late < *same);
    EXPECT_TRUE(*late <= *same);
    EXPECT_TRUE(*late >= *same);
    EXPECT_FALSE(*late > *same);
    EXPECT_TRUE(*otherRing > *late);
    EXPECT_TRUE(*otherRing >= *early);
}

TEST_F(GKControlJunctionTest, SameStartSharesTheIndexAndIsFoundAsTheSamePhase)
{
    GKControlPhase* first = addPhase(1, 10.0f, 5.0f);
    GKControlPhase* twin = addPhase(1, 10.0f, 7.0f);
    GKControlPhase* empty = addPhase(1, 10.0f, 0.0f);
    addPhase(1, 0.0f, 10.0f);
    EXPECT_EQ(junction.getPhaseIndex(first), junction.getPhaseIndex(twin));
    EXPECT_EQ(junction.searchSamePhase(twin), first);
    EXPECT_EQ(junction.searchSamePhase(empty), nullptr);
    GKControlPhase lone;
    lone.setIdRing(1);
    lone.setFrom(11.0f);
    lone.setDuration(3.0f);
    EXPECT_EQ(junction.searchSamePhase(&lone), nullptr);
}

TEST_F(GKControlJunctionTest, BarrierIndexFollowsTheBarrierTimes)
{
    GKControlPhase* phase = addPhase(1, 45.0f, 10.0f);
    EXPECT_EQ(junction.getNbBarriers(), 1);
    EXPECT_EQ(junction.getBarrierIndex(phase), 1);
    junction.addBarrier(40);
    EXPECT_EQ(junction.getBarrierIndex(phase), 1);
    junction.addBarrier(90);
    EXPECT_EQ(junction.getNbBarriers(), 2);
    EXPECT_EQ(junction.getBarrierIndex(phase), 2);
    phase->setFrom(100.0f);
    EXPECT_EQ(junction.getBarrierIndex(phase), 1);
    junction.setBarrierTime(5, 1);
    junction.setBarrierTime(1, 120);
    EXPECT_EQ(junction.getBarriers(), (QVector<int> { 40, 120 }));
    EXPECT_EQ(junction.getBarrierIndex(phase), 2);
    junction.removeBarrier();
    junction.removeBarrier();
    junction.removeBarrier();
    EXPECT_TRUE(junction.getBarriers().isEmpty());
}

TEST_F(GKControlJunctionTest, PhaseSignalsAndControlDetectors)
{
    GKControlPhase* phase = addPhase(1, 0.0f, 10.0f);
    phase->addSignal(5, "A", false);
    phase->addSignal(6, "B", true);
    phase->addSignal(5, "A again", false);
    EXPECT_TRUE(phase->isFlashing(6));
    EXPECT_FALSE(phase->isFlashing(7));
    phase->setFlashing(5, true);
    EXPECT_TRUE(phase->getSignals().at(0).isFlashing());
    EXPECT_TRUE(phase->getSignals().at(2).isFlashing());
    phase->removeSignal(5);
    EXPECT_EQ(phase->getSignals().size(), 2);
    EXPECT_EQ(phase->getSignals().at(1).getSignalName(), QStringLiteral("A again"));
    EXPECT_TRUE(phase->findSignal(6));
    phase->removeAllSignals();
    EXPECT_FALSE(phase->findSignal(6));

    auto* loop = adopt<GKDetector>("GKDetector");
    GKControlDetector* first = phase->createControlDetector(loop);
    EXPECT_TRUE(phase->getControlDetectors().empty());
    EXPECT_FALSE(phase->addControlDetector(first));
    GKControlDetector* second = phase->createControlDetector(loop);
    EXPECT_TRUE(phase->addControlDetector(second));
    EXPECT_EQ(phase->getControlDetectors().at(loop), first);
    delete second;
    phase->removeControlDetector(first);
    EXPECT_TRUE(phase->getControlDetectors().empty());
    delete first;
}

TEST_F(GKControlJunctionTest, TurningHasGreenThroughTheNodesSignalGroups)
{
    GKSection* a = newSection();
    GKSection* b = newSection();
    GKTurning* through = newTurning(a, b);
    GKTurning* back = newTurning(b, a);
    GKNode* node = newNode({ through, back });
    GKControlPlanSignal* group = newSignal(node, "1", { through });
    GKControlPhase* phase = addPhase(1, 0.0f, 10.0f);
    phase->addSignal(group->getId(), group->getName(), false);

    EXPECT_FALSE(phase->turningHasGreen(through)) << "the junction names no node yet";
    junction.setNode(node->getId());
    EXPECT_TRUE(phase->turningHasGreen(through));
    EXPECT_FALSE(phase->turningHasGreen(back));
    junction.setNode(a->getId());
    EXPECT_FALSE(phase->turningHasGreen(through)) << "a section is no node";
}

TEST_F(GKControlJunctionTest, CloneCopiesPhasesWithTheirIdsAndServesItsOwnPhases)
{
    junction.setControlJunctionType(GKControlJunction::eActuated);
    junction.setNode(12);
    junction.setCycle(80.0f);
    junction.setOffset(7.0f);
    junction.setStartsAt(3.0f);
    junction.setRedPercentageInYellowTime(25);
    junction.setSingleEntry(false);
    junction.addBarrier(40);
    GKControlPhase* phase = addPhase(1, 0.0f, 40.0f);
    auto* loop = adopt<GKDetector>("GKDetector");
    phase->addControlDetector(phase->createControlDetector(loop));
    auto* preemption = new GKBusPreemption();
    preemption->addDwellPhase(phase);
    preemption->addPTLine(8);
    junction.addBusPreemption(preemption);

    std::unique_ptr<GKControlJunction> copy(junction.clone());
    EXPECT_EQ(copy->getControlJunctionType(), GKControlJunction::eActuated);
    EXPECT_EQ(copy->getNode(), 12u);
    EXPECT_EQ(copy->getControlPlan(), plan);
    EXPECT_FLOAT_EQ(copy->getStartsAt(), 3.0f);
    EXPECT_EQ(copy->getRedPercentageInYellowTime(), 25);
    EXPECT_FALSE(copy->getSingleEntry());
    EXPECT_EQ(copy->getBarriers(), (QVector<int> { 40 }));
    ASSERT_EQ(copy->getPhases().size(), 1);
    GKControlPhase* copied = copy->getPhases().first();
    EXPECT_NE(copied, phase);
    EXPECT_EQ(copied->getId(), phase->getId());
    EXPECT_EQ(copied->getControlJunction(), copy.get());
    ASSERT_EQ(copied->getControlDetectors().size(), 1u);
    EXPECT_NE(copied->getControlDetectors().at(loop), phase->getControlDetectors().at(loop));
    ASSERT_EQ(copy->getBusPreemptionList().size(), 1);
    EXPECT_EQ(copy->getBusPreemptionList().first()->getPTLines(), (QList<unsigned int> { 8 }));
    // The copy's pre-emption serves the copy's phase, so it outlives the original junction.
    EXPECT_EQ(copy->getBusPreemptionList().first()->getDwellPhases(), (QVector<GKControlPhase*> { copied }));
}

TEST_F(GKControlJunctionTest, RecordRoundTripsEveryField)
{
    junction.setControlJunctionType(GKControlJunction::eActuated);
    junction.setCritical(true);
    junction.setRestInRed(true);
    junction.setOffset(4.5f);
    junction.setNode(321);
    junction.setCycle(95.25f);
    junction.setYellowTime(3.5f);
    junction.setStartsAt(1.25f);
    junction.setRedPercentageInYellowTime(10);
    junction.setSingleEntry(false);
    junction.addBarrier(45);
    junction.addBarrier(95);
    GKControlPhase* one = addPhase(1, 0.0f, 40.0f);
    one->setMinDuration(10.0f);
    one->setMaxDuration(50.0f);
    one->setYellowTimeDuration(3.0f);
    one->setRecall(GKControlPhase::eMaxRecall);
    one->setPassageTime(2.0f);
    one->setHold(true);
    one->setIsDefault(true);
    one->setUsingGapReduction(true);
    one->setForceOff(38.0f);
    one->addSignal(77, "1", true);
    auto* loop = adopt<GKDetector>("GKDetector");
    GKControlDetector* record = one->createControlDetector(loop);
    record->setCallDelay(1.5f);
    one->addControlDetector(record);
    GKControlPhase* two = addPhase(2, 10.0f, 30.0f);
    two->setInterphase(true);
    // An actuated junction reads an interphase's minimum and maximum as its duration.
    two->setMinDuration(30.0f);
    two->setMaxDuration(30.0f);
    auto* preemption = new GKBusPreemption();
    preemption->addDwellPhase(two);
    preemption->addDetectorPriorityRequest(loop->getId());
    preemption->setType(GKBusPreemption::eServeAll);
    preemption->setReserveTime(4.0f);
    junction.addBusPreemption(preemption);

    const QByteArray data = written([this](GKDataStream& out) { junction.store(out, plan); });
    GKControlJunction copy;
    copy.setControlPlan(plan);
    bool ok = false;
    EXPECT_EQ(read(data, [&](GKDataStream& in) { ok = copy.restore(in, plan); }), QDataStream::Ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(written([&copy, this](GKDataStream& out) { copy.store(out, plan); }), data);
    ASSERT_EQ(copy.getPhases().size(), 2);
    EXPECT_EQ(copy.getPhases().at(0)->getControlJunction(), &copy);
    EXPECT_EQ(copy.getPhases().at(0)->getControlDetectors().begin()->first, loop);
    ASSERT_EQ(copy.getBusPreemptionList().size(), 1);
    EXPECT_EQ(copy.getBusPreemptionList().first()->getDwellPhases(),
        (QVector<GKControlPhase*> { copy.getPhases().at(1) }));
    EXPECT_EQ(copy.getBusPreemptionList().first()->getType(), GKBusPreemption::eServeAll);
}

TEST_F(GKControlJunctionTest, FixedAndActuatedJunctionsSettleTheirDurations)
{
    OldPhase green;
    green.duration = 30.0f;
    green.maxDuration = 45.0f;
    OldPhase inter;
    inter.from = 30.0f;
    inter.duration = 4.0f;
    inter.minDuration = 1.0f;
    inter.maxDuration = 9.0f;
    inter.interphase = true;
    const QVector<OldPhase> phases = { green, inter };

    auto fixed
        = readJunction(1012, [&](GKDataStream& out) { writeOldJunction(out, 1012, 2, 60.0f, phases); });
    ASSERT_EQ(fixed->getPhases().size(), 2);
    EXPECT_FLOAT_EQ(fixed->getPhases().at(0)->getMaxDuration(), 30.0f);
    EXPECT_FLOAT_EQ(fixed->getPhases().at(1)->getMaxDuration(), 4.0f);
    EXPECT_FLOAT_EQ(fixed->getPhases().at(1)->getMinDuration(), 1.0f);
    EXPECT_EQ(fixed->getControlJunctionType(), GKControlJunction::eFixed);
    EXPECT_TRUE(fixed->getCritical());

    auto actuated
        = readJunction(1012, [&](GKDataStream& out) { writeOldJunction(out, 1012, 4, 60.0f, phases); });
    ASSERT_EQ(actuated->getPhases().size(), 2);
    EXPECT_FLOAT_EQ(actuated->getPhases().at(0)->getMaxDuration(), 45.0f);
    EXPECT_FLOAT_EQ(actuated->getPhases().at(1)->getMaxDuration(), 4.0f);
    EXPECT_FLOAT_EQ(actuated->getPhases().at(1)->getMinDuration(), 4.0f);
}

TEST_F(GKControlJunctionTest, OneRingKeepsOneBarrierAtTheCycle)
{
    OldPhase ring1;
    OldPhase ring2;
    ring2.ring = 2;
    auto single = readJunction(1012, [&](GKDataStream& out) {
        writeOldJunction(out, 1012, 4, 90.7f, { ring1 }, { 30, 60 });
    });
    EXPECT_EQ(single->getBarriers(), (QVector<int> { 90 }));
    auto twoRings = readJunction(1012, [&](GKDataStream& out) {
        writeOldJunction(out, 1012, 4, 90.7f, { ring1, ring2 }, { 30, 60 });
    });
    EXPECT_EQ(twoRings->getBarriers(), (QVector<int> { 30, 60 }));
    auto none
        = readJunction(1012, [&](GKDataStream& out) { writeOldJunction(out, 1012, 4, 90.7f, { ring1 }); });
    EXPECT_TRUE(none->getBarriers().isEmpty());
}

TEST_F(GKControlJunctionTest, PhasesAtOrAfterTheCycleEndAreDropped)
{
    OldPhase atEnd;
    atEnd.from = 60.0f;
    atEnd.id = 5001;
    OldPhase justBefore;
    justBefore.from = 59.99f;
    justBefore.id = 5002;
    auto junctionRead = readJunction(1012, [&](GKDataStream& out) {
        writeOldJunction(out, 1012, 2, 60.0f, { atEnd, justBefore });
    });
    ASSERT_EQ(junctionRead->getPhases().size(), 1);
    EXPECT_EQ(junctionRead->getPhases().first()->getId(), 5002u);

    // Without a cycle nothing remains, yet the dropped ids stay taken.
    OldPhase later;
    later.id = 6000;
    auto empty
        = readJunction(1012, [&](GKDataStream& out) { writeOldJunction(out, 1012, 2, 0.0f, { later }); });
    EXPECT_TRUE(empty->getPhases().isEmpty());
    EXPECT_GT(model->getNewId(), 6000u);
}

TEST_F(GKControlJunctionTest, PhaseFieldsFollowThePlanVersion)
{
    struct Case
    {
        unsigned int version;
        float yellow;
        bool named;
        bool flashing;
        bool gapFlagRead;
        int redPercentage;
        float startsAt;
    };
    const Case cases[] = {
        { 1002, -1.0f, false, false, false, 50, 0.0f },
        { 1003, -1.0f, false, false, false, 50, 0.0f },
        { 1004, -1.0f, false, true, false, 50, 0.0f },
        { 1005, -1.0f, false, true, true, 50, 0.0f },
        { 1006, -1.0f, false, true, true, 50, 0.0f },
        { 1007, -1.0f, false, true, true, 30, 0.0f },
        { 1008, -1.0f, true, true, true, 30, 0.0f },
        { 1010, -1.0f, true, true, true, 30, 0.0f },
        { 1011, 2.5f, true, true, true, 30, 0.0f },
        { 1012, 2.5f, true, true, true, 30, 12.5f },
    };
    for (const Case& c : cases) {
        OldPhase p;
        p.signal = 808;
        p.ring = 2;
        p.barrier = 3;
        p.gapReduction = false;
        p.passageTime = 3.0f;
        p.minimumGap = 1.0f;
        bool ok = false;
        auto read = readJunction(
            c.version, [&](GKDataStream& out) { writeOldJunction(out, c.version, 4, 60.0f, { p }); }, &ok);
        EXPECT_TRUE(ok) << c.version;
        ASSERT_EQ(read->getPhases().size(), 1) << c.version;
        const GKControlPhase* phase = read->getPhases().first();
        EXPECT_FLOAT_EQ(phase->getYellowTimeDuration(), c.yellow) << c.version;
        ASSERT_EQ(phase->getSignals().size(), 1) << c.version;
        EXPECT_EQ(phase->getSignals().first().getSignal(), 808u);
        EXPECT_EQ(phase->getSignals().first().getSignalName().isEmpty(), !c.named) << c.version;
        EXPECT_EQ(phase->getSignals().first().isFlashing(), c.flashing) << c.version;
        EXPECT_EQ(phase->getIdRing(), 2) << c.version;
        EXPECT_EQ(phase->getIdBarrier(), 3) << c.version;
        EXPECT_FLOAT_EQ(phase->getForceOff(), 11.0f) << c.version;
        // Stored false from 1005; before, on exactly when the passage time differs from the minimum gap.
        EXPECT_EQ(phase->isUsingGapReduction(), !c.gapFlagRead) << c.version;
        EXPECT_EQ(read->getRedPercentageInYellowTime(), c.redPercentage) << c.version;
        EXPECT_FLOAT_EQ(read->getStartsAt(), c.startsAt) << c.version;
    }
}

TEST_F(GKControlJunctionTest, OldPhaseWithEqualPassageAndGapHasNoGapReduction)
{
    OldPhase p;
    p.passageTime = 2.0f;
    p.minimumGap = 2.0f;
    auto read = readJunction(1004, [&](GKDataStream& out) { writeOldJunction(out, 1004, 4, 60.0f, { p }); });
    ASSERT_EQ(read->getPhases().size(), 1);
    EXPECT_FALSE(read->getPhases().first()->isUsingGapReduction());
}

TEST_F(GKControlJunctionTest, DamagedRecordsEndTheReadWithoutCrash)
{
    addPhase(1, 0.0f, 10.0f)->addSignal(3, "3", false);
    junction.setCycle(60.0f);
    junction.addBusPreemption(new GKBusPreemption());
    junction.addBarrier(60);
    const QByteArray data = written([this](GKDataStream& out) { junction.store(out, plan); });
    for (int cut = 0; cut < data.size(); ++cut) {
        GKControlJunction copy;
        bool ok = true;
        read(data.left(cut), [&](GKDataStream& in) { ok = copy.restore(in, plan); });
        EXPECT_FALSE(ok) << cut;
    }
    // A huge phase count is refused before anything is made for it.
    QByteArray huge = data;
    huge[4 + 1 + 4 + 4 + 4 + 1 + 1 + 4] = char(0x7f);
    GKControlJunction copy;
    bool ok = true;
    read(huge, [&](GKDataStream& in) { ok = copy.restore(in, plan); });
    EXPECT_FALSE(ok);
    EXPECT_TRUE(copy.getPhases().isEmpty());
}

TEST_F(GKControlJunctionTest, PostRestoreBindsByIdOrExternalId)
{
    GKNode* node = newNode();
    node->setExternalId(QStringLiteral("5005"));
    const unsigned int stale = 5005;
    ASSERT_EQ(model->getCatalog().find(stale), nullptr);

    GKControlPhase* phase = addPhase(1, 0.0f, 10.0f);
    auto* preemption = new GKBusPreemption();
    preemption->addPTLine(node->getId());
    preemption->addDetectorPriorityEnd(999999);
    junction.addBusPreemption(preemption);
    // Restored phases may lack ring, barrier and id; post-restore settles them once the node is known.
    phase->setIdRing(0);
    phase->setIdBarrier(-1);
    phase->setId(0);

    junction.setNode(stale);
    junction.postRestore(plan);
    EXPECT_EQ(junction.getNode(), node->getId());
    EXPECT_EQ(phase->getIdRing(), 1);
    EXPECT_EQ(phase->getIdBarrier(), 1);
    EXPECT_NE(phase->getId(), 0u);
    EXPECT_EQ(preemption->getPTLines(), (QList<unsigned int> { node->getId() }));
    EXPECT_TRUE(preemption->getDetectorPriorityEnd().isEmpty());

    // Neither an id nor an external id: phases and pre-emptions stay as read.
    phase->setIdRing(0);
    preemption->addDetectorPriorityEnd(999999);
    junction.setNode(777777);
    junction.postRestore(plan);
    EXPECT_EQ(junction.getNode(), 777777u);
    EXPECT_EQ(phase->getIdRing(), 0);
    EXPECT_EQ(preemption->getDetectorPriorityEnd(), (QList<unsigned int> { 999999 }));
}

TEST_F(GKControlJunctionTest, BusPreemptionListsAndRecord)
{
    GKBusPreemption record;
    EXPECT_TRUE(record.addPTLine(7));
    EXPECT_FALSE(record.addPTLine(7));
    EXPECT_EQ(record.getPTLines(), (QList<unsigned int> { 7 }));
    EXPECT_FALSE(record.removeDetectorPriorityRequest(3));
    EXPECT_TRUE(record.addDetectorPriorityRequest(3));
    EXPECT_TRUE(record.removeDetectorPriorityRequest(3));

    // Phase ids 3 and 4 read into a junction that has only phase 3 keep one dwell phase.
    GKControlPhase* three = addPhase(1, 0.0f, 10.0f, 3);
    GKControlPhase four;
    four.setId(4);
    record.addDwellPhase(three);
    record.addDwellPhase(&four);
    record.setType(GKBusPreemption::eServeAll);
    record.setDelayTime(1.0f);
    record.setMaximumDwellGreen(20.0f);
    const QByteArray data = written([&record, this](GKDataStream& out) { record.store(out, plan); });
    GKBusPreemption copy;
    read(data, [&copy, this](GKDataStream& in) { copy.restore(in, plan, &junction); });
    EXPECT_EQ(copy.getDwellPhases(), (QVector<GKControlPhase*> { three }));
    EXPECT_EQ(copy.getType(), GKBusPreemption::eServeAll);
    EXPECT_FLOAT_EQ(copy.getMaximumDwellGreen(), 20.0f);
    EXPECT_EQ(copy.getPTLines(), (QList<unsigned int> { 7 }));
    // The type travels as one byte after the five times.
    EXPECT_EQ(data.at(data.size() - 1), char(1));

    std::unique_ptr<GKBusPreemption> clone(record.clone());
    EXPECT_EQ(clone->getDwellPhases(), record.getDwellPhases());
    EXPECT_FLOAT_EQ(clone->getDelayTime(), 1.0f);
}
