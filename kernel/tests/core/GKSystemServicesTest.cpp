// Units of measure, path variables, folder definitions and the filter registry.
#include "kernel/core/GKFilter.h"
#include "kernel/core/GKFilterDescription.h"
#include "kernel/core/GKSystem.h"
#include "kernel/geometry/GKPoint.h"
#include "kernel/tests/core/GKSystemTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(GKSystemUnitsTest, ConversionsRoundOnlyForEnglishUnits)
{
    struct Case {
        const char* name;
        double (*convert)(GKNetworkUnits, double);
        double value;
        double english;
    };
    const Case cases[] = {
        {"distanceGuiToModel", &GKSystem::distanceGuiToModel, 100, 30.48},
        {"distanceGuiToModel -", &GKSystem::distanceGuiToModel, -100, -30.48},
        {"distanceModelToGui", &GKSystem::distanceModelToGui, 1, 3.2808},
        {"accelerationGuiToModel", &GKSystem::accelerationGuiToModel, 10, 3.048},
        {"accelerationModelToGui", &GKSystem::accelerationModelToGui, 1, 3.2808},
        {"preciseSpeedGuiToModel", &GKSystem::preciseSpeedGuiToModel, 1, 0.3048},
        {"preciseSpeedModelToGui", &GKSystem::preciseSpeedModelToGui, 1, 3.2808},
        {"unpreciseDistanceGuiToModel", &GKSystem::unpreciseDistanceGuiToModel, 1, 1.6093},
        {"unpreciseDistanceModelToGui", &GKSystem::unpreciseDistanceModelToGui, 10, 6.2137},
        {"speedGuiToModel", &GKSystem::speedGuiToModel, 100, 160.933},
        {"speedModelToGui", &GKSystem::speedModelToGui, 100, 62.1377},
        {"speedModelToGui -", &GKSystem::speedModelToGui, -100, -62.1377},
        {"densityModelToGui", &GKSystem::densityModelToGui, 1, 1.6093},
        {"densityGuiToModel", &GKSystem::densityGuiToModel, 100, 62.1377},
        {"travelTimeDistanceModelToGui", &GKSystem::travelTimeDistanceModelToGui, 1, 1.6093},
        {"travelTimeDistanceGuiToModel", &GKSystem::travelTimeDistanceGuiToModel, 100, 62.1377},
        {"areaGuiToModel", &GKSystem::areaGuiToModel, 1, 0.0929},
        {"areaModelToGui", &GKSystem::areaModelToGui, 1, 10.7639},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(c.convert(GKEnglishUnits, c.value), c.english) << c.name;
        // Units other than metric count as English (0 lies within what the enum can hold).
        EXPECT_DOUBLE_EQ(c.convert(static_cast<GKNetworkUnits>(0), c.value), c.english) << c.name;
        EXPECT_EQ(c.convert(GKMetricUnits, 1.23456), 1.23456) << c.name;
    }
    // Halves round away from zero.
    EXPECT_DOUBLE_EQ(GKSystem::areaModelToGui(GKEnglishUnits, 0.00005 / 10.7639 * 1.0000001), 0.0001);
}

TEST(GKSystemUnitsTest, SystemFormsFollowTheSystemUnits)
{
    GKSystem& system = GKSystem::getSystem();
    const GKNetworkUnits saved = system.getSystemUnits();
    system.setSystemUnits(GKMetricUnits);
    EXPECT_EQ(system.distanceGuiToSystem(1.23456), 1.23456);
    EXPECT_EQ(system.speedSystemToGui(1.23456), 1.23456);
    system.setSystemUnits(GKEnglishUnits);
    EXPECT_DOUBLE_EQ(system.distanceGuiToSystem(100), 30.48);
    EXPECT_DOUBLE_EQ(system.distanceSystemToGui(1), 3.2808);
    EXPECT_DOUBLE_EQ(system.accelerationGuiToSystem(100), 30.48);
    EXPECT_DOUBLE_EQ(system.accelerationSystemToGui(1), 3.2808);
    EXPECT_DOUBLE_EQ(system.speedGuiToSystem(100), 160.933);
    EXPECT_DOUBLE_EQ(system.speedSystemToGui(100), 62.1377);
    EXPECT_DOUBLE_EQ(system.areaGuiToSystem(1), 0.0929);
    EXPECT_DOUBLE_EQ(system.areaSystemToGui(1), 10.7639);
    system.setSystemUnits(saved);
}

TEST(GKSystemUnitsTest, Names)
{
    EXPECT_EQ(GKSystem::distanceName(GKMetricUnits), "meters");
    EXPECT_EQ(GKSystem::distanceName(GKEnglishUnits), "feet");
    EXPECT_EQ(GKSystem::speedName(GKEnglishUnits), "mph");
    EXPECT_EQ(GKSystem::preciseSpeedName(GKEnglishUnits), "f/s");
    EXPECT_EQ(GKSystem::accelerationName(GKMetricUnits), "m/s2");
    EXPECT_EQ(GKSystem::densityName(GKEnglishUnits), "veh/mi");
    EXPECT_EQ(GKSystem::areaName(GKEnglishUnits), "sq.ft");
    EXPECT_EQ(GKSystem::areaName(GKMetricUnits), "m2");
}

