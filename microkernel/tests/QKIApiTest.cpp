// The extension API's general services: its error list, strings, output location, clock,
// O/D demand and parameter records, and the generated export list and module table.
#include "ApiRunTest.h"
#include "KernelTestSupport.h"

#include "microkernel/api/QAPIModuleTable.h"
#include "microkernel/api/QKIApi.h"
#include "microkernel/behaviour/veh.h"
#include "microkernel/demand/centroide.h"
#include "microkernel/model/QKIError.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/run/QKIParams.h"
#include "microkernel/statistics/EstadManager.h"

#include <QFile>

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <set>
#include <string>

TEST_F(KernelTest, ErrorListKeepsTextsAndTellsErrorsFromWarnings)
{
    QKIError errors;
    errors.Add(2001, "Controller %d has its external Id (%d) repeated. Please check it", 4, 9);
    EXPECT_EQ(errors.GetErrorCode(), 0);
    EXPECT_EQ(errors.GetWarningCode(), 2001);
    errors.Add(QStringLiteral("Error allocating memory"), 1001);
    EXPECT_EQ(errors.GetErrorCode(), 1001);
    EXPECT_EQ(errors.GetWarningCode(), 0);
    EXPECT_EQ(errors.GetErrorMessage(),
        QStringLiteral(
            "Controller 4 has its external Id (9) repeated. Please check it\nError allocating memory\n"));
    EXPECT_NE(printed().find("WARNING - Error allocating memory"), std::string::npos);

    // A null format records the code and nothing else; the old format's codes ignore the format.
    const QString before = errors.GetErrorMessage();
    errors.Add(1500, nullptr);
    EXPECT_EQ(errors.GetErrorCode(), 1500);
    EXPECT_EQ(errors.GetErrorMessage(), before);
    errors.Add(5, "ignored %d", 1);
    EXPECT_FALSE(errors.GetErrorMessage().contains(QStringLiteral("ignored")));
    EXPECT_EQ(errors.GetErrorCode(), 5);

    // Code 0 records nothing; a negative code records its text but is neither error nor warning.
    errors.Reset();
    errors.Add(QStringLiteral("nothing"), 0);
    EXPECT_TRUE(errors.GetErrorMessage().isEmpty());
    errors.Add(QStringLiteral("negative"), -3);
    EXPECT_EQ(errors.GetErrorMessage(), QStringLiteral("negative\n"));
    EXPECT_EQ(errors.GetErrorCode() + errors.GetWarningCode(), 0);
    errors.Reset();
    EXPECT_TRUE(errors.GetErrorMessage().isEmpty());
}

TEST_F(KernelTest, ErrorListCutsAnExpansionAtItsBound)
{
    QKIError errors;
    const std::string longText(5000, 'x');
    errors.Add(2001, "[%s]", longText.c_str());
    // The format's four characters plus 1024: the tail and the closing bracket are cut.
    const QString text = errors.GetErrorMessage();
    EXPECT_EQ(text.size(), 4 + 1024 + 1);
    EXPECT_TRUE(text.startsWith(QStringLiteral("[xxx")));
    EXPECT_FALSE(text.contains(QLatin1Char(']')));
}

TEST_F(KernelTest, StringsConvertAndPrintSafely)
{
    unsigned short* wide = QKIConvertFromAsciiString("ab\xe9\xff");
    ASSERT_NE(wide, nullptr);
    // Latin-1: bytes from 0x80 keep their value instead of turning negative.
    const unsigned short expected[] = { 0x61, 0x62, 0xE9, 0xFF, 0 };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(wide[i], expected[i]) << i;
    EXPECT_EQ(QString::fromUtf16(wide), QStringLiteral("ab\u00e9\u00ff"));

    bool nonAscii = false;
    char* narrow = QKIConvertToAsciiString(wide, true, &nonAscii);
    EXPECT_STREQ(narrow, "abi\x7f");
    EXPECT_TRUE(nonAscii);
    delete[] narrow;

    unsigned short empty[] = { 0 };
    nonAscii = true;
    narrow = QKIConvertToAsciiString(empty, false, &nonAscii);
    EXPECT_STREQ(narrow, "");
    EXPECT_FALSE(nonAscii);
    delete[] narrow;
    EXPECT_EQ(QKIConvertToAsciiString(nullptr, false, nullptr), nullptr);
    EXPECT_EQ(QKIConvertFromAsciiString(nullptr), nullptr);
    QKIDeleteUNICODEString(nullptr);

    printed().clear();
    EXPECT_EQ(QKIPrintString("%s%n%d"), 0);
    EXPECT_EQ(QKIPrintString(nullptr), 0);
    EXPECT_EQ(printed(), "%s%n%d\n(null)\n");
}

