// Objects made outside any folder, as scripts, older versions and the sample writer make them, reach the
// project tree's standard folders or their owner's folders: in a new project, on reading a project, and
// unchanged when a placed project is read again.
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKFolder.h"
#include "kernel/demand/GKCentroidConfiguration.h"
#include "kernel/demand/GKODMatrix.h"
#include "kernel/demand/GKODRoute.h"
#include "kernel/geometry/GKPoints.h"
#include "kernel/network/GKProblemNet.h"
#include "kernel/scenario/GKExperiment.h"
#include "kernel/scenario/GKReplication.h"
#include "kernel/scenario/GKScenario.h"
#include "kernel/scene/GKViewModeStyle.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKModelStorer.h"
#include "kernel/storage/GKTextStream.h"
#include "kernel/tests/support/VemoraModelTest.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {
// Each kind with the internal names of the folders that hold it, from the top of the project tree.
const struct
{
    const char* type;
    const char* folders;
} standardPlaces[] = {
    { "GKScenario", "GKModel::top::scenarios" },
    { "GKVehicle", "GKModel::top::traffic/GKModel::vehicles" },
    { "GKVehicleClass", "GKModel::top::traffic/GKModel::vehicles" },
    { "GKCentroidConfiguration", "GKModel::top::traffic/GKModel::centroidsConf" },
    { "GKTrafficDemand", "GKModel::top::traffic/GKModel::trafficDemand" },
    { "GKTrafficState", "GKModel::top::traffic/GKModel::trafficStates" },
    { "GKDynamicTrafficSnapshot", "GKModel::top::traffic/GKModel::trafficSnapshots" },
    { "GKFunctionCost", "GKModel::top::traffic/GKModel::functions" },
    { "GKControlPlan", "GKModel::top::control/GKModel::controlPlans" },
    { "GKMasterControlPlan", "GKModel::top::control/GKModel::masterControlPlans" },
    { "GKPublicLine", "GKModel::top::publicTransport/GKModel::publicLines" },
    { "GKPublicLinePlan", "GKModel::top::publicTransport/GKModel::publicPlans" },
    { "GKStrategy", "GKModel::top::trafficmanagement/GKModel::strategies" },
    { "GKTrafficCondition", "GKModel::top::trafficmanagement/GKModel::trafficConditions" },
    { "GKProblem", "GKModel::top::trafficmanagement/GKModel::problems" },
    { "GKTrigger", "GKModel::top::trafficmanagement/GKModel::triggers" },
    { "GKAuthority", "GKModel::top::trafficmanagement/GKModel::authorities" },
    { "GKRoadType", "GKModel::top::infrastructure/GKModel::roadTypes" },
    { "GKLaneType", "GKModel::top::infrastructure/GKModel::laneTypes" },
    { "GKRealDataSet", "GKModel::top::dataAnalysis/GKModel::realDataSets" },
    { "GKStatStream", "GKModel::top::dataAnalysis/GKModel::statStreams" },
    { "GKViewModeStyle", "GKModel::top::dataAnalysis/GKModel::viewStyles" },
    { "GKViewMode", "GKModel::top::dataAnalysis/GKModel::viewModes" },
    { "GKScript", "GKModel::top::scripts" },
    { "GKProblemNet", "GKModel::top::subnetworks" },
};

// The tree as the project browser shows it: folders by internal name, objects by name, and below an object
// what its own root folder holds.
void describe(const GKFolder* folder, const QString& indent, QStringList& lines)
{
    for (GKObject* content : folder->getContents()) {
        auto* sub = dynamic_cast<GKFolder*>(content);
        lines << indent + (sub ? sub->getInternalName() : content->getName());
        if (const GKFolder* inner = sub ? sub : content->getRootFolder())
            describe(inner, indent + QStringLiteral("  "), lines);
    }
}
} // namespace

class GKModelPlacementTest : public VemoraModelTest
{
protected:
    void SetUp() override
    {
        VemoraModelTest::SetUp();
        // A new document, as the main window makes one.
        model->initNewModel();
        ASSERT_TRUE(folder.isValid());
    }

    template <typename T = GKObject> T* make(GKModel* target, const char* type, const QString& name)
    {
        auto* made = dynamic_cast<T*>(target->newObject(QLatin1String(type)));
        EXPECT_NE(made, nullptr) << type;
        if (made)
            made->setName(name);
        return made;
    }

