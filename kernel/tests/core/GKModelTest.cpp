#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKFolder.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKPlugin.h"
#include "kernel/core/GKPreferencesValues.h"
#include "kernel/core/GKSignalRouter.h"
#include "kernel/core/GKType.h"
#include "kernel/tests/support/VemoraModelTest.h"

#include <QDomNode>

namespace {
GKObject* plainFactory(GKModel*, GKType*)
{
    return new GKObject();
}

// A plug-in that writes down the hooks a model calls; it stays in the system for the process.
class RecordingPlugin : public GKPlugin
{
public:
    explicit RecordingPlugin(bool last) : last(last) {}
    bool getInitLastOne() const override { return last; }
    void initModel(GKModel* model) override
    {
        calls << getName() + ".init";
        if (recordTypes)
            model->registerType(getName() + "Type", "GKObject");
    }
    void postInitModel(GKModel*) override { calls << getName() + ".post"; }
    void docOpened(GGui*, GKModel*) override { calls << getName() + ".opened"; }
    void restore(GKModel*, QDomNode& node) override
    {
        calls << getName() + ".restore:" + node.toElement().attribute("value");
    }
    void docClosed(GGui*, GKModel*) override { calls << getName() + ".closed"; }
    bool canBeClosed(GGui*, GKModel*) override
    {
        calls << getName() + ".canBeClosed";
        return !veto;
    }

    static QStringList calls;
    static bool recordTypes;
    bool last;
    bool veto = false;
};
QStringList RecordingPlugin::calls;
bool RecordingPlugin::recordTypes = false;

RecordingPlugin* firstPlugin = nullptr;
RecordingPlugin* lastPlugin = nullptr;

void installRecorders()
{
    if (firstPlugin)
        return;
    lastPlugin = new RecordingPlugin(true);
    lastPlugin->setName("Last");
    firstPlugin = new RecordingPlugin(false);
    firstPlugin->setName("First");
    // Listed last-first so that the passes, not the list order, put "First" first.
    GKSystem::getSystem().addPlugin(lastPlugin, "LastRecorder");
    GKSystem::getSystem().addPlugin(firstPlugin, "FirstRecorder");
}

QStringList recorded(const QStringList& calls)
{
    QStringList mine;
    for (const QString& call : calls) {
        if (call.startsWith("First.") || call.startsWith("Last."))
            mine << call;
    }
    return mine;
}
}

class GKModelTest : public VemoraModelTest
{
};

TEST_F(GKModelTest, ConstructionDefaults)
{
    EXPECT_EQ(model->getName(), "Project");
    EXPECT_EQ(model->getModel(), model);
    EXPECT_EQ(model->getCatalog().getModel(), model);
    EXPECT_EQ(model->getPreferences().getModel(), model);
    EXPECT_EQ(model->getNetworkUnits(), GKMetricUnits);
    EXPECT_EQ(model->getRestoredSoftwareVersion(), 6100000u);
    EXPECT_EQ(model->getAuthor(), GKSystem::getSystem().getUserName());
    EXPECT_TRUE(model->getCreationTime().isValid());
    EXPECT_TRUE(model->drawInvisibleSections());
    EXPECT_EQ(model->getStorerType(), GKModel::eBinaryStorer);
    EXPECT_FALSE(model->isARevision());
    EXPECT_TRUE(GKSystem::getSystem().getModels().contains(model));
    EXPECT_EQ(model->getDelCmd(), nullptr);
}

TEST_F(GKModelTest, IdAllocation)
{
    EXPECT_EQ(model->getNewId(), 1u);
    EXPECT_EQ(model->getNewId(), 2u);
    EXPECT_EQ(model->getNewId(), 3u);
    EXPECT_EQ(model->getNewTemporalId(), 10000001u);

    model->registerUsedId(500);
    EXPECT_EQ(model->getNewId(), 502u);

    model->registerUsedId(10000005);
    EXPECT_EQ(model->getNewTemporalId(), 10010007u);
}

TEST_F(GKModelTest, OrdinaryIdsJumpPastTemporaryOnesAtTheLimit)
{
    model->registerUsedId(9999998);
    EXPECT_EQ(model->getLastAssignedId(), 9999999u);
    EXPECT_EQ(model->getNewId(), 10000001u);
    EXPECT_EQ(model->getNewTemporalId(), 10010002u);
}

TEST_F(GKModelTest, NewDocument)
{
    model->initNewModel();
    GKFolder* root = model->getRootFolder();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "Project");
    EXPECT_EQ(root->getInternalName(), "GKMODEL_ROOT_FOLDER");
    EXPECT_TRUE(root->showOnlyContents());
    EXPECT_EQ(root->getRoot(), model);
    EXPECT_EQ(model->getId(), root->getId() + 1);
    EXPECT_FALSE(model->getUID().isEmpty());
}

TEST_F(GKModelTest, StatusChangesAreAnnounced)
{
    QVector<int> statuses;
    QObject::connect(&model->getSignalRouter(), &GKSignalRouter::modelStatusChanged,
                     [&statuses](GKModel*, int status) { statuses.append(status); });
    model->setStatus(GKObject::eSaved);
    model->setStatus(GKObject::eSaved);
    model->setStatus(GKObject::eModified);
    EXPECT_EQ(statuses, (QVector<int>{1, 2}));
}