TEST_F(KernelTest, OutputLocationAndDefaultFolder)
{
    EXPECT_EQ(QKIOutputSetLocation(1, "results", "", nullptr), 0);
    EXPECT_EQ(QKIOutputGetLocationType(), 1);
    QKIOutputResetLocation();
    EXPECT_EQ(QKIOutputGetLocationType(), 0);

    char folder[QKI_DEFAULT_DIRECTORY_SIZE];
    model().networkPath = QStringLiteral("/projects/net");
    model().stateDemandName = QStringLiteral("morning");
    QKIOutputGetDefaultDirectoryName(folder);
    EXPECT_STREQ(folder, "/projects/net/morning/Vemora");
    model().stateDemandName.clear();
    QKIOutputGetDefaultDirectoryName(folder);
    EXPECT_STREQ(folder, "/projects/net/Vemora");

    // A folder longer than the buffer is cut at the header's size, terminated.
    model().networkPath = QString(QKI_DEFAULT_DIRECTORY_SIZE * 2, QLatin1Char('d'));
    std::memset(folder, 'z', sizeof folder);
    QKIOutputGetDefaultDirectoryName(folder);
    EXPECT_EQ(std::strlen(folder), static_cast<size_t>(QKI_DEFAULT_DIRECTORY_SIZE - 1));
}

TEST_F(KernelTest, ClockBeforeARun)
{
    ParamRunTime times {};
    std::memcpy(times.startTime, "07:30:00", 8);
    std::memcpy(times.warmUp, "00:10:00", 8);
    times.endTime = 9 * 3600.0;
    // A date filling its whole field has no terminator: the copy stays within both buffers.
    std::memset(times.date, '1', sizeof times.date);
    QKIParamRunTime(&times);
    EXPECT_EQ(std::strlen(model().dateText), sizeof model().dateText - 1);
    EXPECT_EQ(QKIGetIniSimTime(), 27000.0);
    EXPECT_EQ(QKIGetEndSimTime(), 32400.0);
    EXPECT_EQ(QKIGetDurationTransTime(), 600.0);
    EXPECT_EQ(QKIGetCurrentSimulationTime(), 0.0);
    EXPECT_EQ(QKISetEndSimTime(30000.0), -1);
    EXPECT_EQ(QKIGetEndSimTime(), 32400.0);

    veh stopped {};
    model().simulationStep = 0.5;
    EXPECT_EQ(QKIEvaluateInitialTicsLaneChanging(&stopped, &model()), 6);
}

namespace {

/// Origin 1 to destination 2, two slices, two vehicle types.
void odDemand(YXKModel& model, std::vector<double> firstSlice)
{
    model.nonPTVehicleTypeCount = model.vehicleTypeCount = 2;
    for (int id : { 1, 2 }) {
        auto c = std::make_unique<centroide>();
        c->id = id;
        c->position = id - 1;
        c->destinations.resize(2);
        model.centroids[id] = std::move(c);
    }
    Destination& pair = model.centroids[1]->destinations[1];
    pair.destination = model.centroids[2].get();
    pair.trips = { std::move(firstSlice), { 10.0, 10.0, 0.0 } };
    model.sliceStarts = { 25200.0, 28800.0 };
    model.endTimeOfDay = 32400.0;
    model.odDemandName = QStringLiteral("matrix");
}

} // namespace

TEST_F(KernelTest, ODDemandReadAndChanged)
{
    EXPECT_EQ(QKIODDemandGetNumSlicesOD(), -11000);
    odDemand(model(), { 100.0, 60.0, 40.0 });
    EXPECT_EQ(QKIODDemandGetNumSlicesOD(), 2);
    EXPECT_EQ(QKIODDemandGetEndTimeSlice(0), 28800.0);
    EXPECT_EQ(QKIODDemandGetEndTimeSlice(1), QKIGetEndSimTime());

    struct Case
    {
        int origin, destination, column, slice;
        double expected;
    };
    const Case cases[] = { { 1, 2, 1, 0, 60.0 }, { 1, 2, 0, 1, 10.0 }, { 1, 2, 0, 2, -11002 },
        { 1, 9, 0, 0, -11003 }, { 2, 1, 0, 0, -11004 }, { 1, 2, 3, 0, -11004 } };
    for (const Case& c : cases)
        EXPECT_EQ(QKIODDemandGetDemandODPair(c.origin, c.destination, c.column, c.slice), c.expected)
            << c.origin << ' ' << c.destination << ' ' << c.column << ' ' << c.slice;

    // One type: the total moves by the difference. All types: every type keeps its share.
    EXPECT_EQ(QKIODDemandSetDemandODPair(1, 2, 2, 0, 10.0), 0);
    EXPECT_EQ(QKIODDemandGetDemandODPair(1, 2, 0, 0), 70.0);
    EXPECT_EQ(QKIODDemandSetDemandODPair(1, 2, 0, 0, 140.0), 0);
    EXPECT_DOUBLE_EQ(QKIODDemandGetDemandODPair(1, 2, 1, 0), 120.0);
    EXPECT_DOUBLE_EQ(QKIODDemandGetDemandODPair(1, 2, 2, 0), 20.0);
}

