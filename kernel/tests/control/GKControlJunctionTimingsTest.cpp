// Phases built from per-signal green intervals and back, unused signal groups and actuated force-offs.
#include "kernel/control/GKControlJunction.h"
#include "kernel/control/GKControlPhase.h"
#include "kernel/control/GKControlPlan.h"
#include "kernel/control/GKControlPlanSignalStartDuration.h"
#include "kernel/tests/control/ControlTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
struct ExpectedPhase
{
    float from;
    float duration;
    QStringList green; // empty: an interphase
};

struct Interval
{
    int group; // index into the node's groups
    float start;
    float duration;
};
} // namespace

class GKControlJunctionTimingsTest : public ControlModelTest
{
protected:
    void SetUp() override
    {
        ControlModelTest::SetUp();
        plan = dynamic_cast<GKControlPlan*>(model->newObject(QStringLiteral("GKControlPlan")));
        ASSERT_NE(plan, nullptr);
        node = newNode();
        for (const char* name : { "A", "B", "C" })
            groups.append(newSignal(node, name));
        junction = plan->createControlJunction(node->getId());
        junction->setControlJunctionType(GKControlJunction::eFixed);
    }

    QList<GKControlPlanSignalStartDuration> intervals(const QVector<Interval>& list) const
    {
        QList<GKControlPlanSignalStartDuration> result;
        for (const Interval& i : list)
            result.append(GKControlPlanSignalStartDuration(groups.at(i.group), i.start, i.duration));
        return result;
    }

    void expectPhases(const QVector<ExpectedPhase>& expected, const char* label)
    {
        const QVector<GKControlPhase*>& phases = junction->getPhases();
        ASSERT_EQ(phases.size(), expected.size()) << label;
        for (int i = 0; i < expected.size(); ++i) {
            const GKControlPhase* phase = phases.at(i);
            EXPECT_NEAR(phase->getFrom(), expected.at(i).from, 1e-4) << label << " phase " << i;
            EXPECT_NEAR(phase->getDuration(), expected.at(i).duration, 1e-4) << label << " phase " << i;
            EXPECT_EQ(phase->getInterphase(), expected.at(i).green.isEmpty()) << label << " phase " << i;
            QStringList names;
            for (const GKControlPhaseSignal& entry : phase->getSignals())
                names.append(entry.getSignalName());
            EXPECT_EQ(names, expected.at(i).green) << label << " phase " << i;
            EXPECT_EQ(phase->getIdRing(), 1);
            EXPECT_EQ(phase->getIdBarrier(), 1);
            EXPECT_NE(phase->getId(), 0u);
        }
    }

    GKControlPhase* phase(
        int ring, float from, float minDuration, float duration = 10.0f, bool interphase = false)
    {
        GKControlPhase* created = junction->createPhase();
        created->setIdRing(ring);
        created->setFrom(from);
        created->setMinDuration(minDuration);
        created->setDuration(duration);
        created->setInterphase(interphase);
        return created;
    }

    GKControlPlan* plan = nullptr;
    GKNode* node = nullptr;
    QVector<GKControlPlanSignal*> groups;
    GKControlJunction* junction = nullptr;
};

