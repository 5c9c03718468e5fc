// Folders of the project tree: look-ups, contents, deletion, drops and the binary and XML records.
#include "kernel/core/GKFolder.h"

#include "kernel/commands/objects/GKFolderDelCmd.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKSignalRouter.h"
#include "kernel/core/GKSystem.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKTextStream.h"
#include "kernel/tests/support/GKTextStreamTestAccess.h"
#include "kernel/tests/support/VemoraModelTest.h"

#include <QDomDocument>
#include <QMimeData>

namespace {
typedef QVector<QPair<GKObject*, GKObject*>> Announcements;

// Records the router's additions and removals as (container, object).
// The connections end with the context, before the recorded lists go.
void record(GKSignalRouter& router, QObject& context, Announcements& added, Announcements& removed)
{
    QObject::connect(&router, &GKSignalRouter::objectAdded, &context,
                     [&added](GKObject* container, GKObject* object) { added.append(qMakePair(container, object)); });
    QObject::connect(&router, &GKSignalRouter::objectRemoved, &context,
                     [&removed](GKObject* container, GKObject* object) { removed.append(qMakePair(container, object)); });
}

// Counts its own destructions, so tests see what a deep clear deleted.
class CountedObject : public GKObject
{
public:
    explicit CountedObject(int* counter) : counter(counter) {}
    ~CountedObject() override { ++*counter; }
    int* counter;
};
}

class GKFolderTest : public VemoraModelTest
{
protected:
    void SetUp() override
    {
        VemoraModelTest::SetUp();
        root = model->getCreateRootFolder();
        root->setInternalName("GKMODEL_ROOT_FOLDER");
    }

    GKFolder* newFolder(const QString& internalName)
    {
        auto* folder = dynamic_cast<GKFolder*>(GKSystem::newObject("GKFolder", model, -1, true));
        folder->setInternalName(internalName);
        return folder;
    }

    GKFolder* root = nullptr;
};

TEST_F(GKFolderTest, CreateFolderFindsANestedFolderBeforeCreating)
{
    GKFolder* a = root->createFolder("A", "Test::a", false);
    GKFolder* b = a->createFolder("B", "Test::b", true);
    const unsigned int before = model->getCatalog().size();

    EXPECT_EQ(root->createFolder("Other", "Test::b", false), b);
    EXPECT_EQ(model->getCatalog().size(), before);
    EXPECT_EQ(root->findFolder("Test::b"), b);
    EXPECT_EQ(root->findFolder("Test::none"), nullptr);
    EXPECT_TRUE(b->showOnlyContents());
    EXPECT_EQ(b->getRoot(), a);
    EXPECT_EQ(b->getAbsoluteRoot(), model);
    EXPECT_TRUE(root->isInside(a));
    EXPECT_FALSE(root->isInside(b)) << "only direct contents count";

    // An empty name takes the system's visible name of the internal name.
    GKSystem::getSystem().registerFolder("Test::named", "Named Folder", QString());
    EXPECT_EQ(root->createFolder(QString(), "Test::named", false)->getName(), "Named Folder");
}

TEST_F(GKFolderTest, WalksEndOnFolderRings)
{
    GKFolder* a = root->createFolder("A", "Test::a", false);
    GKFolder* b = a->createFolder("B", "Test::b", false);
    b->append(a); // a damaged project: a holds b and b holds a
    a->setRoot(b);

    EXPECT_EQ(a->getAbsoluteRoot(), nullptr);
    EXPECT_EQ(root->findFolder("Test::missing"), nullptr);
    a->setDeepCopyOnStoreCopyRecursively(true);
    EXPECT_TRUE(a->deepCopyOnStoreCopy());
    EXPECT_TRUE(b->deepCopyOnStoreCopy());
    QVector<GKObjectDelCmd*> commands;
    a->getDeepDelCmd(commands);
    EXPECT_EQ(commands.size(), 2);
    qDeleteAll(commands);
}

TEST_F(GKFolderTest, AppendRemoveAndClearAnnounceWithTheRightContainer)
{
    GKFolder* sub = root->createFolder("Sub", "Test::sub", false);
    GKFolder* item = newFolder("Test::item");
    Announcements added, removed;
    QObject context;
    record(model->getSignalRouter(), context, added, removed);

    root->append(nullptr);
    EXPECT_EQ(added.size(), 0);
    root->append(item);
    sub->append(item);
    ASSERT_EQ(added.size(), 2);
    // The root folder is announced as its owner; other folders as themselves.
    EXPECT_EQ(added.at(0).first, static_cast<GKObject*>(model));
    EXPECT_EQ(added.at(1).first, static_cast<GKObject*>(sub));

    sub->remove(root); // not a content: nothing
    EXPECT_EQ(removed.size(), 0);
    sub->clear();
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(removed.at(0).second, static_cast<GKObject*>(item));
    EXPECT_TRUE(sub->getContents().isEmpty());
    EXPECT_EQ(model->getCatalog().find(item->getId()), item) << "clear deletes nothing";
}

