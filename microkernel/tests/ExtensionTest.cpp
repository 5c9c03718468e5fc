// API extensions loaded by path and called by the run: a C library and a Python file that read
// the vehicles, set a speed action, put and remove a vehicle and end the run through the order;
// the reports of files that are missing or wrong; a Python entry point that raises.
#include "ApiRunTest.h"

#include "kernel/core/GKLog.h"
#include "kernel/core/GKLogEntry.h"
#include "kernel/core/GKSystem.h"
#include "microkernel/api/QKIApi.h"
#include "microkernel/api/QKIRunServices.h"
#include "microkernel/api/YXExtension.h"
#include "microkernel/behaviour/veh.h"
#include "microkernel/run/QKIRun.h"
#include "simlibs/basecontainers/GITList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// The Python twin of the C test extension: the same transcript through `_QAPI`.
const char* const pythonExtension = R"PY(import _QAPI

state = {}

def say(text):
    _QAPI.QKIPrintString(text.encode('latin-1'))

def QAPILoad():
    say('load')
    return 0

def QAPIInit():
    state.update(action=None, put=0, removed=False)
    say('init')
    return 0

def QAPIManage(time, timeOfDay, warmUp, step):
    if time >= 5.0 and state['action'] is None:
        state['action'] = _QAPI.QKIActionAddSpeedAction(1, 30.0, 0, 1.0)
        say('speed action %s at %g of day %g' % ('set' if state['action'] else 'refused', time, timeOfDay))
    if time >= 10.0 and state['put'] == 0:
        state['put'] = _QAPI.QKIPutVehTrafficFlow(1, 1, 1, 900.0, 0.0, -1, True)
        say('put %d' % state['put'])
    if time >= 20.0 and state['put'] > 0 and not state['removed']:
        state['removed'] = True
        say('removed %d' % _QAPI.QKIVehTrackedDelete(state['put']))
    return 0

def QAPIPostManage(time, timeOfDay, warmUp, step):
    n = _QAPI.QKIVehStateGetNbVehiclesSection(1, False)
    furthest = -1.0
    for i in range(n):
        inf = _QAPI.QKIVehStateGetVehicleInfSection(1, i)
        if inf.report == 0 and inf.CurrentPos > furthest:
            furthest = inf.CurrentPos
    say('seen %d at %g furthest %.3f' % (n, time, furthest))
    if time >= 30.0:
        _QAPI.VRXSetSimulationOrder(1, 0)
    return 0

def QAPIFinish():
    say('finish')
    return 0

def QAPIUnLoad():
    say('unload')
    return 0

def QAPIEnterVehicle(idVeh, idSection):
    say('enter %d on %d' % (idVeh, idSection))
    return 0

def QAPIExitVehicle(idVeh, idSection):
    say('exit %d on %d' % (idVeh, idSection))
    return 0
)PY";

const char* const requiredEntries = R"PY(
def QAPILoad():
    _QAPI.QKIPrintString(b'load ' + NAME)
    return 0
def QAPIInit():
    return 0
def QAPIManage(time, timeOfDay, warmUp, step):
    return 0
def QAPIPostManage(time, timeOfDay, warmUp, step):
    return 0
def QAPIFinish():
    return 0
def QAPIUnLoad():
    return 0
)PY";

std::string text(const QString& value)
{
    return value.toStdString();
}

/// A 1,000 m section of two lanes fed with 2,400 veh/h, steps of 1 s from 07:00.
class ExtensionTest : public ApiRunTest
{
protected:
    void SetUp() override
    {
        ApiRunTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        net.section(1, 0, 0, 1000, 0, 2, 80.0, 0, 0).arrivalType = 3;
    }

    QString write(const QString& name, const QByteArray& contents)
    {
        const QString path = folder.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(contents);
        return path;
    }

    int loadScenario(const QStringList& files)
    {
        std::vector<QByteArray> names;
        std::vector<const char*> paths;
        for (const QString& file : files)
            names.push_back(QFile::encodeName(file));
        for (const QByteArray& name : names)
            paths.push_back(name.constData());
        const QKIExtensionsScenario list { int(paths.size()), paths.data() };
        return QKILoadExtensionsScenario(&list);
    }

    int loadedExtensions() { return model().extensions ? int(model().extensions->Size()) : 0; }

    /// The extension's lines of the last step: the test's own view of the section after it.
    static std::string seenLine(double time)
    {
        const int n = QKIVehStateGetNbVehiclesSection(1, false);
        double furthest = -1.0;
        for (int i = 0; i < n; ++i) {
            const InfVeh inf = QKIVehStateGetVehicleInfSection(1, i);
            if (inf.report == 0 && inf.CurrentPos > furthest)
                furthest = inf.CurrentPos;
        }
        char line[128];
        std::snprintf(line, sizeof line, "seen %d at %g furthest %.3f\n", n, time, furthest);
        return line;
    }

