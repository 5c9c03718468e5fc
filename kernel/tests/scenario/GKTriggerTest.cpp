#include "kernel/scenario/GKTrigger.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKLog.h"
#include "kernel/scenario/GKGenericExperiment.h"
#include "kernel/scenario/GKGenericScenario.h"
#include "kernel/tests/support/StreamTestSupport.h"
#include "kernel/tests/support/VemoraModelTest.h"

#include <functional>

class GKTriggerTest : public VemoraModelTest
{
protected:
    using Condition = GKTriggerCondition;

    void SetUp() override
    {
        VemoraModelTest::SetUp();
        detectorType = type(QStringLiteral("TestDetector"));
        loopType = type(QStringLiteral("TestLoop"), QStringLiteral("TestDetector"));
        for (GKType* t : { detectorType, loopType })
            t->setFactory([](GKModel*, GKType*) { return new GKObject(); });
        count = detectorType->addColumn(QStringLiteral("TestDetector::count"), QStringLiteral("Count"),
            GKColumn::Double, GKColumn::eExternal);
        occupied = detectorType->addColumn(QStringLiteral("TestDetector::occupied"),
            QStringLiteral("Occupied"), GKColumn::Bool, GKColumn::eExternal);
        GKObject::clearColumnsCache();
    }

    GKObject* detector(double value, GKType* t = nullptr)
    {
        GKObject* object = model->newObject(t ? t : detectorType);
        object->setDataValue(count, QVariant(value));
        return object;
    }

    static Condition condition(GKObject* target, GKColumn* column, const QString& value,
        Condition::GKTriggerConditionOperator oper,
        Condition::GKTriggerConditionBoolean link = Condition::BooleanAnd)
    {
        Condition c;
        c.setTargetId(target->getId(), target->getType());
        c.setAttributte(column);
        c.setValue(value);
        c.setOperator(oper);
        c.setBooleanOperator(link);
        return c;
    }

    /// A condition on the count of a detector of that count: true or false as asked.
    Condition fixed(bool value, Condition::GKTriggerConditionBoolean link = Condition::BooleanAnd)
    {
        return condition(detector(value ? 1 : 0), count, QStringLiteral("1"), Condition::OperatorEqual, link);
    }

    static Condition groupLink(Condition::GKTriggerConditionBoolean link)
    {
        Condition c;
        c.setBooleanOperator(link);
        return c;
    }

    GKTrigger* trigger(const QVector<Condition>& conditions, bool prepare = true)
    {
        auto* created = dynamic_cast<GKTrigger*>(model->newObject(QStringLiteral("GKTrigger")));
        created->setName(QStringLiteral("jam"));
        created->setConditions(conditions);
        if (prepare)
            created->prepareEvaluation(model);
        return created;
    }

    bool answer(GKTrigger* t, const GKGenericExperiment* experiment = nullptr)
    {
        return t->evaluate(GKContext::anyContext, experiment);
    }

    GKType* detectorType = nullptr;
    GKType* loopType = nullptr;
    GKColumn* count = nullptr;
    GKColumn* occupied = nullptr;
};

TEST_F(GKTriggerTest, NothingToEvaluateAnswersTrue)
{
    EXPECT_TRUE(answer(trigger({})));
    EXPECT_TRUE(answer(trigger({ fixed(false) }, false)));
    EXPECT_TRUE(GKTrigger::triggerableTypes.contains(QStringLiteral("GKDetector")));
    EXPECT_TRUE(GKTrigger::triggerableTypes.contains(QStringLiteral("GKSection")));
    EXPECT_EQ(trigger({})->getEvaluationTime(), GKTrigger::EvaluateEveryDetectionInterval);
}