TEST_F(KernelTest, ODDemandWithoutTripsKeepsItsRowWhenScaled)
{
    odDemand(model(), { 0.0, 0.0, 0.0 });
    // No shares to scale: the row stays as it is rather than filling with NaN.
    EXPECT_EQ(QKIODDemandSetDemandODPair(1, 2, 0, 0, 50.0), 0);
    for (int column = 0; column <= 2; ++column)
        EXPECT_EQ(QKIODDemandGetDemandODPair(1, 2, column, 0), 0.0) << column;
}

TEST_F(KernelTest, ParameterListsWithoutArraysReadNothing)
{
    ParamReport report {};
    report.active = 1;
    std::memcpy(report.interval, "00:15:00", 8);
    report.nbSections = 3;
    report.sectionIds = nullptr;
    QKIParamReport(&report);
    const EstadManager& statistics = *model().GetEstadManager();
    EXPECT_TRUE(statistics.IsGatheringEst());
    EXPECT_TRUE(statistics.selectedSections.empty());

    ParamPTReport lines {};
    lines.ptStatistics = 1;
    lines.nbLines = 4;
    QKIParamPTReport(&lines);
    EXPECT_EQ(lines.nbLines, 0);
    EXPECT_TRUE(statistics.publicTransport);

    // Look-ahead below two turnings is stored as two and switched off.
    ParamModel parameters {};
    parameters.turnsInLookAhead = 1;
    QKIParamModel(&parameters);
    EXPECT_EQ(model().lookAheadTurnings, 2);
    EXPECT_FALSE(model().lookAheadEnabled);
}

TEST(QKIApiTable, EveryListedFunctionIsExportedAndScriptableOnesAreInTheModuleTable)
{
    QFile list(QStringLiteral(YXK_API_EXPORTS));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    int count = 0;
    const QAPIFunction* functions = QAPIFunctions(&count);
    std::set<std::string> scriptable;
    for (int i = 0; i < count; ++i) {
        EXPECT_NE(functions[i].address, nullptr) << functions[i].name;
        scriptable.insert(functions[i].name);
    }
    int listed = 0;
    while (!list.atEnd()) {
        const std::string name = list.readLine().trimmed().toStdString();
        if (name.empty())
            continue;
        ++listed;
        // Plain C names, reachable by the loader as an extension reaches them.
        EXPECT_NE(dlsym(RTLD_DEFAULT, name.c_str()), nullptr) << name;
    }
    EXPECT_GT(listed, 100);
    EXPECT_TRUE(scriptable.count("QKIVehGetInf"));
    EXPECT_FALSE(scriptable.count("QKIParamODReport")) << "a function with Qt arguments is not scriptable";

    const QAPIRecord* records = QAPIRecords(&count);
    bool found = false;
    for (int i = 0; i < count; ++i) {
        if (std::strcmp(records[i].name, "InfVeh") != 0)
            continue;
        found = true;
        EXPECT_EQ(records[i].size, sizeof(InfVeh));
        EXPECT_STREQ(records[i].fields[records[i].fieldCount - 1].name, "CurrentStopTime");
        EXPECT_EQ(records[i].fields[records[i].fieldCount - 1].offset, offsetof(InfVeh, CurrentStopTime));
    }
    EXPECT_TRUE(found);
}

TEST_F(ApiRunTest, UnloadingTheNetworkLeavesNoDemandOrSections)
{
    net.section(1, 0, 0, 300, 0, 1, 50.0, 0, 0).arrivalType = 3;
    startRun(900.0, 10);
    EXPECT_FALSE(model().stateDemandName.isEmpty());
    QKIOutputSetLocation(2, "db", "second", "third");
    EXPECT_EQ(QKIUnloadNetworkFromRX(), 0);
    EXPECT_TRUE(model().stateDemandName.isEmpty());
    EXPECT_TRUE(model().sections.empty());
    EXPECT_EQ(QKIOutputGetLocationType(), 0);
    EXPECT_FALSE(QKIIsODMatrixLoaded());
}

TEST_F(KernelTest, SavingTheStateFailsWithAMessage)
{
    printed().clear();
    EXPECT_NE(QKISaveCurrentState(), 0);
    EXPECT_NE(printed().find("ERROR - "), std::string::npos);
}