TEST_F(GKModelTest, UnitsFromThePreference)
{
    const struct
    {
        const char* value;
        GKNetworkUnits units;
    } cases[] = {{"0", GKMetricUnits}, {"1", GKEnglishUnits}, {"7", GKEnglishUnits}, {"abc", GKMetricUnits}};
    for (const auto& c : cases) {
        model->getPreferences().setValue("GKModel::Location::Units", c.value);
        model->preferencesChanged();
        EXPECT_EQ(model->getNetworkUnits(), c.units) << c.value;
    }
    model->setNetworkUnits(GKEnglishUnits);
    EXPECT_NEAR(model->speedModelToGui(1.60933), 1.0, 1e-4);
    EXPECT_EQ(model->speedName(), GKSystem::speedName(GKEnglishUnits));
}

TEST_F(GKModelTest, PluginDataAndSmallServices)
{
    EXPECT_EQ(model->getPluginData("Unknown"), QString());
    model->setPluginData("P", "<plugin/>");
    model->setPluginData("P", "<plugin value='2'/>");
    EXPECT_EQ(model->getPluginData("P"), "<plugin value='2'/>");
    model->removePluginData("Unknown");
    EXPECT_EQ(model->getDataForPlugins().size(), 1);
    model->removePluginData("P");
    EXPECT_TRUE(model->getDataForPlugins().isEmpty());

    GKObject object;
    EXPECT_TRUE(model->getInterests(&object).isEmpty());
    EXPECT_EQ(model->getActiveCentroidConfiguration(false), nullptr);
    EXPECT_EQ(model->getActivePedestrianCentroidConfiguration(false), nullptr);

    model->setConfiguration("rev", "base.vrx");
    EXPECT_TRUE(model->isARevision());
    EXPECT_EQ(model->getBaseNetworkFileName(), "base.vrx");

    const int before = model->getLog().getEntries().size();
    model->reportError("Import", "bad file");
    ASSERT_EQ(model->getLog().getEntries().size(), before + 1);
    EXPECT_EQ(model->getLog().getEntries().last()->getText(), "Import: bad file");
    EXPECT_EQ(model->getLog().getEntries().last()->getType(), GKLogEntry::eError);
}

TEST_F(GKModelTest, PluginsTakePartInTheModelsLife)
{
    installRecorders();
    RecordingPlugin::calls.clear();
    RecordingPlugin::recordTypes = true;
    GKModel* other = createModel();
    RecordingPlugin::recordTypes = false;
    EXPECT_EQ(recorded(RecordingPlugin::calls),
              QStringList({"First.init", "Last.init", "First.post", "Last.post"}));
    ASSERT_NE(other->getType("FirstType"), nullptr);
    EXPECT_EQ(other->getType("FirstType")->getPluginName(), "First");

    RecordingPlugin::calls.clear();
    other->setPluginData("First", "<plugin value='7'/>");
    other->setPluginData("Last", "not xml <");
    other->openPlugins();
    EXPECT_EQ(recorded(RecordingPlugin::calls),
              QStringList({"Last.opened", "First.opened", "First.restore:7"}));

    RecordingPlugin::calls.clear();
    lastPlugin->veto = true;
    EXPECT_FALSE(other->canBeClosed());
    EXPECT_EQ(recorded(RecordingPlugin::calls), QStringList({"Last.canBeClosed"}));
    lastPlugin->veto = false;

    RecordingPlugin::calls.clear();
    other->closePlugins();
    other->closePlugins();
    EXPECT_EQ(recorded(RecordingPlugin::calls), QStringList({"Last.closed", "First.closed"}));
    RecordingPlugin::calls.clear();
    lastPlugin->veto = true;
    EXPECT_TRUE(other->canBeClosed());
    lastPlugin->veto = false;
    EXPECT_TRUE(recorded(RecordingPlugin::calls).isEmpty());
    delete other;
}

TEST_F(GKModelTest, DestroyDeletesObjectsColumnsAndTypes)
{
    GKModel* closing = createModel();
    GKType* t = closing->registerType("Plain", "GKObject");
    t->setFactory(plainFactory);
    t->addColumn("Plain::valueAtt", "Value", GKColumn::Int, GKColumn::eExternal);
    GKObject* object = closing->newObject(t);
    object->getCreateRootFolder();
    closing->initNewModel();
    closing->destroy(nullptr);
    EXPECT_FALSE(GKSystem::getSystem().getModels().contains(closing));
    EXPECT_EQ(closing->getCatalog().size(), 0u);
    EXPECT_TRUE(closing->getColumns().isEmpty());
    EXPECT_TRUE(closing->getTypes().isEmpty());
    delete closing;
}

TEST_F(GKModelTest, BaseColumnsOutliveAClosedModel)
{
    GKColumn* mine = model->getColumn("GKObject::nameAtt");
    GKModel* second = createModel();
    GKColumn* theirs = second->getColumn("GKObject::nameAtt");
    ASSERT_NE(theirs, nullptr);
    EXPECT_EQ(GKObject::nameAtt, theirs);
    delete second;
    EXPECT_EQ(GKObject::nameAtt, mine);

    // Objects of the first model still answer through the static column.
    GKObject* folder = model->newObject("GKFolder");
    folder->setDataValue(GKObject::nameAtt, QString("named"));
    EXPECT_EQ(folder->getName(), "named");
}