TEST_F(GKFolderTest, DeepClearDeletesEveryContentOnceWithoutAnnouncements)
{
    int deleted = 0;
    GKFolder* top = newFolder("Test::top");
    GKFolder* inner = newFolder("Test::inner");
    top->append(inner);
    auto* shared = new CountedObject(&deleted);
    top->append(shared);
    inner->append(shared); // one object in two folders
    inner->append(new CountedObject(&deleted));
    Announcements added, removed;
    QObject context;
    record(model->getSignalRouter(), context, added, removed);
    const unsigned int innerId = inner->getId();

    top->deepClear();
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(removed.size(), 0);
    EXPECT_TRUE(top->getContents().isEmpty());
    EXPECT_EQ(model->getCatalog().find(innerId), nullptr);
}

TEST_F(GKFolderTest, DeletionCommandsFolderFirstThenContents)
{
    GKFolder* top = root->createFolder("Top", "Test::top", false);
    GKFolder* inner = top->createFolder("Inner", "Test::inner", false);
    GKFolder* leaf = newFolder("Test::leaf");
    inner->append(leaf);

    QVector<GKObjectDelCmd*> commands;
    top->getDeepDelCmd(commands);
    ASSERT_EQ(commands.size(), 3);
    EXPECT_EQ(commands[0]->getObject(), top);
    EXPECT_EQ(commands[1]->getObject(), inner);
    EXPECT_EQ(commands[2]->getObject(), leaf);
    ASSERT_NE(dynamic_cast<GKFolderDelCmd*>(commands[0]), nullptr);

    // Running the deletion takes the folder out of its parent and clears its root; undo restores both.
    GKObjectDelCmd* command = commands.takeLast();
    qDeleteAll(commands);
    command->doit();
    command->setDone(true);
    EXPECT_FALSE(inner->isInside(leaf));
    EXPECT_EQ(leaf->getRoot(), nullptr);
    command->undoit();
    command->setDone(false);
    EXPECT_TRUE(inner->isInside(leaf));
    EXPECT_EQ(leaf->getRoot(), inner);
    delete command;
}

TEST_F(GKFolderTest, DropsAcceptedOnlyForContentTypes)
{
    GKSystem::getSystem().addTypeContentToFolder("Test::vehicles", "GKVehicle");
    GKFolder* vehicles = root->createFolder("Vehicles", "Test::vehicles", false);
    GKFolder* plain = root->createFolder("Plain", "Test::plain", false);
    QMimeData data;
    data.setData("application/vemora-rx model GKVehicle", QByteArray("1"));

    ASSERT_EQ(vehicles->getContentsTypes().size(), 1);
    EXPECT_TRUE(vehicles->canDecode(&data));
    EXPECT_FALSE(plain->canDecode(&data));
    EXPECT_FALSE(vehicles->canDecode(nullptr));
    QMimeData other;
    other.setData("application/vemora-rx model GKSection", QByteArray("1"));
    EXPECT_FALSE(vehicles->canDecode(&other));
}

TEST_F(GKFolderTest, BinaryRecordRoundTrip)
{
    GKFolder* top = root->createFolder("Top", "Test::top", false);
    top->setCanBeRenamed(true);
    top->setShowOnlyContents(true);
    GKFolder* inner = top->createFolder("Inner", "Test::inner", false);

    GKModel* target = createModel();
    QByteArray data;
    {
        GKDataStream out(&data, QIODevice::WriteOnly);
        out.setModel(model);
        out.setVersion(1011);
        out.setTypeIdMap({{model->getType("GKFolder"), 1}});
        out.setTypeVersion(model->getType("GKFolder"), 1003);
        out.setTypeVersion(model->getType("GKObject"), 1003);
        top->store(out);
    }
    GKDataStream in(data);
    in.setModel(target);
    in.setVersion(1011);
    in.setIdTypeMap({{1, target->getType("GKFolder")}});
    in.setTypeVersion(QStringLiteral("GKFolder"), 1003);
    in.setTypeVersion(QStringLiteral("GKObject"), 1003);
    auto* copy = dynamic_cast<GKFolder*>(GKSystem::newObject("GKFolder", target, 5000, true));
    copy->restore(in);
    EXPECT_EQ(in.status(), QDataStream::Ok);
    EXPECT_TRUE(in.atEnd());

    EXPECT_EQ(copy->getName(), "Top");
    EXPECT_EQ(copy->getInternalName(), "Test::top");
    EXPECT_TRUE(copy->canBeRenamed());
    EXPECT_TRUE(copy->showOnlyContents());
    ASSERT_EQ(copy->getContents().size(), 1);
    EXPECT_EQ(copy->getContents().first()->getId(), inner->getId());
    EXPECT_NE(copy->getContents().first(), inner);
    // The root was the model's root folder: a folder written as a reference.
    ASSERT_NE(copy->getRoot(), nullptr);
    EXPECT_EQ(copy->getRoot()->getId(), root->getId());

    // Contents that the read found invalid are dropped by the validity check.
    in.invalidateRestoredObject(copy->getContents().first());
    EXPECT_TRUE(copy->checkForValidity(in));
    EXPECT_TRUE(copy->getContents().isEmpty());
    // So is a root the read found invalid (a damaged record may name any object): the read deletes it,
    // and the folder must not point at it afterwards.
    in.invalidateRestoredObject(copy->getRoot());
    EXPECT_TRUE(copy->checkForValidity(in));
    EXPECT_EQ(copy->getRoot(), nullptr);
    delete target;
}