TEST(GKSystemPathsTest, VariablesExpandAndComeBack)
{
    GKSystem& system = GKSystem::getSystem();
    const QString home = system.getHome();
    EXPECT_EQ(system.convertVariablePath("$APP_HOME/a/$APP_HOME", nullptr), home + "/a/" + home);
    EXPECT_EQ(system.convertVariablePath("$PLUGINS_HOME/x.so", nullptr), home + "/plugins/x.so");
    EXPECT_EQ(system.convertVariablePath("$RESOURCES_HOME/shared", nullptr), home + "/shared");
    EXPECT_EQ(system.convertVariablePath("$MODEL_HOME/net.vrx", nullptr), "$MODEL_HOME/net.vrx");
    EXPECT_EQ(system.convertVariablePath("$app_home/x", nullptr), "$app_home/x");

    EXPECT_EQ(system.tryToPutVariablePath(home + "/plugins/x.so", nullptr), "$APP_HOME/plugins/x.so");
    EXPECT_EQ(system.tryToPutVariablePath("/elsewhere/x", nullptr), "/elsewhere/x");
}

TEST(GKSystemFoldersTest, DefinitionsGroupsAndContentTypes)
{
    GKSystem& system = GKSystem::getSystem();
    system.registerFolder("Test::top", "Top", "");
    system.registerFolder("Test::b", "B old", "Test::top");
    system.registerFolder("Test::b", "B", "Test::top");
    system.registerFolder("Test::a", "A", "Test::top");
    system.registerFolder("Test::other", "Other", "Test::else");

    EXPECT_EQ(system.getFolderExternalName("Test::b"), "B");
    EXPECT_EQ(system.getFolderGroup("Test::a"), "Test::top");
    EXPECT_EQ(system.getFolderExternalName("Test::none"), "");
    EXPECT_EQ(system.getFolderGroup("Test::none"), "");
    EXPECT_EQ(system.getFolderGroupContents("Test::top"), (QVector<QString>{"Test::a", "Test::b"}));

    system.addTypeContentToFolder("Test::a", "GKSection");
    system.addTypeContentToFolder("Test::a", "GKNode");
    system.addTypeContentToFolder("Test::a", "GKSection");
    EXPECT_EQ(system.getFolderContentTypes("Test::a"), (QVector<QString>{"GKSection", "GKNode"}));
    EXPECT_TRUE(system.getFolderContentTypes("Test::none").isEmpty());
}

namespace {
struct ImportLog {
    static QStringList& calls()
    {
        static QStringList list;
        return list;
    }
};

class RecordingFilter : public GKFilter
{
public:
    RecordingFilter(const QString& name, bool succeeds) : GKFilter(nullptr, nullptr), name(name), succeeds(succeeds) {}
    bool importFromFile(const QString& fileName, GKLayer*, const GKPoint&) override
    {
        ImportLog::calls().append(name + ":" + QFileInfo(fileName).fileName());
        return succeeds && !fileName.contains("bad");
    }

private:
    QString name;
    bool succeeds;
};

GKFilter* failingFactory(GGui*, GKModel*)
{
    return new RecordingFilter("failing", false);
}
GKFilter* textFactory(GGui*, GKModel*)
{
    return new RecordingFilter("text", true);
}
GKFilter* nullFactory(GGui*, GKModel*)
{
    return nullptr;
}
}

TEST(GKSystemFiltersTest, RegistryIsSortedAndFindsByExtension)
{
    GKSystem& system = GKSystem::getSystem();
    const int before = system.getImportFilters().size();
    system.addImportFilter(GKFilterDescription(&textFactory, {"txt"}, "Zz Text"));
    system.addImportFilter(GKFilterDescription(&failingFactory, {"txt", "csv"}, "Aa Text"));
    system.addImportFilter(GKFilterDescription(&nullFactory, {"txt"}, "Mm Text"));
    system.addImportFilter(GKFilterDescription(nullptr, {"txt"}, "ab lower"));
    ASSERT_EQ(system.getImportFilters().size(), before + 4);
    for (int i = 1; i < system.getImportFilters().size(); ++i)
        EXPECT_LE(system.getImportFilters()[i - 1].getDescription(), system.getImportFilters()[i].getDescription());

    // The last in list order wins: "ab lower" sorts after the capitals but has no factory.
    EXPECT_EQ(system.getImportFilterFactory("TXT"), nullptr);
    EXPECT_EQ(system.getImportFilterFactory("CSV"), &failingFactory);
    EXPECT_EQ(system.getImportFilterFactory("shp"), nullptr);

    system.addExportFilter(GKFilterDescription(&textFactory, {"Out"}, "Output"));
    EXPECT_EQ(system.getExportFilterFactory("out"), &textFactory);

    // importFile tries the accepting filters in order until one imports.
    ImportLog::calls().clear();
    EXPECT_TRUE(system.importFile("/data/net.txt", nullptr, nullptr, nullptr, GKPoint()));
    EXPECT_EQ(ImportLog::calls(), (QStringList{"failing:net.txt", "text:net.txt"}));
    ImportLog::calls().clear();
    EXPECT_FALSE(system.importFile("/data/bad.txt", nullptr, nullptr, nullptr, GKPoint()));
    EXPECT_FALSE(system.importFile("/data/net.shp", nullptr, nullptr, nullptr, GKPoint()));
}