    /// Runs the extension as a batch run does: step after step until it gives an order.
    void runAndCompare(const QString& path)
    {
        // As the host does at the start of a run: no order left from another.
        VRXSetSimulationOrder(0, 0);
        ASSERT_EQ(loadScenario({ path }), 0);
        EXPECT_EQ(printed(), "load\n");
        ASSERT_EQ(loadedExtensions(), 1);
        startRun(2400.0, 0);
        EXPECT_EQ(printed(), "load\ninit\n");

        int put = 0;
        int steps = 0;
        int order = 0;
        while (order == 0 && steps < 100) {
            SCOPED_TRACE(steps);
            const double before = QKISimStateGetTime();
            std::vector<int> present;
            for (int i = 0, n = QKIVehStateGetNbVehiclesSection(1, false); i < n; ++i)
                present.push_back(QKIVehStateGetVehicleInfSection(1, i).idVeh);
            printed().clear();
            ASSERT_EQ(QKIStepSimulation(), 0);
            ++steps;
            const double now = QKISimStateGetTime();
            std::string expected;
            if (before == 5.0) {
                // The time of day is the start, 07:00, plus the time simulated.
                expected += "speed action set at 5 of day 25205\n";
                ASSERT_FALSE(present.empty());
                for (const int id : present) {
                    if (const veh* vehicle = QKIGetpVehicle(id)) {
                        EXPECT_NEAR(vehicle->freeFlowSpeed, 30.0 / 3.6, 1e-9) << id;
                    }
                }
            }
            if (before == 10.0) {
                ASSERT_EQ(std::sscanf(printed().c_str(), "put %d", &put), 1) << printed();
                ASSERT_GT(put, 0);
                expected += "put " + std::to_string(put) + "\n";
                EXPECT_EQ(QKIVehGetStaticInf(put).tracked, 1);
                EXPECT_EQ(QKIVehGetInf(put).idSection, 1);
            }
            if (before == 20.0) {
                expected += "removed 0\n";
                EXPECT_EQ(QKIGetpVehicle(put), nullptr);
            }
            expected += seenLine(now);
            EXPECT_EQ(printed(), expected);
            order = VRXGetSimulationOrder(nullptr);
        }
        // Asked after the step that ended at 30 s; the host's cancel calls Finish once only.
        EXPECT_EQ(order, 1);
        EXPECT_EQ(steps, 30);
        printed().clear();
        QKICancelSimulation();
        QKICancelSimulation();
        EXPECT_EQ(printed(), "finish\n");

        // The host hands vehicle entries and exits on; both entry points are there.
        printed().clear();
        ASSERT_NE(RegisterFunctions::getRegisterFunctions(), nullptr);
        EXPECT_TRUE(RegisterFunctions::getRegisterFunctions()->anyEnterVehicle());
        EXPECT_TRUE(RegisterFunctions::getRegisterFunctions()->anyFinishVehicle());
        RegisterFunctions::ExecuteEnterVehicle(7, 1);
        RegisterFunctions::ExecuteFinishVehicle(7, 2);
        EXPECT_EQ(printed(), "enter 7 on 1\nexit 7 on 2\n");

        printed().clear();
        QKIUnloadExtensionsFromRX();
        EXPECT_EQ(printed(), "unload\n");
        EXPECT_EQ(loadedExtensions(), 0);
        EXPECT_TRUE(HasRegisteredExtensions()) << "the registry stays for the next run";
    }

    QTemporaryDir folder;
};

} // namespace

TEST_F(ExtensionTest, ACLibraryReadsTheVehiclesAndSteersTheRun)
{
    runAndCompare(QStringLiteral(YXK_TEST_EXTENSION));
}

TEST_F(ExtensionTest, APythonFileDoesTheSameThroughTheModule)
{
    runAndCompare(write(QStringLiteral("steer.py"), pythonExtension));
}

TEST_F(ExtensionTest, AFileListedTwiceIsLoadedOnce)
{
    const QString library = QStringLiteral(YXK_TEST_EXTENSION);
    const QFileInfo info(library);
    // The same file by another spelling of its path.
    const QString again = info.absolutePath() + QStringLiteral("/./") + info.fileName();
    ASSERT_EQ(loadScenario({ library, again }), 0);
    // A later list keeps the entry points registered before.
    ASSERT_EQ(loadScenario({ library }), 0);
    EXPECT_EQ(printed(), "load\n");
    EXPECT_EQ(loadedExtensions(), 1);
    ASSERT_NE(RegisterFunctions::getRegisterFunctions(), nullptr);
    EXPECT_EQ(RegisterFunctions::getRegisterFunctions()->list(eManageSlot).size(), 1u);
}

