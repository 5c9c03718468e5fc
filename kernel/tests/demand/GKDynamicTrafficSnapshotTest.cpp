#include "kernel/demand/GKDynamicTrafficSnapshot.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKLogEntry.h"
#include "kernel/core/GKMissingFileDialog.h"
#include "kernel/core/GKSystem.h"
#include "kernel/tests/support/ModalDialogCatcher.h"
#include "kernel/tests/support/StreamTestSupport.h"
#include "kernel/tests/support/VemoraModelTest.h"

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <functional>

class GKDynamicTrafficSnapshotTest : public VemoraModelTest
{
protected:
    void SetUp() override
    {
        VemoraModelTest::SetUp();
        model->setDocumentFileName(folder.path() + QStringLiteral("/net.vrx"));
        snapshot = dynamic_cast<GKDynamicTrafficSnapshot*>(
            model->newObject(QStringLiteral("GKDynamicTrafficSnapshot")));
        ASSERT_NE(snapshot, nullptr);
    }

    static GKDynamicTrafficSnapshotCar car(qint32 id, double speed)
    {
        GKDynamicTrafficSnapshotCar result;
        result.vehicleId = id;
        result.vehicleType = 2;
        result.section = 10;
        result.lane = 1;
        result.nextSection = 11;
        result.origin = 3;
        result.destination = 4;
        result.speed = speed;
        result.position = 12.5;
        return result;
    }

    /// Writes a file of the initial-state layout with the header given and the vehicles the write adds.
    QString writeFile(
        quint32 magic, qint32 version, qint32 count, const std::function<void(QDataStream&)>& write)
    {
        const QString path = folder.path() + QStringLiteral("/hand.snap");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        QDataStream out(&file);
        out << magic << version << QStringLiteral("other-model") << count;
        write(out);
        return path;
    }

    QString lastError() const
    {
        const auto& entries = model->getLog().getEntries();
        return entries.isEmpty() ? QString() : entries.last()->getText();
    }

    QTemporaryDir folder;
    GKDynamicTrafficSnapshot* snapshot = nullptr;
};

TEST_F(GKDynamicTrafficSnapshotTest, VehiclesGoThroughTheFileWithPathVariables)
{
    snapshot->setFileName(QStringLiteral("$MODEL_HOME/state.snap"));
    snapshot->addVehicle(car(1, 13.5));
    snapshot->addVehicle(car(2, 0.0));
    snapshot->storeData();
    // The variable is resolved on writing as on reading: the file lies beside the project.
    ASSERT_TRUE(QFile::exists(folder.path() + QStringLiteral("/state.snap")));
    snapshot->clear();
    snapshot->restoreData();
    ASSERT_EQ(snapshot->getVehicles().size(), 2);
    const GKDynamicTrafficSnapshotCar& second = snapshot->getVehicles().at(1);
    EXPECT_EQ(second.vehicleId, 2);
    EXPECT_EQ(second.nextSection, 11);
    EXPECT_EQ(second.destination, 4);
    EXPECT_DOUBLE_EQ(second.position, 12.5);
    EXPECT_DOUBLE_EQ(snapshot->getVehicles().at(0).speed, 13.5);

    // No vehicles: header and a count of 0.
    snapshot->clear();
    snapshot->storeData();
    EXPECT_EQ(QFile(folder.path() + QStringLiteral("/state.snap")).size(),
        4 + 4 + 4 + 2 * model->getUID().size() + 4);
    snapshot->addVehicle(car(9, 1.0));
    snapshot->restoreData();
    EXPECT_TRUE(snapshot->getVehicles().isEmpty());

    // The model identifier is not compared: a copy of the project may use the file.
    snapshot->setFileName(writeFile(GKDynamicTrafficSnapshot::fileMagic, 1000, 1,
        [](QDataStream& out) { car(5, 2.0).storeData(out, 1000); }));
    snapshot->restoreData();
    ASSERT_EQ(snapshot->getVehicles().size(), 1);
    EXPECT_EQ(snapshot->getVehicles().first().vehicleId, 5);
}

TEST_F(GKDynamicTrafficSnapshotTest, BadFilesGiveAnErrorAndNoVehicles)
{
    struct Case
    {
        const char* name;
        quint32 magic;
        qint32 version;
        qint32 count;
        int written;
    };
    const Case cases[] = {
        { "wrong magic number", 0x12345678, 1000, 1, 1 },
        { "other file version", GKDynamicTrafficSnapshot::fileMagic, 1001, 1, 1 },
        { "more vehicles announced than written", GKDynamicTrafficSnapshot::fileMagic, 1000, 3, 1 },
        { "negative count", GKDynamicTrafficSnapshot::fileMagic, 1000, -1, 0 },
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        const QString path = writeFile(item.magic, item.version, item.count, [&](QDataStream& out) {
            for (int i = 0; i < item.written; ++i)
                car(i, 1.0).storeData(out, 1000);
        });
        snapshot->setFileName(path);
        snapshot->addVehicle(car(7, 1.0));
        snapshot->restoreData();
        EXPECT_TRUE(snapshot->getVehicles().isEmpty());
        EXPECT_TRUE(lastError().contains(path)) << lastError().toStdString();
    }

    // A file that cannot be written is reported and the earlier one is kept.
    snapshot->setFileName(folder.path() + QStringLiteral("/kept.snap"));
    snapshot->addVehicle(car(1, 1.0));
    snapshot->storeData();
    const qint64 size = QFile(snapshot->getFileName()).size();
    snapshot->setFileName(folder.path() + QStringLiteral("/no/such/folder/x.snap"));
    snapshot->storeData();
    EXPECT_EQ(
        lastError(), QStringLiteral("Cannot write the Initial State file %1").arg(snapshot->getFileName()));
    EXPECT_EQ(QFile(folder.path() + QStringLiteral("/kept.snap")).size(), size);
}