TEST_F(GKTriggerTest, GroupsAndLinks)
{
    const auto AND = Condition::BooleanAnd;
    const auto OR = Condition::BooleanOr;
    const struct
    {
        const char* what;
        std::function<QVector<Condition>()> conditions;
        bool answer;
    } cases[] = {
        // The first condition's link joins the whole group: (A and B) and C, not A and (B or C).
        { "T and, F or, T",
            [&] {
                return QVector<Condition> { fixed(true, AND), fixed(false, OR), fixed(true) };
            },
            false },
        { "F or, F and, T",
            [&] {
                return QVector<Condition> { fixed(false, OR), fixed(false, AND), fixed(true) };
            },
            true },
        { "G1 or G2",
            [&] {
                return QVector<Condition> { fixed(false), groupLink(OR), fixed(true) };
            },
            true },
        { "G1 and G2",
            [&] {
                return QVector<Condition> { fixed(true), groupLink(AND), fixed(false) };
            },
            false },
        { "G1 and G2 or G3",
            [&] {
                return QVector<Condition> { fixed(true), groupLink(AND), fixed(false), groupLink(OR),
                    fixed(true) };
            },
            true },
        { "any non-zero link is or",
            [&] {
                return QVector<Condition> { fixed(true), groupLink(Condition::GKTriggerConditionBoolean(7)),
                    fixed(false) };
            },
            true },
    };
    for (const auto& c : cases)
        EXPECT_EQ(answer(trigger(c.conditions())), c.answer) << c.what;
}