TEST_F(ExtensionTest, PythonFilesOfOneNameInTwoFoldersStayApart)
{
    const QString first
        = write(QStringLiteral("a/same.py"), QByteArray("import _QAPI\nNAME = b'a'\n") + requiredEntries);
    const QString second
        = write(QStringLiteral("b/same.py"), QByteArray("import _QAPI\nNAME = b'b'\n") + requiredEntries);
    ASSERT_EQ(loadScenario({ first, second }), 0);
    EXPECT_EQ(printed(), "load a\nload b\n");
    EXPECT_EQ(loadedExtensions(), 2);
}

TEST_F(ExtensionTest, APythonEntryPointThatRaisesIsReportedEveryStepAndTheRunGoesOn)
{
    const QString path = write(QStringLiteral("raising.py"),
        QByteArray("import _QAPI\nNAME = b'r'\n") + requiredEntries
            + "def QAPIManage(time, timeOfDay, warmUp, step):\n    return 1 / 0\n");
    ASSERT_EQ(loadScenario({ path }), 0);
    startRun(2400.0, 0);
    printed().clear();
    const GKLog& log = GKSystem::getSystem().getLog();
    const int entries = log.getEntries().size();
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(QKIStepSimulation(), 0);
    EXPECT_EQ(QKISimStateGetTime(), 3.0);
    EXPECT_EQ(printed(),
        "Calling the function Manage failed!\nCalling the function Manage failed!\n"
        "Calling the function Manage failed!\n");
    ASSERT_EQ(log.getEntries().size(), entries + 3);
    EXPECT_EQ(text(log.getEntries().last()->getText()),
        "Python Error (<class 'ZeroDivisionError'>): division by zero");
}

TEST_F(ExtensionTest, MissingAndBrokenFilesAreReportedAndLeftOut)
{
    const QString notALibrary = write(QStringLiteral("text.so"), "not a library");
    const QString syntax = write(QStringLiteral("syntax.py"), "def QAPILoad(:\n");
    const QString raising = write(QStringLiteral("import.py"), "raise RuntimeError('no')\n");
    // Load, Init, Manage and PostManage are there, Finish is not: nothing is called.
    const QString noFinish = write(QStringLiteral("nofinish.py"),
        QByteArray("import _QAPI\nNAME = b'f'\n")
            + QByteArray(requiredEntries).replace("def QAPIFinish", "def other"));
    const QString missingLibrary = folder.filePath(QStringLiteral("missing.so"));
    const QString missingPython = folder.filePath(QStringLiteral("missing.py"));
    const QString aFolder = folder.filePath(QStringLiteral("folder.py"));
    ASSERT_TRUE(QDir().mkpath(aFolder));
    struct Case
    {
        QString path;
        std::string begins;
        std::string ends;
    };
    const Case cases[] = {
        { missingLibrary, "ERROR - Vemora API " + text(missingLibrary) + " not found.\n", "" },
        { notALibrary,
            "ERROR - Cannot load Vemora API " + text(notALibrary)
                + ". Please check required dependencies. Windows Error: ",
            "\n" },
        { aFolder, "WARNING - File " + text(aFolder) + " not found or Wrong Syntaxis\n", "" },
        { missingPython, "WARNING - File " + text(missingPython) + " not found or Wrong Syntaxis\n", "" },
        { syntax, "Python Error (<class 'SyntaxError'>): ",
            "\nWARNING - File " + text(syntax) + " not found or Wrong Syntaxis\n" },
        { raising, "Python Error (<class 'RuntimeError'>): no\n",
            "WARNING - File " + text(raising) + " not found or Wrong Syntaxis\n" },
        { noFinish,
            "WARNING - QAPIFinish function not found , or it is not callable in Python file " + text(noFinish)
                + ". This Extension will be removed\n",
            "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(text(c.path));
        printed().clear();
        EXPECT_FALSE(LoadExtension(c.path));
        const std::string& out = printed();
        EXPECT_EQ(out.rfind(c.begins, 0), 0u) << out;
        if (c.ends.empty())
            EXPECT_EQ(out.size(), c.begins.size()) << out;
        else
            EXPECT_TRUE(out.size() >= c.ends.size()
                && out.compare(out.size() - c.ends.size(), c.ends.size(), c.ends) == 0)
                << out;
        EXPECT_EQ(loadedExtensions(), 0);
    }
}