TEST_F(GKFolderTest, OldBinaryRecordsReadTheirRootAfterTheContentsAndSkipTrailers)
{
    struct Case
    {
        unsigned int version;
        QStringList trailer;
    };
    const Case cases[] = {{1000, {"old"}}, {1001, {"x", "y", ""}}, {1002, {"z", ""}}};
    for (const Case& c : cases) {
        QByteArray data;
        {
            GKDataStream out(&data, QIODevice::WriteOnly);
            out.setModel(model);
            out.setVersion(1011);
            out << QString("Old") << QString() << QString() << qint32(0); // object part, no columns
            out << QString("Test::old") << qint32(1) << qint32(0);
            if (c.version > 1001)
                out << qint32(0); // null root
            out << qint32(-1);    // no contents
            if (c.version <= 1001)
                out << qint32(0);
            for (const QString& text : c.trailer)
                out << text;
        }
        GKDataStream in(data);
        in.setModel(model);
        in.setVersion(1011);
        in.setTypeVersion(QStringLiteral("GKFolder"), c.version);
        in.setTypeVersion(QStringLiteral("GKObject"), 1003);
        GKFolder folder;
        folder.restore(in);
        EXPECT_EQ(in.status(), QDataStream::Ok) << c.version;
        EXPECT_TRUE(in.atEnd()) << c.version;
        EXPECT_EQ(folder.getInternalName(), "Test::old");
        EXPECT_TRUE(folder.canBeRenamed());
        EXPECT_EQ(folder.getRoot(), nullptr);
    }
}

TEST_F(GKFolderTest, XmlRecordWithAModelRootBecomesTheModelsRootFolder)
{
    GKFolder* child = newFolder("Test::child");
    root->append(child);
    root->setCanBeRenamed(true);

    GKTextStream out;
    out.setModel(model);
    root->storeXML(out);
    const QString xml = GKTextStreamTestAccess::buffer(out);
    EXPECT_TRUE(xml.contains("<internalName>GKMODEL_ROOT_FOLDER</internalName>")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<canBeRenamed/>"));
    EXPECT_FALSE(xml.contains("<showOnlyContents/>"));
    EXPECT_TRUE(xml.contains("<root id='0'/>"));
    EXPECT_TRUE(xml.contains(QString("<contents>")));
    EXPECT_TRUE(xml.contains(QString("<obj id='%1'/>").arg(child->getId())));

    GKModel* target = createModel();
    QDomDocument document;
    ASSERT_TRUE(document.setContent("<folder>" + xml + "</folder>"));
    QDomNode node = document.documentElement();
    GKTextStream in;
    in.setModel(target);
    auto* readChild = dynamic_cast<GKFolder*>(GKSystem::newObject("GKFolder", target, -1, true));
    GKTextStreamTestAccess::addObject(in, child->getId(), readChild);
    auto* read = dynamic_cast<GKFolder*>(GKSystem::newObject("GKFolder", target, -1, true));
    read->setShowOnlyContents(true); // cleared by the read
    read->restoreXML(in, node);

    EXPECT_EQ(target->getRootFolder(), read);
    EXPECT_EQ(read->getRoot(), target);
    EXPECT_EQ(read->getInternalName(), "GKMODEL_ROOT_FOLDER");
    EXPECT_TRUE(read->canBeRenamed());
    EXPECT_FALSE(read->showOnlyContents());
    ASSERT_EQ(read->getContents().size(), 1);
    EXPECT_EQ(read->getContents().first(), readChild);
    EXPECT_EQ(readChild->getRoot(), read);
    delete target;
}

TEST_F(GKFolderTest, XmlRecordOfASubFolderKeepsItsParentsOwnRootFolder)
{
    GKFolder* parent = root->createFolder("Parent", "Test::parent", false);
    GKFolder* child = parent->createFolder("Child", "Test::child&<", false);
    GKTextStream out;
    out.setModel(model);
    child->storeXML(out);
    const QString xml = GKTextStreamTestAccess::buffer(out);
    EXPECT_TRUE(xml.contains("<internalName>Test::child&amp;&lt;</internalName>")) << xml.toStdString();

    QDomDocument document;
    ASSERT_TRUE(document.setContent("<folder>" + xml + "</folder>"));
    QDomNode node = document.documentElement();
    GKTextStream in;
    in.setModel(model);
    GKTextStreamTestAccess::addObject(in, parent->getId(), parent);
    GKFolder* read = newFolder(QString());
    read->restoreXML(in, node);
    EXPECT_EQ(read->getInternalName(), "Test::child&<");
    EXPECT_EQ(read->getRoot(), parent);
    EXPECT_EQ(parent->getRootFolder(), nullptr) << "a folder never becomes another folder's root folder";
    EXPECT_EQ(model->getRootFolder(), root);
}
