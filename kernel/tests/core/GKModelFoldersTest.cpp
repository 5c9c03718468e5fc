// The model puts objects of each type into their standard folders and rearranges older projects.
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKCommander.h"
#include "kernel/core/GKFolder.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKType.h"
#include "kernel/network/GKProblemNet.h"
#include "kernel/scenario/GKGenericScenario.h"
#include "kernel/scene/GKViewMode.h"
#include "kernel/scene/GKViewModeStyle.h"
#include "kernel/tests/support/GKModelTestAccess.h"
#include "kernel/tests/support/VemoraModelTest.h"

namespace {
GKObject* plainFactory(GKModel*, GKType*) { return new GKObject(); }
GKObject* scenarioFactory(GKModel*, GKType*) { return new GKGenericScenario(); }
GKObject* problemNetFactory(GKModel*, GKType*) { return new GKProblemNet(); }
}

class GKModelFoldersTest : public VemoraModelTest
{
protected:
    void SetUp() override
    {
        VemoraModelTest::SetUp();
        root = model->getCreateRootFolder();
        root->setInternalName("GKMODEL_ROOT_FOLDER");
        // Kinds whose classes come later get stand-in factories.
        model->getType("GKVehicle")->setFactory(plainFactory);
        model->getType("GKFunctionCost")->setFactory(plainFactory);
        model->getType("GKScenario")->setFactory(scenarioFactory);
        model->getType("GKProblemNet")->setFactory(problemNetFactory);
    }

    template <typename T = GKObject>
    T* make(const char* typeName)
    {
        return dynamic_cast<T*>(GKSystem::newObject(typeName, model, -1, true));
    }

    GKFolder* root = nullptr;
};

TEST_F(GKModelFoldersTest, ObjectsGoFromTheRootIntoTheirFolder)
{
    GKObject* second = make("GKVehicle");
    GKObject* first = make("GKVehicle");
    root->append(first);

    model->putObjectsInFolder("GKVehicle", "GKModel::vehicles");
    GKFolder* vehicles = root->findFolder("GKModel::vehicles");
    ASSERT_NE(vehicles, nullptr);
    EXPECT_EQ(vehicles->getName(), "Vehicles");
    EXPECT_EQ(vehicles->getRoot()->getName(), "Demand Data") << "created under its group folder";
    EXPECT_EQ(vehicles->getContents(), (QList<GKObject*>{second, first})) << "ascending ids";
    EXPECT_FALSE(root->isInside(first));

    // Running again adds nothing twice.
    model->putObjectsInFolder("GKVehicle", "GKModel::vehicles");
    EXPECT_EQ(vehicles->getContents().size(), 2);

    // No objects, no folder; unknown types place nothing.
    model->putObjectsInFolder("GKFunctionCost", "GKModel::functions");
    model->putObjectsInFolder("GKNoSuchType", "GKModel::functions");
    EXPECT_EQ(root->findFolder("GKModel::functions"), nullptr);
}

TEST_F(GKModelFoldersTest, HiddenViewObjectsStayOutOfTheirFolders)
{
    auto* shown = make<GKViewMode>("GKViewMode");
    auto* hidden = make<GKViewMode>("GKViewMode");
    hidden->setHidden(true);
    GKModelTestAccess::createFolderForAllObjectsThatNeedIt(*model);
    GKFolder* modes = root->findFolder("GKModel::viewModes");
    ASSERT_NE(modes, nullptr);
    EXPECT_EQ(modes->getContents(), QList<GKObject*>{shown});

    // An older project left hidden objects there, two of them side by side.
    auto* style = make<GKViewModeStyle>("GKViewModeStyle");
    auto* hiddenA = make<GKViewModeStyle>("GKViewModeStyle");
    auto* hiddenB = make<GKViewModeStyle>("GKViewModeStyle");
    hiddenA->setHidden(true);
    hiddenB->setHidden(true);
    modes->append(hidden);
    GKModelTestAccess::relocateObjectsInViewModesFolder(*model);
    EXPECT_EQ(modes->getContents(), QList<GKObject*>{shown});

    GKModelTestAccess::relocateObjectsInViewStylesFolder(*model); // creates the folder when missing
    GKFolder* styles = root->findFolder("GKModel::viewStyles");
    ASSERT_NE(styles, nullptr);
    styles->append(style);
    styles->append(hiddenA);
    styles->append(hiddenB);
    GKModelTestAccess::relocateObjectsInViewStylesFolder(*model);
    EXPECT_EQ(styles->getContents(), QList<GKObject*>{style});
}

TEST_F(GKModelFoldersTest, ScenariosOfASubNetworkGoToItsOwnFolder)
{
    auto* net = make<GKProblemNet>("GKProblemNet");
    auto* own = make<GKGenericScenario>("GKScenario");
    auto* global = make<GKGenericScenario>("GKScenario");
    ASSERT_TRUE(net && own && global);
    own->setProblemNet(net);
    root->append(own);
    root->append(global);

    GKModelTestAccess::relocateScenarios(*model);
    GKFolder* netFolder = net->findFolder("GKProblemNet::top::scenarios");
    GKFolder* modelFolder = root->findFolder("GKModel::top::scenarios");
    ASSERT_NE(netFolder, nullptr);
    ASSERT_NE(modelFolder, nullptr);
    EXPECT_EQ(netFolder->getContents(), QList<GKObject*>{own});
    EXPECT_EQ(modelFolder->getContents(), QList<GKObject*>{global});
    EXPECT_EQ(own->getParentFolders(), QVector<GKFolder*>{netFolder});
    EXPECT_FALSE(root->isInside(global));
}

TEST_F(GKModelFoldersTest, RelocatingAnOlderProjectDropsNestedOldFoldersAndTheHistory)
{
    GKFolder* old = root->createFolder("Old", "Old::folder", false);
    GKFolder* nested = old->createFolder("Nested", "Old::nested", false);
    GKObject* vehicle = make("GKVehicle");
    nested->append(vehicle);
    // A damaged project also lists the old folder in a sub-network's folder, which stays.
    auto* net = make<GKProblemNet>("GKProblemNet");
    ASSERT_NE(net, nullptr);
    GKFolder* kept = net->getCreateRootFolder();
    kept->append(nested);
    nested->setRoot(old);
    model->getCommander().addCommand(nullptr);
    // Taken now: the relocation deletes the old folders.
    const unsigned int nestedId = nested->getId();
    const unsigned int oldId = old->getId();

    GKModelTestAccess::relocateFolders(*model);
    GKFolder* vehicles = root->findFolder("GKModel::vehicles");
    ASSERT_NE(vehicles, nullptr);
    EXPECT_TRUE(vehicles->isInside(vehicle));
    // Every earlier folder but the model's own root folder leaves the catalog and the root folder.
    EXPECT_EQ(model->getCatalog().find(nestedId), nullptr);
    EXPECT_EQ(model->getCatalog().find(oldId), nullptr);
    EXPECT_EQ(model->getCatalog().find(root->getId()), root);
    EXPECT_FALSE(root->isInside(old));
    EXPECT_EQ(model->getCatalog().find(vehicles->getId()), vehicles) << "new standard folders stay";
    EXPECT_TRUE(model->getCommander().undoName().isEmpty());
    // Out of the catalog nothing would own the old folders: they are deleted, and no kept folder
    // lists one.
    EXPECT_FALSE(kept->isInside(nested));
    EXPECT_EQ(model->getCatalog().find(kept->getId()), kept);
}
