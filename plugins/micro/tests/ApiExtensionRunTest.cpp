// The scenario's API extension files in runs of the sample crossroads: handed to the kernel by their
// canonical paths, told of the vehicles the host sees entering and leaving, steering a batch run
// (an action, a vehicle put and removed, an order that ends the run); files that are missing,
// switched off, broken or raising.
#include "DemoProjectTest.h"
#include "PrintedText.h"

#include "kernel/core/GKLog.h"
#include "kernel/core/GKLogEntry.h"
#include "kernel/scenario/GKScenarioInputData.h"
#include "kernel/scenario/GKTrafficState.h"
#include "microkernel/api/QKIApi.h"
#include "plugins/micro/run/GVemoraSimulator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// The Python twin of the C steering extension: the same lines through `_QAPI`.
const char* const pythonSteering = R"PY(import _QAPI

state = {}

def say(text):
    _QAPI.QKIPrintString(text.encode('latin-1'))

def QAPILoad():
    return 0

def QAPIInit():
    state.update(section=0, action=None, put=0, putAt=0.0, removed=False, steps=0, lastEntered=0,
                 lastSection=0)
    return 0

def QAPIManage(time, timeOfDay, warmUp, step):
    if state['section'] == 0:
        return 0
    if not state['action']:
        state['action'] = _QAPI.QKIActionAddSpeedAction(state['section'], 30.0, 0, 1.0)
        say('speed action set' if state['action'] else 'speed action refused')
    elif state['put'] == 0:
        state['put'] = _QAPI.QKIPutVehTrafficFlow(state['section'], 1, 1, 20.0, 0.0, -1, True)
        state['putAt'] = time
        say('put %d' % state['put'])
        if state['put'] > 0 and state['lastEntered'] == state['put']:
            say('enter %d on %d' % (state['put'], state['lastSection']))
    elif state['put'] > 0 and not state['removed'] and time >= state['putAt'] + 10.0:
        state['removed'] = True
        say('removed %d' % _QAPI.QKIVehTrackedDelete(state['put']))
    return 0

def QAPIPostManage(time, timeOfDay, warmUp, step):
    state['steps'] += 1
    if time >= 60.0:
        _QAPI.VRXSetSimulationOrder(1, 0)
        say('order 1 at step %d' % state['steps'])
    return 0

def QAPIFinish():
    say('finish after %d steps' % state['steps'])
    return 0

def QAPIUnLoad():
    return 0

def QAPIEnterVehicle(idVeh, idSection):
    if state['section'] == 0:
        state['section'] = idSection
    state['lastEntered'] = idVeh
    state['lastSection'] = idSection
    return 0

def QAPIExitVehicle(idVeh, idSection):
    if idVeh == state['put']:
        say('exit %d on %d' % (idVeh, idSection))
    return 0
)PY";

const char* const pythonRaising = R"PY(
def QAPILoad():
    return 0
def QAPIInit():
    return 0
def QAPIManage(time, timeOfDay, warmUp, step):
    return 1 / 0
def QAPIPostManage(time, timeOfDay, warmUp, step):
    return 0
def QAPIFinish():
    return 0
def QAPIUnLoad():
    return 0
)PY";

/// The printed lines that begin with one of the prefixes, in order.
QStringList linesStarting(const QStringList& prefixes)
{
    QStringList found;
    for (const QString& line : QString::fromStdString(printedText()).split(QLatin1Char('\n')))
        for (const QString& prefix : prefixes)
            if (line.startsWith(prefix)) {
                found.append(line);
                break;
            }
    return found;
}

class ApiExtensionRunTest : public DemoProjectTest
{
protected:
    void SetUp() override
    {
        DemoProjectTest::SetUp();
        // 60 trips east to west over 15 minutes at constant headways of 15 s, no warm-up.
        addDemand(60.0, 900);
        experiment->setArrivalType(GKExperiment::eConstant);
        startCapturingPrinted();
    }

    void TearDown() override
    {
        GISetOutputFunction(nullptr);
        DemoProjectTest::TearDown();
    }

    QString write(const QString& name, const QByteArray& contents)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(contents);
        return path;
    }

    bool logged(const QString& text) const
    {
        for (const GKLogEntry* entry : model->getLog().getEntries())
            if (entry->getText() == text)
                return true;
        return false;
    }

    bool loggedContaining(const QString& fragment) const
    {
        for (const GKLogEntry* entry : model->getLog().getEntries())
            if (entry->getText().contains(fragment))
                return true;
        return false;
    }
};

class SteeringRunTest : public ApiExtensionRunTest, public ::testing::WithParamInterface<bool>
{
};

} // namespace

