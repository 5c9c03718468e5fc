// Simulation events, policies, strategies and traffic conditions.
#include "kernel/scenario/GKPolicy.h"
#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/control/GKControlPlanChange.h"
#include "kernel/core/GKAuthority.h"
#include "kernel/core/GKFolder.h"
#include "kernel/core/GKObjectDiagnosis.h"
#include "kernel/scenario/GKStrategy.h"
#include "kernel/scenario/GKTrafficCondition.h"
#include "kernel/scenario/GKTrigger.h"
#include "kernel/tests/support/StreamTestSupport.h"
#include "kernel/tests/support/VemoraModelTest.h"

#include <QMimeData>

#include <memory>

class GKPolicyTest : public VemoraModelTest
{
protected:
    template <typename T> T* create(const char* typeName)
    {
        return dynamic_cast<T*>(model->newObject(QLatin1String(typeName)));
    }

    /// A policy filed in a new strategy.
    GKPolicy* newPolicy()
    {
        auto* strategy = create<GKStrategy>("GKStrategy");
        auto* policy = create<GKPolicy>("GKPolicy");
        strategy->addPolicy(policy);
        return policy;
    }

    /// The object's record in the model's stream set-up and the given mode.
    QByteArray write(GKObject* object, GKDataStream::GKDataStreamMode mode = GKDataStream::eProjectMode)
    {
        return writeRecord(object, [&](GKDataStream& out) {
            prepareModelStream(out, model);
            out.setMode(mode);
        });
    }
};

TEST_F(GKPolicyTest, EventsStoreOnlyWhatTheirActivationNeeds)
{
    auto* trigger = create<GKTrigger>("GKTrigger");
    struct Case
    {
        GKSimulationEvent::GKSimulationEventActivationType type;
        int extraBytes; // after the object part and the type
    };
    GKPolicy* policy = newPolicy();
    policy->setFromTime(QTime(7, 30));
    policy->setDurationTime(GKTimeDuration(0, 45, 0, 0));
    policy->setCycle(QTime(0, 10));
    policy->setStartTrigger(trigger);
    policy->setStopTrigger(trigger);
    // A traffic condition writes the event part and three constant-size references.
    auto* plain = create<GKTrafficCondition>("GKTrafficCondition");
    const int objectPart = write(plain).size();
    const int timeBytes = [] {
        QByteArray data;
        QDataStream out(&data, QIODevice::WriteOnly);
        out << QTime(7, 30);
        return data.size();
    }();
    const Case cases[] = {
        { GKSimulationEvent::ActivationAlways, 0 },
        { GKSimulationEvent::ActivationExternal, 0 },
        { GKSimulationEvent::ActivationTime, timeBytes + 8 },
        { GKSimulationEvent::ActivationAtTime, timeBytes },
        { GKSimulationEvent::ActivationPeriodic, 2 * timeBytes },
    };
    for (const Case& c : cases) {
        plain->setActivationType(c.type);
        plain->setFromTime(QTime(7, 30));
        plain->setDurationTime(GKTimeDuration(0, 45, 0, 0));
        plain->setCycle(QTime(0, 10));
        EXPECT_EQ(write(plain).size(), objectPart + c.extraBytes) << c.type;
        auto* read = create<GKTrafficCondition>("GKTrafficCondition");
        ASSERT_TRUE(recordRoundTrip(plain, read, model)) << c.type;
        EXPECT_EQ(read->getActivationType(), c.type);
        EXPECT_EQ(read->getFromTime().isNull(),
            c.type == GKSimulationEvent::ActivationAlways || c.type == GKSimulationEvent::ActivationExternal);
        EXPECT_EQ(read->getCycle().isNull(), c.type != GKSimulationEvent::ActivationPeriodic);
    }

    // Types 4 and 5 of a 1001 stream are read without their times.
    const QMap<QString, unsigned int> old = { { "GKSimulationEvent", 1001 } };
    QByteArray data;
    {
        GKDataStream out(&data, QIODevice::WriteOnly);
        prepareModelStream(out, model, old);
        plain->GKObject::store(out);
        out << qint32(GKSimulationEvent::ActivationPeriodic);
        for (int i = 0; i < 3; ++i)
            out.storeReference(nullptr, GKDataStream::eReferencedObject);
    }
    auto* read = create<GKTrafficCondition>("GKTrafficCondition");
    GKDataStream in(data);
    prepareModelStream(in, model, old);
    read->restore(in);
    EXPECT_EQ(in.status(), QDataStream::Ok);
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(read->getActivationType(), GKSimulationEvent::ActivationPeriodic);
    EXPECT_TRUE(read->getFromTime().isNull());
    EXPECT_TRUE(read->getCycle().isNull());

    // Trigger activation keeps its triggers.
    policy->setActivationType(GKSimulationEvent::ActivationTrigger);
    auto* readPolicy = create<GKPolicy>("GKPolicy");
    ASSERT_TRUE(recordRoundTrip(policy, readPolicy, model));
    EXPECT_EQ(readPolicy->getStartTrigger(), trigger);
    EXPECT_EQ(readPolicy->getStopTrigger(), trigger);
    EXPECT_EQ(readPolicy->getStrategy(), policy->getStrategy());
}

