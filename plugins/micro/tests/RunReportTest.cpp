// What batch runs of the sample crossroads write to the system log: the start, each tenth of the
// simulated period with the vehicle counts at that time, and the end; a cancelled run and one that
// cannot start say so.
#include "DemoProjectTest.h"

#include "kernel/core/GKLog.h"
#include "kernel/core/GKLogEntry.h"
#include "kernel/scenario/GKScenarioInputData.h"
#include "microkernel/api/QKIApi.h"
#include "plugins/micro/run/GVemoraRunReport.h"
#include "plugins/micro/run/GVemoraSimulator.h"

#include <QRegularExpression>

#include <cmath>

namespace {

struct Line
{
    GKLogEntry::GKLogEntryType type;
    QString text;
};

class RunReportTest : public DemoProjectTest
{
protected:
    /// Runs the replication as a batch task and answers the lines it added to the system log.
    QVector<Line> runBatch()
    {
        GKLog& log = GKSystem::getSystem().getLog();
        const int before = log.getEntries().size();
        GVemoraSimulator simulator;
        simulator.setModel(model);
        simulator.addSimulationTask(replication, 2, QString());
        simulator.simulate();
        QVector<Line> added;
        for (int i = before; i < log.getEntries().size(); ++i)
            added.append({ log.getEntries()[i]->getType(), log.getEntries()[i]->getText() });
        return added;
    }

    /// Seconds since midnight of an hh:mm:ss text.
    static int seconds(const QString& clock)
    {
        const QStringList parts = clock.split(QLatin1Char(':'));
        return parts.size() == 3 ? parts[0].toInt() * 3600 + parts[1].toInt() * 60 + parts[2].toInt() : -1;
    }

    /// The replication as the log links it.
    QString replicationLink() const
    {
        return QStringLiteral("<A HREF=\"OBJ_REF://%1\">%2</A>")
            .arg(replication->getId())
            .arg(replication->getName());
    }
};

} // namespace

TEST_F(RunReportTest, ABatchRunLogsItsStartEachTenthOfItsPeriodAndItsEndWithTheVehicleCounts)
{
    // 60 trips east to west from 08:00 over 15 minutes at constant headways of 15 s, no warm-up.
    addDemand(60.0, 900);
    experiment->setArrivalType(GKExperiment::eConstant);
    replication->setName(QStringLiteral("Morning"));
    const QVector<Line> lines = runBatch();
    ASSERT_EQ(replication->getSimulationStatus(), 3) << "the run completed";
    ASSERT_EQ(lines.size(), 11);

    EXPECT_EQ(lines[0].type, GKLogEntry::eInfo);
    EXPECT_EQ(lines[0].text,
        QStringLiteral("Batch simulation of replication %1 started: 08:00:00 to 08:15:00, warm-up 00:00:00")
            .arg(replicationLink()));

    const QRegularExpression progress(
        QStringLiteral("^Batch simulation of replication (.*): (\\d+) % simulated "
                       "\\((\\d\\d:\\d\\d:\\d\\d)\\), vehicles entered "
                       "(\\d+), left (\\d+), inside (\\d+)$"));
    for (int tenth = 1; tenth <= 9; ++tenth) {
        const Line& line = lines[tenth];
        SCOPED_TRACE(line.text.toStdString());
        EXPECT_EQ(line.type, GKLogEntry::eInfo);
        const QRegularExpressionMatch match = progress.match(line.text);
        ASSERT_TRUE(match.hasMatch());
        EXPECT_EQ(match.captured(1), replicationLink());
        EXPECT_EQ(match.captured(2).toInt(), tenth * 10);
        // The first step that reaches the tenth: 90 s per tenth, within one step.
        const int at = seconds(match.captured(3));
        EXPECT_GE(at, 8 * 3600 + 90 * tenth);
        EXPECT_LE(at, 8 * 3600 + 90 * tenth + int(std::ceil(QKIGetSimulationStepTime())));
        // One departure every 15 s from 0 s: 6 per tenth and the one at 0 s, give or take the one
        // departing within the step.
        const int entered = match.captured(4).toInt();
        EXPECT_NEAR(entered, 6 * tenth + 1, 1);
        EXPECT_EQ(match.captured(5).toInt() + match.captured(6).toInt(), entered);
        // Crossing two 180 m arms takes well under a minute: at most four are inside at once.
        EXPECT_LE(match.captured(6).toInt(), 4);
        EXPECT_GE(match.captured(6).toInt(), 1);
    }

    const Line& end = lines[10];
    EXPECT_EQ(end.type, GKLogEntry::eInfo);
    EXPECT_TRUE(GVemoraRunReport::endLinePattern().match(end.text).hasMatch()) << end.text.toStdString();
    const QRegularExpression ended(
        QStringLiteral("^Batch simulation of replication (.*) ended: vehicles entered "
                       "(\\d+), left (\\d+), inside (\\d+); 00:15:00 simulated in "
                       "(\\d+\\.\\d) s wall time$"));
    const QRegularExpressionMatch match = ended.match(end.text);
    ASSERT_TRUE(match.hasMatch()) << end.text.toStdString();
    EXPECT_EQ(match.captured(1), replicationLink());
    EXPECT_NEAR(match.captured(2).toInt(), 60, 1);
    EXPECT_EQ(match.captured(3).toInt() + match.captured(4).toInt(), match.captured(2).toInt());
    EXPECT_LE(match.captured(4).toInt(), 4);
}

TEST_F(RunReportTest, ACancelledRunAndOneThatCannotStartSaySoInsteadOfEnding)
{
    addDemand(60.0, 900);
    experiment->setArrivalType(GKExperiment::eConstant);
    // The extension asks the host to end the run once 60 s are simulated.
    scenario->getInputData().addExtension(QStringLiteral(VEMORA_STEERING_EXTENSION), true);
    QVector<Line> lines = runBatch();
    ASSERT_EQ(lines.size(), 2) << "a start and an end, no tenth reached";
    EXPECT_TRUE(lines[0].text.startsWith(QStringLiteral("Batch simulation of replication ")));
    EXPECT_EQ(lines[1].type, GKLogEntry::eWarning);
    EXPECT_FALSE(GVemoraRunReport::endLinePattern().match(lines[1].text).hasMatch());
    const QRegularExpression cancelled(
        QStringLiteral("^Batch simulation of replication .* cancelled at "
                       "(\\d\\d:\\d\\d:\\d\\d): vehicles entered (\\d+), left "
                       "(\\d+), inside (\\d+); (\\S+) simulated in .* s wall time$"));
    const QRegularExpressionMatch match = cancelled.match(lines[1].text);
    ASSERT_TRUE(match.hasMatch()) << lines[1].text.toStdString();
    // The step that reaches 60 s is the last: departures at 0, 15, 30, 45 and 60 s have entered.
    EXPECT_EQ(seconds(match.captured(1)), 8 * 3600 + 60);
    EXPECT_EQ(match.captured(5), QStringLiteral("00:01:00"));
    EXPECT_NEAR(match.captured(2).toInt(), 5, 1);
    EXPECT_EQ(match.captured(3).toInt() + match.captured(4).toInt(), match.captured(2).toInt());

    // Without a demand there is nothing to simulate: the system log says the run did not start.
    scenario->setDemand(nullptr);
    lines = runBatch();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].type, GKLogEntry::eError);
    EXPECT_EQ(lines[0].text,
        QStringLiteral("Batch simulation of replication %1 did not start; the project's log says why")
            .arg(replicationLink()));
}
