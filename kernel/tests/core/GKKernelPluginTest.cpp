// The kernel plug-in: its types in every model, its project-tree folders, preferences and readers.
#include "kernel/core/GKKernelPlugin.h"

#include "kernel/core/GKLog.h"
#include "kernel/core/GKPreferences.h"
#include "kernel/core/GKPreferencesValues.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKType.h"
#include "kernel/scenario/GKRealDataSet.h"
#include "kernel/tests/support/VemoraModelTest.h"

class GKKernelPluginTest : public VemoraModelTest
{
};

TEST_F(GKKernelPluginTest, IsTheFirstPlugin)
{
    const QList<GKPlugin*>& plugins = GKSystem::getSystem().getPlugins();
    ASSERT_FALSE(plugins.isEmpty());
    auto* kernel = dynamic_cast<GKKernelPlugin*>(plugins.first());
    ASSERT_NE(kernel, nullptr);
    EXPECT_EQ(kernel->getInternalName(), "GKKernelPlugin");
    EXPECT_EQ(kernel->getName(), "Vemora Kernel");
    EXPECT_FALSE(kernel->getInitLastOne());
    kernel->about(nullptr); // shows nothing without a window
}

TEST_F(GKKernelPluginTest, EveryModelGetsTheKernelTypes)
{
    int kernelTypes = 0;
    for (GKType* type : model->getTypes()) {
        if (type->getPluginName() == "Vemora Kernel")
            ++kernelTypes;
    }
    EXPECT_EQ(kernelTypes, 93);

    struct Row
    {
        const char* name;
        const char* superType;
        const char* externalName;
        unsigned int version;
        bool instanciable;
        bool storedOnModel;
    };
    const Row rows[] = {
        {"GKObject", nullptr, "GKObject", 1003, false, true},
        {"GKModel", "GKObject", "Model", 1009, false, true},
        {"GKFolder", "GKObject", "Folder", 1003, false, true},
        {"GKProblemNet", "GKPolygon", "Sub-Network", 1001, true, true},
        {"GKObjectConnection", "GKObject", "Object Connection", 1002, true, false},
        {"GKCentroidConfiguration", "GKObject", "Centroids Configuration", 1000, false, true},
        {"GKLayer", "GKGeoObject", "Layer", 1004, true, true},
        {"GKExternalLayer", "GKLayer", "External Layer", 1001, false, true},
        {"GKSectionChange", "GKScenarioChange", "GKSectionChange", 1001, false, true},
        {"GKTrafficLight", "GKGeoObject", "Traffic Light", 1000, true, false},
        {"GKScenario", "GKGenericScenario", "Dynamic Scenario", 1019, true, true},
        {"GKDynamicTrafficSnapshot", "GKObject", "Initial state", 1001, true, true},
    };
    for (const Row& row : rows) {
        GKType* type = model->getType(row.name);
        ASSERT_NE(type, nullptr) << row.name;
        EXPECT_EQ(type->getSuperType() ? type->getSuperType()->getName() : QString(), QString(row.superType))
            << row.name;
        EXPECT_EQ(type->getExternalName(), row.externalName) << row.name;
        EXPECT_EQ(type->getVersion(), row.version) << row.name;
        EXPECT_EQ(type->isInstanciable(), row.instanciable) << row.name;
        EXPECT_EQ(type->getStoreObjectsOnModel(), row.storedOnModel) << row.name;
    }
    EXPECT_TRUE(model->inherits("GKProblemNet", "GKPolygon"));
    EXPECT_TRUE(model->inherits("GKProblemNet", "GKPolyline"));
    EXPECT_TRUE(model->inherits("GKSection", "GKGeoObject"));
}

TEST_F(GKKernelPluginTest, RegisteringAgainChangesNothing)
{
    const int before = model->getTypes().size();
    GKType* folder = model->getType("GKFolder");
    GKKernelPlugin plugin;
    plugin.initModel(model);
    plugin.initModel(nullptr);
    EXPECT_EQ(model->getTypes().size(), before);
    EXPECT_EQ(model->getType("GKFolder"), folder);
    EXPECT_EQ(folder->getVersion(), 1003u);
}

TEST_F(GKKernelPluginTest, ATypeWithoutFactoryYetIsReportedNotCrashed)
{
    // Any kernel type whose class is not built yet; the set shrinks as the kernel grows.
    GKType* pending = nullptr;
    for (GKType* type : model->getTypes()) {
        if (type->getPluginName() == QLatin1String("Vemora Kernel") && !type->isArtificial()
            && !type->getFactory() && !GKSystem::isDeclaredType(type->getName())
            && (!pending || type->getName() < pending->getName()))
            pending = type;
    }
    if (!pending)
        GTEST_SKIP() << "every kernel type has a factory";
    GKLog& log = GKSystem::getSystem().getLog();
    const int before = log.getEntries().size();
    EXPECT_EQ(GKSystem::newObject(pending->getName(), model, -1, true), nullptr);
    ASSERT_GT(log.getEntries().size(), before);
    EXPECT_EQ(log.getEntries().last()->getText(),
        QString("No factory for type %1 (%2). This type was created in the plug-in: Vemora Kernel")
            .arg(pending->getName(), pending->getExternalName()));
}