TEST_F(GKControlJunctionTimingsTest, PhasesFromGreenIntervals)
{
    struct Case
    {
        const char* label;
        float cycle;
        QVector<Interval> intervals;
        QVector<ExpectedPhase> phases;
    };
    const Case cases[] = {
        { "two groups with a gap", 90.0f, { { 0, 0.0f, 40.0f }, { 1, 45.0f, 40.0f } },
            { { 0.0f, 40.0f, { "A" } }, { 40.0f, 5.0f, {} }, { 45.0f, 40.0f, { "B" } },
                { 85.0f, 5.0f, {} } } },
        { "green over the cycle end", 90.0f, { { 0, 80.0f, 20.0f } },
            { { 0.0f, 10.0f, { "A" } }, { 10.0f, 70.0f, {} }, { 80.0f, 10.0f, { "A" } } } },
        { "one ends where the next starts", 90.0f, { { 0, 0.0f, 40.0f }, { 1, 40.0f, 50.0f } },
            { { 0.0f, 40.0f, { "A" } }, { 40.0f, 50.0f, { "B" } } } },
        { "a gap under the tolerance", 90.0f, { { 0, 0.0f, 40.0f }, { 1, 40.0005f, 49.9995f } },
            { { 0.0f, 40.0f, { "A" } }, { 40.0005f, 49.9995f, { "B" } } } },
        { "a gap over the tolerance", 90.0f, { { 0, 0.0f, 40.0f }, { 1, 40.01f, 49.99f } },
            { { 0.0f, 40.0f, { "A" } }, { 40.0f, 0.01f, {} }, { 40.01f, 49.99f, { "B" } } } },
        { "first green at 5 s", 60.0f, { { 0, 5.0f, 55.0f } },
            { { 0.0f, 5.0f, {} }, { 5.0f, 55.0f, { "A" } } } },
        { "overlapping groups", 60.0f, { { 0, 0.0f, 30.0f }, { 1, 20.0f, 40.0f }, { 2, 0.0f, 0.0f } },
            { { 0.0f, 20.0f, { "A" } }, { 20.0f, 10.0f, { "A", "B" } }, { 30.0f, 30.0f, { "B" } } } },
    };
    for (const Case& c : cases) {
        junction->setCycle(c.cycle);
        junction->setPhasesFromSignals(intervals(c.intervals));
        expectPhases(c.phases, c.label);
    }
}

TEST_F(GKControlJunctionTimingsTest, NoIntervalsLeaveNoPhases)
{
    junction->setCycle(60.0f);
    junction->createPhase();
    junction->setPhasesFromSignals(intervals({ { 0, 10.0f, 0.0f } }));
    EXPECT_TRUE(junction->getPhases().isEmpty());
}

TEST_F(GKControlJunctionTimingsTest, IntervalsFromPhasesMergeAndWrap)
{
    junction->setCycle(90.0f);
    junction->setPhasesFromSignals(intervals({ { 0, 80.0f, 20.0f }, { 1, 15.0f, 50.0f } }));
    const QList<GKControlPlanSignalStartDuration> result = junction->getSignalsStartDuration();
    ASSERT_EQ(result.size(), 2);
    EXPECT_EQ(result.at(0).getControlPlanSignal(), groups.at(0));
    EXPECT_FLOAT_EQ(result.at(0).getStart(), 80.0f);
    EXPECT_FLOAT_EQ(result.at(0).getDuration(), 20.0f);
    EXPECT_EQ(result.at(1).getControlPlanSignal(), groups.at(1));
    EXPECT_FLOAT_EQ(result.at(1).getStart(), 15.0f);
    EXPECT_FLOAT_EQ(result.at(1).getDuration(), 50.0f);

    // A group listed by two phases that do not touch keeps two intervals; an unknown id is skipped.
    junction->removePhases();
    phase(1, 0.0f, 0.0f, 20.0f)->addSignal(groups.at(2)->getId(), "C", false);
    phase(1, 20.0f, 0.0f, 10.0f)->addSignal(999999, "gone", false);
    phase(1, 30.0f, 0.0f, 20.0f)->addSignal(groups.at(2)->getId(), "C", false);
    const QList<GKControlPlanSignalStartDuration> split = junction->getSignalsStartDuration();
    ASSERT_EQ(split.size(), 2);
    EXPECT_FLOAT_EQ(split.at(0).getStart(), 0.0f);
    EXPECT_FLOAT_EQ(split.at(1).getStart(), 30.0f);
}

TEST_F(GKControlJunctionTimingsTest, IntervalsNeedTheNode)
{
    junction->setCycle(60.0f);
    junction->setPhasesFromSignals(intervals({ { 0, 0.0f, 30.0f } }));
    junction->setNode(node->getId() + 1000);
    EXPECT_TRUE(junction->getSignalsStartDuration().isEmpty());
}

