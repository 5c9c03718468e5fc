// The main program run headless with a start-up script: it opens a project, asks the plug-in for
// a batch run of a replication and ends with an exit code that tells whether the run completed;
// the system log's lines, the run's among them, reach standard error as plain text.
#include "DemoProjectTest.h"

#include "plugins/micro/run/GVemoraRunReport.h"

#include "kernel/scenario/GKExperiment.h"
#include "kernel/storage/GKModelStorer.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTextStream>

namespace {

class ScriptRunTest : public DemoProjectTest
{
protected:
    /// Saves the crossroads with a runnable demand and answers the program's exit code for a script
    /// that batch-runs the replication of the id.
    int runScript(unsigned int replicationId)
    {
        addDemand(60.0, 900);
        experiment->setArrivalType(GKExperiment::eConstant);
        const QString project = folder.filePath(QStringLiteral("run.vrx"));
        GKModelStorer storer;
        storer.setModel(model, {});
        EXPECT_TRUE(storer.store(project, false, QString()));
        const QString script = folder.filePath(QStringLiteral("run.py"));
        QFile file(script);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
        QTextStream(&file)
            << "from VRXKernel import GKSystem\n"
            << "system = GKSystem.getSystem()\n"
            << "model = system.openProject(" << pythonText(project) << ")\n"
            << "replication = model.getCatalog().find(" << replicationId
            << ") if model is not None else None\n"
            << "ok = replication is not None and system.callPlugin('GTulvex', 'simulateBatch', "
               "replication)\n"
            << "system.exitProgram(0 if ok else 3)\n";
        file.close();
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("HOME"), folder.path());
        program.setProcessEnvironment(environment);
        const QString build = VemoraTestEnvironment::buildFolder();
        program.start(build + QStringLiteral("/bin/Vemora"),
            { QStringLiteral("-home"), build, QStringLiteral("-script"), script });
        if (!program.waitForFinished(300000)) {
            program.kill();
            program.waitForFinished();
            ADD_FAILURE() << "the program did not end by itself";
            return -1;
        }
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        errorOutput = QString::fromLocal8Bit(program.readAllStandardError()).split(QLatin1Char('\n'));
        return program.exitCode();
    }

    static QString pythonText(const QString& text)
    {
        QString quoted = text;
        quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
            .replace(QLatin1Char('\''), QStringLiteral("\\'"));
        return QLatin1Char('\'') + quoted + QLatin1Char('\'');
    }

    /// The lines of standard error that match the pattern.
    QStringList errorLines(const QString& pattern) const
    {
        return errorOutput.filter(QRegularExpression(pattern));
    }

    QStringList errorOutput;
};

} // namespace

TEST_F(ScriptRunTest, AScriptRunsTheReplicationHeadlessAndEndsTheProgramWithZero)
{
    replication->setName(QStringLiteral("Morning"));
    EXPECT_EQ(runScript(replication->getId()), 0);
    const QString all = errorOutput.join(QLatin1Char('\n'));
    EXPECT_FALSE(all.contains(QLatin1Char('<'))) << "no markup: " << all.toStdString();
    // The start-up's own lines come first, the welcome line with its link's text.
    EXPECT_EQ(errorLines(QStringLiteral("^Welcome to Vemora .*\\. Visit us at \\S+$")).size(), 1)
        << all.toStdString();
    EXPECT_EQ(
        errorLines(QStringLiteral("^Batch simulation of replication Morning started: 08:00:00 to 08:15:00, "
                                  "warm-up 00:00:00$"))
            .size(),
        1)
        << all.toStdString();
    const QStringList tenths
        = errorLines(QStringLiteral("^Batch simulation of replication Morning: \\d+ % simulated "));
    ASSERT_EQ(tenths.size(), 9) << all.toStdString();
    EXPECT_TRUE(tenths.first().startsWith(
        QStringLiteral("Batch simulation of replication Morning: 10 % simulated (08:01:3")));
    EXPECT_TRUE(tenths.last().startsWith(
        QStringLiteral("Batch simulation of replication Morning: 90 % simulated (08:13:3")));
    const QStringList ends = errorOutput.filter(GVemoraRunReport::endLinePattern());
    ASSERT_EQ(ends.size(), 1) << all.toStdString();
    EXPECT_TRUE(
        ends.first().startsWith(QStringLiteral("Batch simulation of replication Morning ended: vehicles "
                                               "entered ")));
    EXPECT_TRUE(ends.first().contains(QStringLiteral("; 00:15:00 simulated in ")));
}

TEST_F(ScriptRunTest, AScriptWhoseRunCannotStartEndsTheProgramWithItsFailureCode)
{
    // The id of the experiment is no replication: the plug-in refuses it, and nothing ran.
    EXPECT_EQ(runScript(experiment->getId()), 3);
    EXPECT_TRUE(errorLines(QStringLiteral("^Batch simulation ")).isEmpty());
}
