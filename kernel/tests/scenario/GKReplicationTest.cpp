#include "kernel/scenario/GKReplication.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKLogEntry.h"
#include "kernel/scenario/GKExperiment.h"
#include "kernel/scenario/GKScenario.h"
#include "kernel/tests/support/StreamTestSupport.h"
#include "kernel/tests/support/VemoraModelTest.h"

#include <functional>

class GKReplicationTest : public VemoraModelTest
{
protected:
    void SetUp() override
    {
        VemoraModelTest::SetUp();
        scenario = create<GKScenario>("GKScenario");
        experiment = create<GKExperiment>("GKExperiment");
        scenario->addExperiment(experiment);
    }

    template <typename T> T* create(const char* typeName)
    {
        return dynamic_cast<T*>(model->newObject(QLatin1String(typeName)));
    }

    GKReplication* newReplication()
    {
        auto* replication = create<GKReplication>("GKReplication");
        experiment->addReplication(replication);
        return replication;
    }

    /// Reads bytes written at the replication version given into a new replication, in the stream mode given.
    GKReplication* read(unsigned int version, const std::function<void(GKDataStream&)>& write,
        GKDataStream::GKDataStreamMode mode = GKDataStream::eProjectMode, GKObject* place = nullptr)
    {
        QByteArray bytes;
        {
            GKDataStream out(&bytes, QIODevice::WriteOnly);
            prepareModelStream(out, model, { { QStringLiteral("GKReplication"), version } });
            write(out);
        }
        auto* target = create<GKReplication>("GKReplication");
        GKDataStream in(bytes);
        prepareModelStream(in, model, { { QStringLiteral("GKReplication"), version } });
        in.setMode(mode);
        in.setPastePlace(place);
        target->restore(in);
        EXPECT_EQ(in.status(), QDataStream::Ok);
        EXPECT_TRUE(in.atEnd());
        return target;
    }

    GKScenario* scenario = nullptr;
    GKExperiment* experiment = nullptr;
};

TEST_F(GKReplicationTest, DatabaseIdFollowsTheObjectIdUntilSet)
{
    GKReplication* replication = newReplication();
    EXPECT_EQ(replication->getDBId(), replication->getId());
    replication->setDataValue(GKReplication::dbIdAtt, 5);
    EXPECT_EQ(replication->getDataValueInt(GKReplication::dbIdAtt), 5);
    replication->setId(99);
    EXPECT_EQ(replication->getDBId(), 5u);
    replication->setStatus(GKObject::eSaved);
    replication->setDataValue(GKReplication::randomSeedAtt, 1234);
    EXPECT_EQ(replication->getRandomSeed(), 1234u);
    EXPECT_EQ(replication->getStatus(), GKObject::eModified);
}

TEST_F(GKReplicationTest, StoredStatusAndPasteRules)
{
    GKReplication* replication = newReplication();
    replication->setSimulationStatus(GKGenericExperiment::eLoaded);
    replication->setDBId(7);
    replication->setRandomSeed(42);
    replication->setUseExternalId(true);
    replication->setSimulatorName("micro");
    replication->setInitSimulationTime(QDateTime(QDate(2026, 1, 2), QTime(8, 0)));
    auto* copy = create<GKReplication>("GKReplication");
    ASSERT_TRUE(recordRoundTrip(replication, copy, model));
    EXPECT_EQ(copy->getSimulationStatus(), GKGenericExperiment::eSimulated);
    EXPECT_EQ(copy->getExperiment(), experiment);
    EXPECT_EQ(copy->getDBId(), 7u);
    EXPECT_EQ(copy->getRandomSeed(), 42u);
    EXPECT_TRUE(copy->getUseExternalId());
    EXPECT_EQ(copy->getSimulatorName(), "micro");
    EXPECT_EQ(copy->getInitSimulationTime(), replication->getInitSimulationTime());

    // Pasted onto another experiment: a fresh run there.
    auto* other = create<GKExperiment>("GKExperiment");
    const auto write = [&](GKDataStream& out) { replication->store(out); };
    GKReplication* pasted = read(1007, write, GKDataStream::eCopyPasteMode, other);
    EXPECT_EQ(pasted->getExperiment(), other);
    EXPECT_EQ(pasted->getSimulationStatus(), GKGenericExperiment::eNotSimulated);
    EXPECT_EQ(pasted->getDBId(), pasted->getId());
    // Merged from another project: starts afresh.
    GKReplication* merged = read(1007, write, GKDataStream::eMergeMode);
    EXPECT_EQ(merged->getSimulationStatus(), GKGenericExperiment::eNotSimulated);
    EXPECT_EQ(merged->getDBId(), merged->getId());
}

