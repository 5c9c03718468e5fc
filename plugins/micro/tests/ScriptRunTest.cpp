// The main program run headless with a start-up script: it opens a project, asks the plug-in for
// a batch run of a replication and ends with an exit code that tells whether the run completed.
#include "DemoProjectTest.h"

#include "kernel/scenario/GKExperiment.h"
#include "kernel/storage/GKModelStorer.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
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
        return program.exitCode();
    }

    static QString pythonText(const QString& text)
    {
        QString quoted = text;
        quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
            .replace(QLatin1Char('\''), QStringLiteral("\\'"));
        return QLatin1Char('\'') + quoted + QLatin1Char('\'');
    }
};

} // namespace

TEST_F(ScriptRunTest, AScriptRunsTheReplicationHeadlessAndEndsTheProgramWithZero)
{
    EXPECT_EQ(runScript(replication->getId()), 0);
}

TEST_F(ScriptRunTest, AScriptWhoseRunCannotStartEndsTheProgramWithItsFailureCode)
{
    // The id of the experiment is no replication: the plug-in refuses it.
    EXPECT_EQ(runScript(experiment->getId()), 3);
}