TEST_F(GKDynamicTrafficSnapshotTest, AMissingFileIsOfferedToTheUserFirst)
{
    GKMissingFileDialog::startOpenOperation();
    const bool hidden = GKSystem::getSystem().getInHideMode();
    GKSystem::getSystem().setInHideMode(false);
    QWidget window;
    model->setGui(reinterpret_cast<GGui*>(&window));
    snapshot->setFileName(QStringLiteral("/moved/away/state.snap"));
    snapshot->addVehicle(car(1, 1.0));
    {
        ModalDialogCatcher catcher([](QDialog* dialog) { dialog->reject(); });
        snapshot->restoreData();
        ASSERT_EQ(catcher.seen.size(), 1);
        EXPECT_TRUE(catcher.seen.first().title.startsWith(QStringLiteral("Missing Initial State File")));
    }
    model->setGui(nullptr);
    GKSystem::getSystem().setInHideMode(hidden);
    EXPECT_TRUE(snapshot->getVehicles().isEmpty());
    EXPECT_EQ(lastError(), QStringLiteral("Cannot open the Initial State file /moved/away/state.snap"));
}

TEST_F(GKDynamicTrafficSnapshotTest, TheProjectKeepsTheDescriptionOnly)
{
    snapshot->setFileName(QStringLiteral("a.snap"));
    snapshot->setSimulatorName(QStringLiteral("Microscopic Simulator"));
    const QDateTime first = snapshot->getGenerationDate();
    EXPECT_TRUE(first.isValid());
    QThread::msleep(5);
    snapshot->setSimulatorName(QStringLiteral("Microscopic Simulator"));
    EXPECT_GT(snapshot->getGenerationDate(), first);
    snapshot->setSimulatorVersion(QStringLiteral("6.1"));
    snapshot->setReplication(77);
    snapshot->setDemandType(GKTrafficDemand::eTrafficState);
    snapshot->setSimulationTime(QDateTime(QDate(2026, 3, 1), QTime(8, 15, 0)));
    snapshot->addVehicle(car(1, 1.0));

    auto* copy = dynamic_cast<GKDynamicTrafficSnapshot*>(
        model->newObject(QStringLiteral("GKDynamicTrafficSnapshot")));
    ASSERT_TRUE(recordRoundTrip(snapshot, copy, model));
    EXPECT_EQ(copy->getFileName(), QStringLiteral("a.snap"));
    EXPECT_EQ(copy->getSimulatorName(), QStringLiteral("Microscopic Simulator"));
    EXPECT_EQ(copy->getSimulatorVersion(), QStringLiteral("6.1"));
    EXPECT_EQ(copy->getReplication(), 77u);
    EXPECT_EQ(copy->getDemandType(), GKTrafficDemand::eTrafficState);
    EXPECT_EQ(copy->getSimulationTime(), snapshot->getSimulationTime());
    EXPECT_EQ(copy->getGenerationDate(), snapshot->getGenerationDate());
    EXPECT_TRUE(copy->getVehicles().isEmpty());

    // Before version 1001 only the file name was kept.
    auto* old = dynamic_cast<GKDynamicTrafficSnapshot*>(
        model->newObject(QStringLiteral("GKDynamicTrafficSnapshot")));
    QByteArray bytes;
    {
        GKDataStream out(&bytes, QIODevice::WriteOnly);
        prepareModelStream(out, model);
        old->GKObject::store(out);
        out << QStringLiteral("old.snap");
    }
    GKDataStream in(bytes);
    prepareModelStream(in, model, { { QStringLiteral("GKDynamicTrafficSnapshot"), 1000 } });
    old->restore(in);
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(old->getFileName(), QStringLiteral("old.snap"));
    EXPECT_TRUE(old->getSimulatorName().isEmpty());
    EXPECT_FALSE(old->getGenerationDate().isValid());

    GKColumn* column = model->getColumn(QStringLiteral("GKDynamicTrafficSnapshot::fileNameAttr"));
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(snapshot->getDataValueString(column), QStringLiteral("a.snap"));
    snapshot->setDataValue(column, QStringLiteral("b.snap"));
    EXPECT_EQ(snapshot->getFileName(), QStringLiteral("b.snap"));
    EXPECT_EQ(snapshot->getStatus(), GKObject::eModified);
}