TEST_P(SteeringRunTest, AnExtensionSteersABatchRunThroughTheHostAndEndsItWithOrderOne)
{
    // Vehicles are put on sections of a demand of traffic states: 240 veh/h from the east arm to the
    // west arm over the same quarter hour.
    auto* car = create<GKVehicle>("GKVehicle");
    auto* state = create<GKTrafficState>("GKTrafficState");
    auto* states = create<GKTrafficDemand>("GKTrafficDemand");
    ASSERT_TRUE(car && state && states);
    states->setName(QStringLiteral("Quarter hour"));
    state->setVehicle(car);
    state->setEntranceFlow(inbound[0], nullptr, 240.0f);
    state->setTurningPercentage(inbound[0], outbound[2], nullptr, 100.0f);
    GKScheduleDemandItem entry;
    entry.setTrafficDemandItem(state);
    entry.setFrom(8 * 3600);
    entry.setDuration(900);
    states->addToSchedule(entry);
    scenario->setDemand(states);

    const bool python = GetParam();
    const QString path = python ? write(QStringLiteral("steering.py"), pythonSteering)
                                : QStringLiteral(VEMORA_STEERING_EXTENSION);
    scenario->getInputData().addExtension(path, true);
    replication->setSimulationStatus(0);
    GVemoraSimulator simulator;
    simulator.setModel(model);
    simulator.addSimulationTask(replication, 2, QString());
    EXPECT_FALSE(simulator.simulate()) << "a run that an order ended is cancelled";
    EXPECT_TRUE(simulator.simulationCancelled());
    EXPECT_EQ(replication->getSimulationStatus(), 0);
    EXPECT_TRUE(logged(QStringLiteral("Loading Vemora API %1.").arg(path)));

    const QStringList lines = linesStarting({ QStringLiteral("speed action"), QStringLiteral("put "),
        QStringLiteral("enter "), QStringLiteral("removed "), QStringLiteral("exit "), QStringLiteral("order "),
        QStringLiteral("finish ") });
    ASSERT_EQ(lines.size(), 7) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("speed action set"));
    int put = 0;
    ASSERT_EQ(std::sscanf(lines[1].toLatin1().constData(), "put %d", &put), 1);
    ASSERT_GT(put, 0);
    // The vehicles enter on the east arm, where the extension puts its own.
    const unsigned int east = inbound[0]->getId();
    EXPECT_EQ(lines[2], QStringLiteral("enter %1 on %2").arg(put).arg(east));
    // The host reports the exit before the removal returns.
    EXPECT_EQ(lines[3], QStringLiteral("exit %1 on %2").arg(put).arg(east));
    EXPECT_EQ(lines[4], QStringLiteral("removed 0"));
    // The order comes at the first step that reaches 60 s, and that step is the run's last.
    const double step = experiment->getDataValueDouble(GKExperiment::simStepAtt);
    ASSERT_GT(step, 0.0);
    const int orderStep = int(std::ceil(60.0 / step - 1e-9));
    EXPECT_EQ(lines[5], QStringLiteral("order 1 at step %1").arg(orderStep));
    EXPECT_EQ(lines[6], QStringLiteral("finish after %1 steps").arg(orderStep));
}

INSTANTIATE_TEST_SUITE_P(CAndPython, SteeringRunTest, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Python" : "C"; });

TEST_F(ApiExtensionRunTest, FilesAreHandedOverByCanonicalPathAndBadOnesAreReportedWithoutStoppingTheRun)
{
    const QString library = QStringLiteral(VEMORA_COUNTING_EXTENSION);
    // A link to the library: the kernel gets the file it points at.
    const QString link = folder.filePath(QStringLiteral("counting.so"));
    ASSERT_TRUE(QFile::link(library, link));
    const QString missing = folder.filePath(QStringLiteral("missing.so"));
    const QString inactive = folder.filePath(QStringLiteral("inactive.so"));
    const QString broken = write(QStringLiteral("broken.py"), "def QAPILoad(:\n");
    const QString raising = write(QStringLiteral("raising.py"), pythonRaising);
    GKScenarioInputData& input = scenario->getInputData();
    input.addExtension(missing, true);
    input.addExtension(inactive, false);
    input.addExtension(link, true);
    input.addExtension(broken, true);
    input.addExtension(raising, true);

    run->setSimulationData(model, replication, 2);
    ASSERT_TRUE(run->startSimulation());
    const auto canonical = [](const QString& path) { return QFileInfo(path).canonicalFilePath(); };
    EXPECT_EQ(run->getExtensionFiles(), (QStringList { canonical(library), canonical(broken), canonical(raising) }));
    EXPECT_TRUE(logged(QStringLiteral("Loading Vemora API %1 not loaded (missing file).").arg(missing)));
    EXPECT_TRUE(logged(QStringLiteral("Loading Vemora API %1.").arg(link)));
    EXPECT_FALSE(loggedContaining(inactive)) << "a file switched off is not looked at";
    const std::string brokenWarning
        = "WARNING - File " + canonical(broken).toStdString() + " not found or Wrong Syntaxis\n";
    EXPECT_NE(printedText().find(brokenWarning), std::string::npos) << printedText();

    printedText().clear();
    run->simulationLoop();
    EXPECT_FALSE(run->simulationCancelled()) << "a raising extension does not stop the run";
    int waiting = 0, inside = 0, out = 0;
    run->getNumberVehicles(0, &waiting, &inside, &out, nullptr, nullptr);
    const QStringList counts = linesStarting({ QStringLiteral("entered ") });
    ASSERT_EQ(counts.size(), 1);
    EXPECT_EQ(counts[0], QStringLiteral("entered %1 exited %2").arg(inside + out).arg(out));
    // Departures every 15 s from 7.5 s: 60 in 900 s, each onto an empty arm.
    EXPECT_NEAR(inside + out, 60, 1);
    EXPECT_EQ(linesStarting({ QStringLiteral("Calling the function Manage failed!") }).size(),
        run->getStepCount());
    run->postSimulate();
    EXPECT_EQ(replication->getSimulationStatus(), 3);
}