    /// One object of every kind with a standard folder, the run chain (scenario, experiment,
    /// replication), an O/D matrix and an O/D route of a centroid configuration, and a scenario of a
    /// sub-network: all outside any folder, linked only to their owners.
    void makeOutsideFolders(GKModel* target)
    {
        for (const auto& place : standardPlaces)
            make(target, place.type, QLatin1String(place.type));
        auto* scenario = make<GKScenario>(target, "GKScenario", QStringLiteral("Morning peak"));
        auto* experiment = make<GKExperiment>(target, "GKExperiment", QStringLiteral("Micro"));
        auto* replication = make<GKReplication>(target, "GKReplication", QStringLiteral("Replication 1"));
        auto* zones
            = make<GKCentroidConfiguration>(target, "GKCentroidConfiguration", QStringLiteral("Zones"));
        auto* matrix = make<GKODMatrix>(target, "GKODMatrix", QStringLiteral("Cars 08:00"));
        auto* route = make<GKODRoute>(target, "GKODRoute", QStringLiteral("Through route"));
        auto* net = make<GKProblemNet>(target, "GKProblemNet", QStringLiteral("Centre"));
        auto* local = make<GKScenario>(target, "GKScenario", QStringLiteral("Centre scenario"));
        ASSERT_TRUE(scenario && experiment && replication && zones && matrix && route && net && local);
        // A sub-network without a shape would not be read back.
        GKPoints square;
        for (const GKPoint& corner :
            { GKPoint(0, 0, 0), GKPoint(100, 0, 0), GKPoint(100, 100, 0), GKPoint(0, 100, 0) })
            square.append(corner);
        for (GKObject* object :
            { named(target, QStringLiteral("GKProblemNet")), static_cast<GKObject*>(net) })
            dynamic_cast<GKProblemNet*>(object)->setPoints(square);
        experiment->setScenario(scenario);
        replication->setExperiment(experiment);
        matrix->setCentroidConfiguration(zones);
        route->setCentroidConfiguration(zones);
        local->setProblemNet(net);
        // A hidden style belongs in no folder; a vehicle type the user filed in a folder of their own
        // stays there.
        make<GKViewModeStyle>(target, "GKViewModeStyle", QStringLiteral("Hidden style"))->setHidden(true);
        GKFolder* own = target->getRootFolder()->createFolder(
            QStringLiteral("Fleet"), QStringLiteral("USER::fleet"), false);
        own->append(make(target, "GKVehicle", QStringLiteral("Filed bus")));
    }

    static GKObject* named(GKModel* target, const QString& name)
    {
        return target->getCatalog().find(name, nullptr);
    }

    /// The internal names of the folders that hold the object, from the top of the tree, joined by "/";
    /// with every folder that lists it when there are several.
    static std::string place(GKModel* target, const QString& name)
    {
        GKObject* object = named(target, name);
        if (!object)
            return "(no object)";
        QStringList places;
        for (GKFolder* parent : object->getParentFolders()) {
            QStringList path;
            // An owner's own root folder has no name.
            for (GKFolder* folder = parent; folder && folder != target->getRootFolder();
                 folder = dynamic_cast<GKFolder*>(folder->getRoot())) {
                if (!folder->getInternalName().isEmpty())
                    path.prepend(folder->getInternalName());
            }
            places << path.join(QLatin1Char('/'));
        }
        return places.isEmpty() ? "(no folder)" : places.join(QStringLiteral(" and ")).toStdString();
    }

    static std::string tree(GKModel* target)
    {
        QStringList lines;
        if (GKFolder* root = target->getRootFolder())
            describe(root, QString(), lines);
        return lines.join(QLatin1Char('\n')).toStdString();
    }

    /// Every kind in its standard folder; hidden styles and objects the user filed stay where they are.
    static void expectInStandardFolders(GKModel* target)
    {
        for (const auto& place : standardPlaces)
            EXPECT_EQ(GKModelPlacementTest::place(target, QLatin1String(place.type)), place.folders)
                << place.type;
        EXPECT_EQ(place(target, QStringLiteral("Hidden style")), "(no folder)");
        EXPECT_EQ(place(target, QStringLiteral("Filed bus")), "USER::fleet");
        // The root folder holds folders only.
        for (GKObject* content : target->getRootFolder()->getContents())
            EXPECT_NE(dynamic_cast<GKFolder*>(content), nullptr) << content->getName().toStdString();
    }