TEST_F(GKReplicationTest, OlderLayoutsAreRead)
{
    const auto header = [&](GKDataStream& out, GKReplication* prototype) {
        static_cast<GKObject*>(prototype)->GKObject::store(out);
        out.storeReference(experiment, GKDataStream::eReferencedObject);
        out << qint32(11) << qint32(22);
    };
    GKReplication* prototype = create<GKReplication>("GKReplication");
    // 1002: two dropped integers before the status, no times.
    GKReplication* v1002 = read(1002, [&](GKDataStream& out) {
        header(out, prototype);
        out << qint32(-1) << qint32(-2) << qint32(1) << qint8(1);
    });
    EXPECT_EQ(v1002->getDBId(), 11u);
    EXPECT_EQ(v1002->getSimulationStatus(), 1);
    EXPECT_TRUE(v1002->getUseExternalId());
    // 1005: dropped integers and byte, the times, then a byte, an integer and a double at the end.
    GKReplication* v1005 = read(1005, [&](GKDataStream& out) {
        header(out, prototype);
        out << qint32(0) << qint32(0) << qint32(2) << qint8(0) << qint8(0);
        out << QDateTime() << QDateTime() << QString("meso") << QString("8");
        out << qint8(1) << qint32(3) << 4.5;
    });
    EXPECT_EQ(v1005->getSimulationStatus(), 2);
    EXPECT_EQ(v1005->getSimulatorVersion(), "8");
    // 1000: one dropped integer, no external-id flag.
    GKReplication* v1000 = read(1000, [&](GKDataStream& out) {
        header(out, prototype);
        out << qint32(0) << qint32(1);
    });
    EXPECT_EQ(v1000->getSimulationStatus(), 1);
    EXPECT_FALSE(v1000->getUseExternalId());
}

TEST_F(GKReplicationTest, PathForestFileAndMessages)
{
    GKReplication* replication = newReplication();
    replication->restorePathsForest();
    ASSERT_FALSE(model->getLog().getEntries().isEmpty());
    EXPECT_TRUE(
        model->getLog().getEntries().last()->getText().contains("has the path to the Path Assignment"));
    GKScenarioInputData input = scenario->getInputData();
    input.setSavePathsFilePath("/nonexistent/run.vps");
    scenario->setInputData(input);
    EXPECT_EQ(
        replication->pathsForestFileName(), QString("/nonexistent/run_%1.vpt").arg(replication->getId()));
    replication->restorePathsForest();
    EXPECT_EQ(model->getLog().getEntries().last()->getText(),
        QString("Paths could not be restored from /nonexistent/run_%1.vpt").arg(replication->getId()));
    EXPECT_EQ(replication->getPathsForest(), nullptr);
    EXPECT_EQ(replication->getPathsToReturn(), GKReplication::eSimulationPaths);
}

TEST_F(GKReplicationTest, AveragesAndTasks)
{
    GKReplication* a = newReplication();
    GKReplication* b = newReplication();
    GKReplication* c = newReplication();
    b->setSimulationStatus(GKGenericExperiment::eDiscarded);
    c->setSimulationStatus(GKGenericExperiment::eLoaded);
    auto* average = create<GKExperimentResult>("GKExperimentResult");
    experiment->addReplication(average);
    for (GKReplication* replication : { a, b, c, a })
        average->addReplication(replication);
    EXPECT_EQ(average->getAnySimulatedReplication(), c);
    average->removeReplication(a);
    EXPECT_TRUE(average->isUsed(a));
    EXPECT_EQ(average->getReplications().size(), 3);
    EXPECT_EQ(experiment->getNbReplications(), 3);
    EXPECT_EQ(experiment->getNbResults(), 1);

    auto* copy = create<GKExperimentResult>("GKExperimentResult");
    ASSERT_TRUE(recordRoundTrip(average, copy, model));
    EXPECT_EQ(copy->getReplications(), average->getReplications());
    average->resetReplications();
    EXPECT_EQ(c->getSimulationStatus(), GKGenericExperiment::eNotSimulated);

    EXPECT_EQ(GKSimulationTask(a, GKReplication::eBatch, QString()).name, a->getExtendedId());
    EXPECT_TRUE(GKSimulationTask(nullptr, GKReplication::eBatch, QString("x")).name.isEmpty());
}