TEST_F(GKKernelPluginTest, ProjectTreeFolders)
{
    GKSystem& system = GKSystem::getSystem();
    EXPECT_EQ(system.getFolderExternalName("GKModel::vehicles"), "Vehicles");
    EXPECT_EQ(system.getFolderGroup("GKModel::vehicles"), "GKModel::top::traffic");
    EXPECT_EQ(system.getFolderContentTypes("GKModel::vehicles"), (QVector<QString>{"GKVehicle", "GKVehicleClass"}));
    EXPECT_EQ(system.getFolderGroup("GKProblemNet::centroidsConf"), "GKProblemNet::top::traffic");
    EXPECT_EQ(system.getFolderGroup("GKModel::top::scripts"), QString());
    EXPECT_EQ(system.getFolderContentTypes("GKModel::top::scripts"), QVector<QString>{"GKScript"});
    EXPECT_TRUE(system.getFolderContentTypes("GKModel::top::traffic").isEmpty());
    EXPECT_EQ(system.getFolderExternalName("GKModel::trafficSnapshots"), "Initial States");
}

TEST_F(GKKernelPluginTest, KernelPreferences)
{
    GKPreferences& definition = GKSystem::getSystem().getPreferencesDefinition();
    GKPreferencesGroup* location = definition.getGroup("GKModel::Location");
    ASSERT_NE(location, nullptr);
    EXPECT_EQ(location->getExternalName(), "Location");
    EXPECT_EQ(location->getPriority(), 50u);
    EXPECT_TRUE(location->isSystemScope());
    EXPECT_TRUE(location->isModelScope());
    ASSERT_EQ(location->getAttributes().size(), 5);
    GKPreferencesAttribute* language = location->getAttributes().first();
    EXPECT_EQ(language->getName(), "GKModel::Location::Language");
    EXPECT_EQ(language->getType(), GKPreferencesAttributeType::Enum);
    ASSERT_EQ(language->getEnumStrings().size(), 7);
    EXPECT_EQ(language->getEnumString(6), "Chinese");
    GKPreferencesAttribute* north = definition.getAttribute("GKModel::Location::NorthAngle");
    ASSERT_NE(north, nullptr);
    EXPECT_EQ(north->getType(), GKPreferencesAttributeType::Double);
    EXPECT_EQ(north->getDefault(), "90");

    GKPreferencesGroup* roundabout = definition.getGroup("GKModel::Nodes::RoundaboutToolGroup");
    ASSERT_NE(roundabout, nullptr);
    EXPECT_FALSE(roundabout->isSystemScope());
    EXPECT_TRUE(roundabout->isModelScope());
    EXPECT_EQ(roundabout->getEditorPlace(), GKPreferencesEditorPlace::InParent);
    GKPreferencesAttribute* roadType = definition.getAttribute("GKModel::Nodes::roundaboutRoadType");
    ASSERT_NE(roadType, nullptr);
    EXPECT_EQ(roadType->getType(), GKPreferencesAttributeType::Object);
    EXPECT_EQ(roadType->getObjectType(), "GKRoadType");
    EXPECT_EQ(roadType->getDefault(), QString());

    EXPECT_EQ(definition.getAttribute("GKModel::Oracle::enableLoggging")->getDefault(), "1");
    // The order of the top-level kernel groups.
    QStringList kernelGroups;
    for (GKPreferencesGroup* group : definition.getGroups()) {
        if (group->getName().startsWith("GKModel::"))
            kernelGroups << group->getName();
    }
    EXPECT_EQ(kernelGroups, (QStringList{"GKModel::Location", "GKModel::Nodes", "GKModel::Oracle"}));

    // A model without values of its own answers the kernel's defaults.
    EXPECT_EQ(model->getPreferences().getValue("GKModel::Location::NorthAngle"), "90");
    EXPECT_EQ(model->getPreferences().getValue("GKModel::Location::Units"), "0");
}

TEST_F(GKKernelPluginTest, InstallingAgainKeepsOneDefinitionPerGroup)
{
    GKPreferences& definition = GKSystem::getSystem().getPreferencesDefinition();
    GKPreferencesGroup* location = definition.getGroup("GKModel::Location");
    const int groups = definition.getGroups().size();
    const int readers = GKRealDataSet::getRegisteredRestorers().size();
    GKKernelPlugin plugin;
    plugin.install();
    EXPECT_EQ(definition.getGroups().size(), groups);
    EXPECT_EQ(definition.getGroup("GKModel::Location"), location);
    // Readers are appended without a duplicate test.
    EXPECT_EQ(GKRealDataSet::getRegisteredRestorers().size(), readers + 4);
}

TEST_F(GKKernelPluginTest, RealDataReaders)
{
    const QList<GKRealDataSet::Restorer>& readers = GKRealDataSet::getRegisteredRestorers();
    ASSERT_GE(readers.size(), 4);
    EXPECT_EQ(readers.at(0), GKRealDataSet::Restorer("GKRealDataSetRestorerSimple", "Real Data Simple File Reader"));
    EXPECT_EQ(readers.at(1), GKRealDataSet::Restorer("GKRealDataSetRestorerODBCSg", "Real Data ODBC (Sg) Reader"));
    EXPECT_EQ(readers.at(2), GKRealDataSet::Restorer("GKRealDataSetRestorerGPX", "GPX File Reader"));
    EXPECT_EQ(readers.at(3), GKRealDataSet::Restorer("GKRealDataSetRestorerALMO", "Real Data ODBC (ALMO) Reader"));
}