TEST_F(GKTriggerTest, ComparisonsOfNumbersAndBooleans)
{
    GKObject* d = detector(-2);
    d->setDataValue(occupied, QVariant(true));
    GKObject* empty = detector(3);
    empty->setDataValue(occupied, QVariant(false));
    const struct
    {
        GKObject* target;
        GKColumn* column;
        const char* value;
        Condition::GKTriggerConditionOperator oper;
        bool holds;
    } cases[] = {
        { d, occupied, "TRUE", Condition::OperatorEqual, true },
        { d, occupied, "yes", Condition::OperatorEqual, false },
        { empty, occupied, "yes", Condition::OperatorEqual, true },
        { d, count, "abc", Condition::OperatorLess, true },
        { empty, count, "abc", Condition::OperatorLess, false },
        { empty, count, "2.5", Condition::OperatorGreater, true },
        { empty, count, "3", Condition::OperatorNotEqual, false },
        { empty, count, "3", Condition::GKTriggerConditionOperator(9), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(answer(trigger({ condition(c.target, c.column, QLatin1String(c.value), c.oper) })), c.holds)
            << c.value << " " << int(c.oper);
}

TEST_F(GKTriggerTest, AConditionOnATypeHoldsForAnyObjectOfItOrItsSubtypes)
{
    detector(1);
    detector(5, loopType);
    Condition anyDetector;
    anyDetector.setTargetId(0, detectorType);
    anyDetector.setAttributte(count);
    anyDetector.setOperator(Condition::OperatorGreater);
    anyDetector.setValue(QStringLiteral("3"));
    EXPECT_TRUE(answer(trigger({ anyDetector })));
    anyDetector.setValue(QStringLiteral("10"));
    EXPECT_FALSE(answer(trigger({ anyDetector })));
    anyDetector.setAttributte(nullptr);
    anyDetector.setValue(QStringLiteral("0"));
    EXPECT_FALSE(answer(trigger({ anyDetector })));
}

TEST_F(GKTriggerTest, ValuesResolveThroughTheExperimentAndUndefinedOnesMakeTheTriggerFalse)
{
    auto* scenario = dynamic_cast<GKGenericScenario*>(model->newObject(QStringLiteral("GKGenericScenario")));
    auto* experiment
        = dynamic_cast<GKGenericExperiment*>(model->newObject(QStringLiteral("GKGenericExperiment")));
    experiment->setScenario(scenario);
    scenario->setValueForVariable(QStringLiteral("$limit"), QStringLiteral("4"));
    GKTrigger* t
        = trigger({ condition(detector(5), count, QStringLiteral("$LIMIT"), Condition::OperatorGreater),
            groupLink(Condition::BooleanOr), fixed(true) });
    EXPECT_TRUE(answer(t, experiment));

    GKTrigger* missing
        = trigger({ condition(detector(5), count, QStringLiteral("$other"), Condition::OperatorGreater),
            groupLink(Condition::BooleanOr), fixed(true) });
    const int before = model->getLog().getEntries().size();
    EXPECT_FALSE(answer(missing, experiment));
    ASSERT_EQ(model->getLog().getEntries().size(), before + 1);
    EXPECT_EQ(model->getLog().getEntries().last()->getText(),
        QStringLiteral(
            "Undefined variable $other in trigger <A HREF=\"OBJ_REF://%1\">jam</A>. This trigger will not be "
            "used. To fix the problem, give a value for the variable either in the scenario <A "
            "HREF=\"OBJ_REF://%2\"></A> or in the experiment <A HREF=\"OBJ_REF://%3\"></A>.")
            .arg(missing->getId())
            .arg(scenario->getId())
            .arg(experiment->getId()));
    // Without an experiment the text is compared as it stands.
    EXPECT_TRUE(answer(missing));
}

TEST_F(GKTriggerTest, ChangedConditionsMustBePreparedAgain)
{
    GKTrigger* t = trigger({ fixed(false) });
    EXPECT_FALSE(answer(t));
    t->setConditions({ fixed(false), groupLink(Condition::BooleanAnd), fixed(true) });
    EXPECT_FALSE(t->isPrepared());
    EXPECT_TRUE(answer(t));
    t->prepareEvaluation(model);
    EXPECT_FALSE(answer(t));

    GKTrigger copy(*t);
    EXPECT_FALSE(copy.isPrepared());
    EXPECT_EQ(copy.getConditions().first().getTrigger(), &copy);
    copy.prepareEvaluation(model);
    EXPECT_FALSE(answer(&copy));
    GKTrigger assigned;
    assigned = *t;
    EXPECT_TRUE(answer(&assigned));

    GKTrigger* read = trigger({ fixed(true) });
    ASSERT_TRUE(recordRoundTrip(t, read, model));
    EXPECT_FALSE(read->isPrepared());
    EXPECT_TRUE(answer(read));
    read->prepareEvaluation(model);
    EXPECT_FALSE(answer(read));
}

TEST_F(GKTriggerTest, SetConditionsKeepsOnlyConditionsThatCanBeEvaluated)
{
    GKObject* d = detector(1);
    Condition anyDetector;
    anyDetector.setTargetId(0, detectorType);
    Condition noValue = condition(d, count, QString(), Condition::OperatorEqual);
    Condition noAttribute = condition(d, nullptr, QStringLiteral("1"), Condition::OperatorEqual);
    Condition missing = condition(d, count, QStringLiteral("1"), Condition::OperatorEqual);
    missing.setTargetId(987654, detectorType);
    Condition kept = condition(d, count, QStringLiteral("1"), Condition::OperatorEqual);
    GKTrigger* t
        = trigger({ anyDetector, noValue, noAttribute, missing, groupLink(Condition::BooleanOr), kept });
    ASSERT_EQ(t->getConditions().size(), 3);
    EXPECT_EQ(t->getConditions().at(0).getTargetId(), 0u);
    EXPECT_TRUE(t->getConditions().at(1).isGroupLink());
    EXPECT_EQ(t->getConditions().at(2).getTargetId(), d->getId());
    EXPECT_EQ(t->getConditions().at(2).getTrigger(), t);
    EXPECT_TRUE(t->usesColumn(count));
    EXPECT_FALSE(t->usesColumn(occupied));
}

TEST_F(GKTriggerTest, RecordReadsBackAndOldModuleColumnsAreRenamed)
{
    GKColumn* dynamicFlow = detectorType->addColumn(
        QStringLiteral("DYNAMIC::flow"), QStringLiteral("Flow"), GKColumn::Double, GKColumn::eExternal);
    GKObject* d = detector(2);
    d->setDataValue(dynamicFlow, QVariant(600.0));
    Condition anyDetector;
    anyDetector.setTargetId(0, detectorType);
    anyDetector.setAttributte(count);
    anyDetector.setValue(QStringLiteral("1"));
    GKTrigger* t
        = trigger({ condition(d, count, QStringLiteral("$x"), Condition::OperatorLess, Condition::BooleanOr),
            groupLink(Condition::BooleanOr), anyDetector });
    t->setEvaluationTime(GKTrigger::EvaluateEveryStep);
    t->setScript(QStringLiteral("print('jam')"));
    t->setFlag(true);

    GKTrigger* read = trigger({});
    ASSERT_TRUE(recordRoundTrip(t, read, model));
    EXPECT_EQ(read->getEvaluationTime(), GKTrigger::EvaluateEveryStep);
    EXPECT_EQ(read->getScript(), QStringLiteral("print('jam')"));
    EXPECT_TRUE(read->getFlag());
    ASSERT_EQ(read->getConditions().size(), 3);
    const Condition& first = read->getConditions().first();
    EXPECT_EQ(first.getTargetId(), d->getId());
    EXPECT_EQ(first.getTargetType(), detectorType);
    EXPECT_EQ(first.getAttributte(), count);
    EXPECT_EQ(first.getValue(), QStringLiteral("$x"));
    EXPECT_EQ(first.getOperator(), Condition::OperatorLess);
    EXPECT_EQ(first.getBooleanOperator(), Condition::BooleanOr);
    EXPECT_EQ(first.getTrigger(), read);
    // The stored form names objects only: a condition on a whole type comes back as a group link.
    EXPECT_TRUE(read->getConditions().at(2).isGroupLink());

    // A condition written when the dynamic simulator's columns had their old module name.
    GKTrigger* oldRead = trigger({});
    QByteArray data;
    {
        GKDataStream out(&data, QIODevice::WriteOnly);
        prepareModelStream(out, model);
        t->GKObject::store(out);
        out << qint32(0) << qint8(0) << qint32(1) << QString();
        out.storeReference(d, GKDataStream::eReferencedObject);
        out << QStringLiteral("GTulvexModule::flow") << qint32(Condition::OperatorGreater)
            << QStringLiteral("500") << qint32(Condition::BooleanAnd);
    }
    GKDataStream in(data);
    prepareModelStream(in, model);
    oldRead->restore(in);
    EXPECT_TRUE(in.atEnd());
    ASSERT_EQ(oldRead->getConditions().size(), 1);
    EXPECT_EQ(oldRead->getConditions().first().getAttributte(), dynamicFlow);
    oldRead->prepareEvaluation(model);
    EXPECT_TRUE(answer(oldRead));
}

TEST_F(GKTriggerTest, AConditionWhoseObjectIsGoneHoldsForNone)
{
    GKObject* gone = detector(5);
    detector(5);
    GKTrigger* t = trigger({ condition(gone, count, QStringLiteral("5"), Condition::OperatorEqual) }, false);
    model->getCatalog().remove(gone);
    t->prepareEvaluation(model);
    EXPECT_EQ(t->getConditions().first().getTargetObject(), nullptr);
    EXPECT_FALSE(answer(t));
    delete gone;
}

TEST_F(GKTriggerTest, DroppedTargetsAndDamagedCountsDoNotDerailTheRead)
{
    GKObject* d = detector(2);
    GKTrigger* t = trigger({ condition(d, count, QStringLiteral("1"), Condition::OperatorGreater),
        fixed(true, Condition::BooleanOr) });
    const QByteArray data = writeRecord(t, [&](GKDataStream& out) { prepareModelStream(out, model); });
    GKDataStream in(data);
    prepareModelStream(in, model);
    in.invalidateRestoredObject(d);
    GKTrigger* read = trigger({});
    read->restore(in);
    EXPECT_EQ(in.status(), QDataStream::Ok);
    EXPECT_TRUE(in.atEnd());
    ASSERT_EQ(read->getConditions().size(), 2);
    EXPECT_TRUE(read->getConditions().first().isGroupLink());
    EXPECT_FALSE(read->getConditions().last().isGroupLink());

    QByteArray damaged;
    {
        GKDataStream out(&damaged, QIODevice::WriteOnly);
        prepareModelStream(out, model);
        t->GKObject::store(out);
        out << qint32(0) << qint8(0) << qint32(50000000) << QString();
    }
    GKDataStream bad(damaged);
    prepareModelStream(bad, model);
    GKTrigger* damagedRead = trigger({});
    damagedRead->restore(bad);
    EXPECT_NE(bad.status(), QDataStream::Ok);
    EXPECT_TRUE(damagedRead->getConditions().isEmpty());
}