TEST_F(GKControlJunctionTimingsTest, UnusedGroupsOfAFixedJunctionOnly)
{
    junction->setCycle(60.0f);
    junction->setPhasesFromSignals(intervals({ { 0, 0.0f, 30.0f }, { 2, 30.0f, 30.0f } }));
    EXPECT_EQ(junction->getNotUsedSignals(), (QList<GKControlPlanSignal*> { groups.at(1) }));
    junction->setControlJunctionType(GKControlJunction::eActuated);
    EXPECT_TRUE(junction->getNotUsedSignals().isEmpty());
    junction->setControlJunctionType(GKControlJunction::eFixed);
    junction->setNode(node->getId() + 1000);
    EXPECT_TRUE(junction->getNotUsedSignals().isEmpty());
}

TEST_F(GKControlJunctionTimingsTest, ForceOffsWalkBackFromTheCoordinatedPhase)
{
    junction->setControlJunctionType(GKControlJunction::eActuated);
    junction->setCycle(100.0f);
    GKControlPhase* p1 = phase(1, 0.0f, 10.0f);
    GKControlPhase* p2 = phase(1, 20.0f, 15.0f);
    phase(1, 50.0f, 0.0f, 3.0f, true);
    GKControlPhase* coordinated = phase(1, 60.0f, 20.0f);
    coordinated->setRecall(GKControlPhase::eCoordRecall);
    coordinated->setForceOff(-1.0f);

    junction->calcActuatedForceOff();
    EXPECT_FLOAT_EQ(p2->getForceOff(), 77.0f);
    EXPECT_FLOAT_EQ(p2->getPermissivePeriodFrom(), 0.0f);
    EXPECT_FLOAT_EQ(p2->getPermissivePeriodTo(), 62.0f);
    EXPECT_FLOAT_EQ(p1->getForceOff(), 62.0f);
    EXPECT_FLOAT_EQ(p1->getPermissivePeriodTo(), 52.0f);
    EXPECT_FLOAT_EQ(coordinated->getForceOff(), -1.0f);

    // A fixed junction is left alone.
    p1->setForceOff(0.0f);
    junction->setControlJunctionType(GKControlJunction::eFixed);
    junction->calcActuatedForceOff();
    EXPECT_FLOAT_EQ(p1->getForceOff(), 0.0f);
}

TEST_F(GKControlJunctionTimingsTest, ForceOffWalkEndsOnAnInterphaseCoordinatedPhase)
{
    junction->setControlJunctionType(GKControlJunction::eActuated);
    junction->setCycle(100.0f);
    GKControlPhase* a = phase(1, 0.0f, 10.0f);
    GKControlPhase* b = phase(1, 30.0f, 10.0f);
    GKControlPhase* coordinated = phase(1, 60.0f, 5.0f, 5.0f, true);
    coordinated->setRecall(GKControlPhase::eCoordRecall);
    junction->calcActuatedForceOff();
    // The walk never meets the coordinated interphase again: it stops after one pass over the ring.
    EXPECT_FLOAT_EQ(b->getForceOff(), 95.0f);
    EXPECT_FLOAT_EQ(a->getForceOff(), 85.0f);
}

TEST_F(GKControlJunctionTimingsTest, PhasesSharingAStartLeaveAnEmptyPlaceThatWalksPassOver)
{
    junction->setControlJunctionType(GKControlJunction::eActuated);
    junction->setCycle(100.0f);
    GKControlPhase* first = phase(1, 0.0f, 10.0f);
    GKControlPhase* twin = phase(1, 0.0f, 12.0f);
    GKControlPhase* coordinated = phase(1, 50.0f, 20.0f);
    coordinated->setRecall(GKControlPhase::eCoordRecall);
    junction->calcActuatedForceOff();
    // The earlier of the twins holds their shared place; the walk reaches it and ends at the coordinated one.
    EXPECT_FLOAT_EQ(first->getForceOff(), 80.0f);
    EXPECT_FLOAT_EQ(first->getPermissivePeriodTo(), 70.0f);
    EXPECT_FLOAT_EQ(twin->getForceOff(), 0.0f);
}