TEST_F(GKPolicyTest, PoliciesBelongToTheirStrategy)
{
    GKPolicy* policy = newPolicy();
    GKStrategy* strategy = policy->getStrategy();
    auto* authority = create<GKAuthority>("GKAuthority");
    policy->setAuthority(authority);
    EXPECT_TRUE(strategy->getPolicies()->isInside(policy));
    EXPECT_FALSE(policy->getDataValueBool(model->getColumn(QStringLiteral("GKPolicy::applyOnWarmupAtt"))));
    auto* change = create<GKControlPlanChange>("GKControlPlanChange");
    policy->addChange(change);
    EXPECT_EQ(change->getPolicy(), policy);

    // A policy copied without its strategy joins the strategy it is pasted on; pasted elsewhere it is
    // dropped.
    auto* other = create<GKStrategy>("GKStrategy");
    auto* loose = create<GKPolicy>("GKPolicy");
    const QByteArray copied = write(loose, GKDataStream::eCopyPasteMode);
    for (GKObject* place : { static_cast<GKObject*>(other), static_cast<GKObject*>(authority) }) {
        auto* pasted = create<GKPolicy>("GKPolicy");
        GKDataStream in(copied);
        prepareModelStream(in, model);
        in.setMode(GKDataStream::eCopyPasteMode);
        in.setPastePlace(place);
        pasted->restore(in);
        const bool onStrategy = place == other;
        EXPECT_EQ(pasted->getStrategy(), onStrategy ? other : nullptr);
        EXPECT_EQ(in.isAnInvalidRestoredObject(pasted) != nullptr, onStrategy);
    }

    // A traffic condition has no strategy and stays valid.
    auto* condition = create<GKTrafficCondition>("GKTrafficCondition");
    auto* readCondition = create<GKTrafficCondition>("GKTrafficCondition");
    const QByteArray data = write(condition);
    GKDataStream in(data);
    prepareModelStream(in, model);
    readCondition->restore(in);
    EXPECT_TRUE(readCondition->checkForValidity(in));
    EXPECT_EQ(readCondition->getStrategy(), nullptr);

    // The policy's actions point back to it after a restore.
    change->setPolicy(nullptr);
    auto* readPolicy = create<GKPolicy>("GKPolicy");
    ASSERT_TRUE(recordRoundTrip(policy, readPolicy, model));
    EXPECT_TRUE(readPolicy->checkForValidity(in));
    readPolicy->postRestore(in);
    EXPECT_EQ(change->getPolicy(), readPolicy);
    EXPECT_EQ(readPolicy->getAuthority(), authority);
}

TEST_F(GKPolicyTest, PolicyWithoutStrategyIsInvalid)
{
    auto* policy = create<GKPolicy>("GKPolicy");
    const QByteArray data = write(policy);
    auto* read = create<GKPolicy>("GKPolicy");
    GKDataStream in(data);
    prepareModelStream(in, model);
    read->restore(in);
    EXPECT_FALSE(read->checkForValidity(in));
}

TEST_F(GKPolicyTest, TriggerPoliciesWarnAboutControlPlanChanges)
{
    GKPolicy* policy = newPolicy();
    policy->addChange(create<GKControlPlanChange>("GKControlPlanChange"));
    policy->setActivationType(GKSimulationEvent::ActivationTime);
    EXPECT_TRUE(policy->getDiagnosis().getMessages().isEmpty());
    policy->setActivationType(GKSimulationEvent::ActivationTrigger);
    const GKObjectDiagnosis diagnosis = policy->getDiagnosis();
    ASSERT_EQ(diagnosis.getMessages().size(), 1);
    EXPECT_EQ(diagnosis.getMessages()[0].getType(), GKObjectDiagnosisMessages::eWarning);
    EXPECT_EQ(diagnosis.getMessages()[0].getText(),
        QStringLiteral(
            "Policy  <A HREF=\"OBJ_REF://%1\">%2</A> contains an incompatible Control Plan Change action "
            "that will not be activated. Control Plan Change actions cannot be used in trigger based "
            "policies.")
            .arg(policy->getId())
            .arg(policy->getExtendedId()));
}

TEST_F(GKPolicyTest, DropsAreAcceptedByKind)
{
    GKPolicy* policy = newPolicy();
    GKStrategy* strategy = policy->getStrategy();
    auto accepts = [](GKObject* target, const char* type) {
        QMimeData data;
        data.setData(QStringLiteral("application/vemora-rx model ") + QLatin1String(type), QByteArray("1"));
        return target->canDecode(&data);
    };
    EXPECT_TRUE(accepts(strategy, "GKPolicy"));
    EXPECT_FALSE(accepts(strategy, "GKSpeedChange"));
    for (const char* action :
        { "GKDemandModification", "GKDestinationChange", "GKForceTurning", "GKLaneClosingChange",
            "GKSectionIncident", "GKSpeedChange", "GKTurningClosingChange", "GKControlPlanChange" })
        EXPECT_TRUE(accepts(policy, action)) << action;
    EXPECT_FALSE(accepts(policy, "GKPolicy"));
}

TEST_F(GKPolicyTest, DeletedPolicyLeavesItsStrategyAndComesBack)
{
    GKPolicy* policy = newPolicy();
    GKStrategy* strategy = policy->getStrategy();
    std::unique_ptr<GKObjectDelCmd> command(policy->getDelCmd());
    ASSERT_NE(command, nullptr);
    command->doit();
    EXPECT_FALSE(strategy->getPolicies()->isInside(policy));
    command->undoit();
    EXPECT_EQ(strategy->getPolicies()->getContents().count(policy), 1);
    EXPECT_EQ(policy->getStrategy(), strategy);
}
