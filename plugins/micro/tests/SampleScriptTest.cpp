// The sample's script as the README shows it, run headless by the main program on a copy of the
// sample: it stores the replication's results, reads them back from the results database and ends
// with 0 when they agree with the run's own statistics.
#include "kernel/tests/support/VemoraTestEnvironment.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct ScriptRun
{
    int exitCode = -1;
    QString output;
};

/// Runs the sample script on the project with a home of its own; the output holds both channels.
ScriptRun runSampleScript(const QString& project, const QString& home)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), home);
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    const QString build = VemoraTestEnvironment::buildFolder();
    program.start(build + QStringLiteral("/bin/Vemora"),
        { QStringLiteral("-home"), build, QStringLiteral("-script"), QStringLiteral(VEMORA_SAMPLE_SCRIPT),
            project });
    ScriptRun run;
    if (!program.waitForFinished(300000)) {
        program.kill();
        program.waitForFinished();
        ADD_FAILURE() << "the program did not end by itself";
        return run;
    }
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    run.exitCode = program.exitCode();
    run.output = QString::fromUtf8(program.readAll());
    return run;
}

/// The run's value printed on the script's line of that label; -1 when there is none.
double runValue(const QString& output, const QString& label)
{
    const QRegularExpression line(
        QRegularExpression::escape(label) + QStringLiteral(R"(\s+run\s+([-0-9.e]+)\s+database\s+\S+\s+ok)"));
    const QRegularExpressionMatch match = line.match(output);
    return match.hasMatch() ? match.captured(1).toDouble() : -1.0;
}

} // namespace

TEST(SampleScriptTest, RunsTheSampleAndReadsTheSameResultsBackFromTheDatabase)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString project = folder.filePath(QStringLiteral("demo.vrx"));
    ASSERT_TRUE(
        QFile::copy(VemoraTestEnvironment::buildFolder() + QStringLiteral("/samples/demo.vrx"), project));

    const ScriptRun run = runSampleScript(project, folder.path());
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.output);
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("demo.sqlite"))));
    // The sample's hour sends 1,170 trips, 370 of them from the East zone onto "East in". Arrivals
    // are random and the last ones are still driving at the end: most, not all, have left.
    const double left = runValue(run.output, QStringLiteral("Vehicles out"));
    EXPECT_GT(left, 0.8 * 1170) << qPrintable(run.output);
    EXPECT_LT(left, 1.1 * 1170) << qPrintable(run.output);
    const double flow = runValue(run.output, QStringLiteral("Flow of East in (veh/h)"));
    EXPECT_GT(flow, 0.8 * 370) << qPrintable(run.output);
    EXPECT_LT(flow, 1.2 * 370) << qPrintable(run.output);
}

TEST(SampleScriptTest, AProjectThatCannotBeOpenedEndsTheProgramWithTheScriptsCode)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const ScriptRun run = runSampleScript(folder.filePath(QStringLiteral("missing.vrx")), folder.path());
    EXPECT_EQ(run.exitCode, 2) << qPrintable(run.output);
    EXPECT_TRUE(run.output.contains(QStringLiteral("Cannot open"))) << qPrintable(run.output);
}
