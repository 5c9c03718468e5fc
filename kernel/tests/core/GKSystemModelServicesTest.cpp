// System services that look into a model: folder placement, the model's path variable,
// Python wrapper look-up by super type, and the bulk statement heads.
#include "kernel/core/GKFolder.h"
#include "kernel/core/GKKernelUtils.h"
#include "kernel/core/GKPreferencesValues.h"
#include "kernel/core/GKSystem.h"
#include "kernel/tests/support/VemoraModelTest.h"

#include <gtest/gtest.h>

using GKSystemModelServicesTest = VemoraModelTest;

TEST_F(GKSystemModelServicesTest, FoldersArePlacedInTheirGroupsCreatedOnDemand)
{
    GKSystem& system = GKSystem::getSystem();
    system.registerFolder("Test::Place::top", "Top", "");
    system.registerFolder("Test::Place::child", "Child", "Test::Place::top");
    system.registerFolder("Test::Place::grand", "Grand", "Test::Place::child");
    GKFolder* root = model->getCreateRootFolder();
    ASSERT_NE(root, nullptr);

    GKFolder* placedIn = nullptr;
    GKFolder* grand = system.createFolder(root, "Test::Place::grand", false, &placedIn);
    ASSERT_NE(grand, nullptr);
    GKFolder* top = root->findFolder("Test::Place::top");
    ASSERT_NE(top, nullptr);
    GKFolder* child = top->findFolder("Test::Place::child");
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(root->isInside(top));
    EXPECT_TRUE(top->isInside(child));
    EXPECT_TRUE(child->isInside(grand));
    EXPECT_EQ(placedIn, child);
    EXPECT_EQ(top->getName(), "Top");
    EXPECT_EQ(grand->getName(), "Grand");

    // Asking again finds the same folder.
    EXPECT_EQ(system.createFolder(root, "Test::Place::grand", false, nullptr), grand);

    // An undefined name is no error: a folder named "????" in the parent.
    GKFolder* unknown = system.createFolder(root, "Test::Place::undefined", true, &placedIn);
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->getName(), "????");
    EXPECT_TRUE(root->isInside(unknown));
    EXPECT_EQ(placedIn, root);

    EXPECT_EQ(system.createFolder(nullptr, "Test::Place::top", false, nullptr), nullptr);
}

TEST_F(GKSystemModelServicesTest, AnotherObjectsRootFolderIsItsOwnGroup)
{
    GKSystem& system = GKSystem::getSystem();
    system.registerFolder("Test::Sub::top", "Top", "");
    system.registerFolder("Test::Sub::child", "Child", "Test::Sub::top");
    auto* subRoot = dynamic_cast<GKFolder*>(GKSystem::newObject("GKFolder", model, -1, false));
    ASSERT_NE(subRoot, nullptr);

    GKFolder* placedIn = nullptr;
    GKFolder* child = system.createFolder(subRoot, "Test::Sub::child", false, &placedIn);
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(subRoot->isInside(child));
    EXPECT_EQ(subRoot->findFolder("Test::Sub::top"), nullptr);
    EXPECT_EQ(placedIn, subRoot);
    subRoot->deepClear();
    delete subRoot;
}

TEST_F(GKSystemModelServicesTest, ModelHomeVariable)
{
    GKSystem& system = GKSystem::getSystem();
    const QString path = "/data/projects/images/a.png";
    // Without a document file the variable has no value and stays.
    EXPECT_EQ(system.convertVariablePath("$MODEL_HOME/a.png", model), "$MODEL_HOME/a.png");
    EXPECT_EQ(system.tryToPutVariablePath(path, model), path);

    model->setDocumentFileName("/data/projects/net.vrx");
    const QString stored = system.tryToPutVariablePath(path, model);
    EXPECT_EQ(stored, "$MODEL_HOME/images/a.png");
    EXPECT_EQ(system.convertVariablePath(stored, model), path);
    EXPECT_EQ(system.convertVariablePath(stored, nullptr), stored);
    // The installation folder wins over the project folder.
    EXPECT_EQ(system.tryToPutVariablePath(system.getHome() + "/shared/x", model), "$APP_HOME/shared/x");
}

TEST_F(GKSystemModelServicesTest, PythonWrapperOfTheNearestSuperType)
{
    GKSystem& system = GKSystem::getSystem();
    auto* wrapper = reinterpret_cast<_sipWrapperType*>(0x10);
    system.registerPythonType("VemoraPyBase", wrapper);
    type("VemoraPyBase");
    type("VemoraPyMiddle", "VemoraPyBase");
    type("VemoraPyLeaf", "VemoraPyMiddle");
    type("VemoraPyOther");

    EXPECT_EQ(system.getPythonType(model, "VemoraPyBase"), wrapper);
    EXPECT_EQ(system.getPythonType(model, "VemoraPyLeaf"), wrapper);
    EXPECT_EQ(system.getPythonType(model, "VemoraPyOther"), nullptr);
    EXPECT_EQ(system.getPythonType(model, "VemoraPyUnknown"), nullptr);
    EXPECT_EQ(system.getPythonType(nullptr, "VemoraPyLeaf"), nullptr);
    EXPECT_EQ(system.getPythonObject(nullptr), nullptr);
    EXPECT_EQ(system.convertPythonObject(nullptr, wrapper), nullptr);
}

TEST_F(GKSystemModelServicesTest, BulkStatementHeadsFollowTheLoggingPreference)
{
    struct Case {
        const char* value;
        const char* insert;
        const char* remove;
    };
    const Case cases[] = {{"1", "INSERT INTO", "DELETE FROM"},
                          {"2", "INSERT INTO", "DELETE FROM"},
                          {"0", "INSERT /*+ APPEND */ INTO", "DELETE /*+ APPEND */ FROM"},
                          {"abc", "INSERT /*+ APPEND */ INTO", "DELETE /*+ APPEND */ FROM"}};
    for (const Case& c : cases) {
        model->getPreferences().setValue("GKModel::Oracle::enableLoggging", c.value);
        EXPECT_EQ(GKDBGetInsertInto(model), c.insert) << c.value;
        EXPECT_EQ(GKDBGetDeleteFrom(model), c.remove) << c.value;
    }
    EXPECT_EQ(GKDBGetInsertInto(nullptr), "INSERT INTO");
    EXPECT_EQ(GKDBGetDeleteFrom(nullptr), "DELETE FROM");
}

TEST_F(GKSystemModelServicesTest, ObjectsOrderById)
{
    GKObject* five = GKSystem::newObject("GKFolder", model, 5, false);
    GKObject* three = GKSystem::newObject("GKFolder", model, 3, false);
    ASSERT_NE(five, nullptr);
    ASSERT_NE(three, nullptr);
    EXPECT_TRUE(gkobjectLessThan(three, five));
    EXPECT_FALSE(gkobjectLessThan(five, three));
    EXPECT_FALSE(gkobjectLessThan(five, five));
    delete five;
    delete three;
}