    /// The objects that belong to an owner in their owner's folders.
    static void expectWithTheirOwners(GKModel* target)
    {
        EXPECT_EQ(place(target, QStringLiteral("Centre scenario")), "GKProblemNet::top::scenarios");
        auto* net = dynamic_cast<GKProblemNet*>(named(target, QStringLiteral("Centre")));
        ASSERT_NE(net, nullptr);
        ASSERT_NE(net->getRootFolder(), nullptr);
        EXPECT_NE(net->getRootFolder()->findFolder(QStringLiteral("GKProblemNet::top::scenarios")), nullptr);

        GKObject* scenario = named(target, QStringLiteral("Morning peak"));
        GKObject* experiment = named(target, QStringLiteral("Micro"));
        auto* zones = dynamic_cast<GKCentroidConfiguration*>(named(target, QStringLiteral("Zones")));
        ASSERT_TRUE(scenario && experiment && zones);
        ASSERT_TRUE(scenario->getRootFolder() && experiment->getRootFolder());
        EXPECT_EQ(scenario->getRootFolder()->getContents(), QList<GKObject*> { experiment });
        EXPECT_EQ(experiment->getRootFolder()->getContents(),
            QList<GKObject*> { named(target, QStringLiteral("Replication 1")) });
        EXPECT_EQ(place(target, QStringLiteral("Cars 08:00")), "GKCentroidConfiguration::matrices");
        EXPECT_EQ(place(target, QStringLiteral("Through route")), "GKCentroidConfiguration::routes");
        ASSERT_NE(zones->getODMatrices(), nullptr);
        EXPECT_TRUE(zones->getODMatrices()->isInside(named(target, QStringLiteral("Cars 08:00"))));
    }

    /// A new model that read the file through the binary or the XML reader.
    GKModel* read(bool xml, const QString& file)
    {
        reader.reset(createModel());
        if (xml) {
            EXPECT_TRUE(GKTextStream::readProjectFile(reader.get(), file));
        } else {
            // As the main window opens a project.
            QFile in(file);
            EXPECT_TRUE(in.open(QIODevice::ReadOnly));
            GKDataStream stream(&in);
            stream.setModel(reader.get());
            unsigned int version = GKModel::softwareVersion;
            reader->restoreData(stream, &version);
            reader->finishRestore(version);
        }
        return reader.get();
    }

    bool write(GKModel* source, bool xml, const QString& file)
    {
        if (xml)
            return GKTextStream::writeProjectFile(source, file);
        GKModelStorer storer;
        storer.setModel(source, {});
        return storer.store(file, false, QString());
    }

    QTemporaryDir folder;
    std::unique_ptr<GKModel> reader;
};

TEST_F(GKModelPlacementTest, ANewProjectsObjectsMadeOutsideFoldersReachTheirFolders)
{
    makeOutsideFolders(model);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(place(model, QStringLiteral("GKVehicle")), "(no folder)");

    model->placeObjectsOutsideFolders();
    expectInStandardFolders(model);
    expectWithTheirOwners(model);

    // Placing again moves and adds nothing.
    const std::string placed = tree(model);
    model->placeObjectsOutsideFolders();
    EXPECT_EQ(tree(model), placed);
}

TEST_F(GKModelPlacementTest, ReadingAProjectPlacesTheObjectsItLeftOutsideFolders)
{
    makeOutsideFolders(model);
    ASSERT_FALSE(HasFatalFailure());
    for (const bool xml : { false, true }) {
        SCOPED_TRACE(xml ? "XML" : "binary");
        const QString file
            = folder.filePath(xml ? QStringLiteral("outside.xml") : QStringLiteral("outside.vrx"));
        ASSERT_TRUE(write(model, xml, file));
        GKModel* opened = read(xml, file);
        expectInStandardFolders(opened);
        // The XML form keeps an experiment's scenario, a scenario's sub-network and a matrix's
        // configuration only through the folders that hold them.
        if (!xml)
            expectWithTheirOwners(opened);
        EXPECT_EQ(opened->getStatus(), GKObject::eSaved) << "placing is no edit to save";
    }
}

TEST_F(GKModelPlacementTest, AReopenedProjectKeepsItsTree)
{
    makeOutsideFolders(model);
    ASSERT_FALSE(HasFatalFailure());
    model->placeObjectsOutsideFolders();
    const std::string placed = tree(model);
    for (const bool xml : { false, true }) {
        SCOPED_TRACE(xml ? "XML" : "binary");
        const QString file
            = folder.filePath(xml ? QStringLiteral("placed.xml") : QStringLiteral("placed.vrx"));
        ASSERT_TRUE(write(model, xml, file));
        EXPECT_EQ(tree(read(xml, file)), placed);
    }
}
