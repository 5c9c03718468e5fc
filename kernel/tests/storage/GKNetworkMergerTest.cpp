// Merging a second project file into the open model: modes, folder folding, messages and failures.
#include "kernel/storage/GKNetworkMerger.h"
#include "kernel/core/GKFolder.h"
#include "kernel/core/GKModel.h"
#include "kernel/geometry/GKLayer.h"
#include "kernel/geometry/GKPolyline.h"
#include "kernel/storage/GKModelStorer.h"
#include "kernel/storage/GKNetworkMergerDialog.h"
#include "kernel/tests/storage/ProjectFileTest.h"
#include "kernel/tests/support/ModalDialogCatcher.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

namespace {
const QString rootName = QStringLiteral("GKMODEL_ROOT_FOLDER");

// Presses a button of the merge dialog after choosing the mode.
std::function<void(QDialog*)> chooseInDialog(const char* radio, QDialogButtonBox::StandardButton button)
{
    return [radio, button](QDialog* dialog) {
        if (auto* choice = dialog->findChild<QRadioButton*>(QString::fromLatin1(radio)))
            choice->setChecked(true);
        if (auto* box = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")))
            box->button(button)->click();
        else
            dialog->reject();
    };
}
} // namespace

class GKNetworkMergerTest : public ProjectFileTest
{
protected:
    /// The model written to a project file by the file storer.
    QString storeProject(GKModel* source, const QString& name)
    {
        GKModelStorer storer;
        storer.setModel(source, {});
        const QString file = path(name);
        EXPECT_TRUE(storer.store(file, false, QString()));
        return file;
    }

    GKModel* filledSource()
    {
        GKModel* source = readerModel();
        fill(source);
        return source;
    }

    GKObject* item(GKModel* target, GKFolder* into, const QString& name)
    {
        GKObject* object = target->newObject(QStringLiteral("GKStreamItem"));
        object->setName(name);
        if (into)
            into->append(object);
        return object;
    }

    GKFolder* folderIn(GKModel* target, GKFolder* parent, const QString& internalName)
    {
        auto* created = dynamic_cast<GKFolder*>(target->newObject(QStringLiteral("GKFolder")));
        created->setInternalName(internalName);
        created->setName(internalName);
        parent->append(created);
        return created;
    }

    static QVector<GKObject*> all(GKModel* target, const QString& typeName)
    {
        QVector<GKObject*> result;
        for (const GKCatalog::ObjectMap* map :
            target->getCatalog().getUsedSubTypesFromType(target->getType(typeName)))
            for (GKObject* object : *map)
                result.append(object);
        return result;
    }

    static int rootFolders(GKModel* target)
    {
        int count = 0;
        for (GKObject* object : all(target, QStringLiteral("GKFolder")))
            count += static_cast<GKFolder*>(object)->getInternalName() == rootName ? 1 : 0;
        return count;
    }

    static QStringList names(const GKFolder* folder)
    {
        QStringList result;
        for (GKObject* object : folder->getContents())
            result.append(object->getName());
        return result;
    }

    /// Runs the filter without a GUI; a catcher in the caller's scope answers the message boxes.
    bool merge(const QString& file)
    {
        GKNetworkMerger merger(nullptr, model);
        return merger.importFromFile(file, nullptr, GKPoint());
    }
};

TEST_F(GKNetworkMergerTest, MergeAllAddsEveryObjectAndFoldsFoldersByInternalName)
{
    GKModel* source = filledSource();
    GKFolder* sourceItems = source->getRootFolder()->findFolder(QStringLiteral("TEST::items"));
    ASSERT_NE(sourceItems, nullptr);
    GKFolder* mine = folderIn(source, sourceItems, QStringLiteral("TEST::mine"));
    GKFolder* deeper = folderIn(source, mine, QStringLiteral("TEST::deeper"));
    item(source, deeper, QStringLiteral("deep item"));
    GKFolder* unknown = folderIn(source, source->getRootFolder(), QStringLiteral("TEST::unknown"));
    item(source, unknown, QStringLiteral("unknown item"));
    item(source, source->getRootFolder(), QStringLiteral("loose item"));
    const QString file = storeProject(source, QStringLiteral("source.vrx"));

    fill(model);
    GKFolder* root = model->getRootFolder();
    GKFolder* items = root->findFolder(QStringLiteral("TEST::items"));
    ASSERT_NE(items, nullptr);
    const int before = int(model->getCatalog().size());
    const int itemsBefore = all(model, QStringLiteral("GKStreamItem")).size();
    const int foldersBefore = all(model, QStringLiteral("GKFolder")).size();

    ModalDialogCatcher catcher;
    EXPECT_TRUE(merge(file));
    EXPECT_TRUE(catcher.seen.isEmpty());
    EXPECT_FALSE(model->isOnRestore());
    EXPECT_EQ(model->getRootFolder(), root);

    // Every object but folders came in under a new id; folders with a namesake in the model (the standard
    // ones, the items folder) and the file's root folder are gone, their contents folded in.
    EXPECT_EQ(int(model->getCatalog().size()) - all(model, QStringLiteral("GKFolder")).size(),
        before - foldersBefore + int(source->getCatalog().size())
            - all(source, QStringLiteral("GKFolder")).size());
    EXPECT_EQ(all(model, QStringLiteral("GKFolder")).size(), foldersBefore + 3);
    EXPECT_EQ(all(model, QStringLiteral("GKStreamItem")).size(), itemsBefore + 8);
    EXPECT_EQ(rootFolders(model), 1);

    // Items of a folder with a namesake join it; a folder without one moves under the nearest ancestor
    // that has one, or under the root; an item of the file's root goes to the model's root.
    EXPECT_EQ(root->findFolder(QStringLiteral("TEST::items")), items);
    EXPECT_EQ(names(items).count(QStringLiteral("item 0 <&> \"quoted\"")), 2);
    GKFolder* movedMine = items->findFolder(QStringLiteral("TEST::mine"));
    ASSERT_NE(movedMine, nullptr);
    EXPECT_TRUE(items->isInside(movedMine));
    EXPECT_EQ(movedMine->getRoot(), items);
    GKFolder* movedDeeper = movedMine->findFolder(QStringLiteral("TEST::deeper"));
    ASSERT_NE(movedDeeper, nullptr);
    EXPECT_EQ(names(movedDeeper), QStringList { QStringLiteral("deep item") });
    GKFolder* movedUnknown = root->findFolder(QStringLiteral("TEST::unknown"));
    ASSERT_NE(movedUnknown, nullptr);
    EXPECT_TRUE(root->isInside(movedUnknown));
    EXPECT_EQ(names(movedUnknown), QStringList { QStringLiteral("unknown item") });
    EXPECT_TRUE(names(root).contains(QStringLiteral("loose item")));

    // The merged drawing is in its layer.
    QVector<GKObject*> lines = all(model, QStringLiteral("GKPolyline"));
    ASSERT_EQ(lines.size(), 2);
    for (GKObject* object : lines) {
        auto* line = static_cast<GKPolyline*>(object);
        ASSERT_NE(line->getLayer(), nullptr);
        EXPECT_EQ(line->getLayer()->getObjects().count(line), 1);
    }
}

TEST_F(GKNetworkMergerTest, MergeNewKeepsExistingObjectsAndAddsOnlyTheOthers)
{
    fill(model);
    const QString file = storeProject(model, QStringLiteral("self.vrx"));
    GKFolder* items = model->getRootFolder()->findFolder(QStringLiteral("TEST::items"));
    GKObject* renamed = items->getContents().at(0);
    renamed->setName(QStringLiteral("renamed since"));
    GKObject* removed = items->getContents().at(1);
    const unsigned int removedId = removed->getId();
    items->remove(removed);
    delete removed;
    const int before = int(model->getCatalog().size());

    QWidget window;
    model->setGui(reinterpret_cast<GGui*>(&window));
    ModalDialogCatcher catcher(chooseInDialog("mergeNewRadio", QDialogButtonBox::Ok));
    GKNetworkMerger merger(nullptr, model);
    EXPECT_TRUE(merger.importFromFile(file, nullptr, GKPoint()));
    model->setGui(nullptr);
    ASSERT_EQ(catcher.seen.size(), 1);
    EXPECT_EQ(catcher.seen.first().className, QStringLiteral("GKNetworkMergerDialog"));
    EXPECT_EQ(catcher.seen.first().title, QStringLiteral("Merging Networks"));

    // Only the removed item came back, under a new id; what exists kept its data.
    EXPECT_EQ(int(model->getCatalog().size()), before + 1);
    EXPECT_EQ(renamed->getName(), QStringLiteral("renamed since"));
    EXPECT_EQ(model->getCatalog().find(removedId), nullptr);
    int namedLikeRemoved = 0;
    for (GKObject* object : all(model, QStringLiteral("GKStreamItem")))
        namedLikeRemoved += object->getName() == QStringLiteral("item 1 <&> \"quoted\"") ? 1 : 0;
    EXPECT_EQ(namedLikeRemoved, 1);
    EXPECT_EQ(rootFolders(model), 1);
}

TEST_F(GKNetworkMergerTest, MergedTreeThatNamesTheModelsOwnObjectsDeletesNoneOfThem)
{
    fill(model);
    GKFolder* root = model->getRootFolder();
    GKFolder* items = root->findFolder(QStringLiteral("TEST::items"));
    ASSERT_NE(items, nullptr);
    GKObject* existing = items->getContents().at(2);
    const QString existingName = existing->getName();

    // A file whose root folder is new to the model but holds objects under ids the model has: the
    // model's items folder and one of its items.
    GKModel* source = readerModel();
    for (int i = 0; i < 200; ++i)
        source->getNewId();
    source->initNewModel();
    GKObject* sameFolder = GKSystem::newObject(QStringLiteral("GKFolder"), source, int(items->getId()), true);
    static_cast<GKFolder*>(sameFolder)->setInternalName(QStringLiteral("TEST::other"));
    source->getRootFolder()->append(sameFolder);
    GKObject* sameItem = newItem(source, "GKStreamItem", int(existing->getId()), QStringLiteral("from file"));
    source->getRootFolder()->append(sameItem);
    item(source, source->getRootFolder(), QStringLiteral("new item"));
    const QString file = storeProject(source, QStringLiteral("overlap.vrx"));
    const int before = int(model->getCatalog().size());
    // What the file adds: its objects under ids the model lacks, but for its root folder.
    int added = -1;
    for (const GKCatalog::ObjectMap& objects : source->getCatalog().getObjects())
        for (GKObject* object : objects)
            added += model->getCatalog().find(object->getId()) ? 0 : 1;

    QWidget window;
    model->setGui(reinterpret_cast<GGui*>(&window));
    ModalDialogCatcher catcher(chooseInDialog("mergeNewRadio", QDialogButtonBox::Ok));
    GKNetworkMerger merger(nullptr, model);
    EXPECT_TRUE(merger.importFromFile(file, nullptr, GKPoint()));
    model->setGui(nullptr);

    EXPECT_EQ(int(model->getCatalog().size()), before + added);
    EXPECT_EQ(model->getCatalog().find(existing->getId()), existing);
    EXPECT_EQ(existing->getName(), existingName);
    // The model's own objects stay where they were.
    EXPECT_TRUE(items->isInside(existing));
    EXPECT_FALSE(root->isInside(existing));
    EXPECT_EQ(model->getCatalog().find(items->getId()), items);
    EXPECT_TRUE(root->isInside(items));
    EXPECT_EQ(items->getRoot(), root);
    EXPECT_EQ(items->getContents().size(), 5);
    EXPECT_TRUE(names(root).contains(QStringLiteral("new item")));
    EXPECT_EQ(rootFolders(model), 1);
    EXPECT_EQ(root->getRoot(), model);
}

TEST_F(GKNetworkMergerTest, FailuresAnswerWithAMessageAndLeaveTheModelAsItWas)
{
    fill(model);
    GKModel* source = filledSource();
    const QString good = storeProject(source, QStringLiteral("good.vrx"));
    const QByteArray bytes = readFile(good);
    Layout old;
    old.software = 6000099;
    Layout newer;
    newer.software = 6100001;
    ASSERT_TRUE(writeFile(path("old.vrx"), writeProject(source, old)));
    ASSERT_TRUE(writeFile(path("newer.vrx"), writeProject(source, newer)));
    ASSERT_TRUE(writeFile(path("text.vrx"), "not a project at all"));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("folder.vrx")));

    const struct
    {
        const char* file;
        const char* title;
        QString text;
    } cases[] = {
        { "missing.vrx", "", QString() },
        { "folder.vrx", "Error Loading", QStringLiteral("Cannot open the file %1") },
        { "text.vrx", "Error Merging", QStringLiteral("File %1\ncannot be merged.") },
        { "old.vrx", "Error Merging",
            QStringLiteral(
                "File %1\nhas been saved with a version of Vemora that doesn't support merge.\nPlease "
                "save the network with Vemora 6.0.2 or a newer version and try to merge it again.") },
        { "newer.vrx", "Error Merging",
            QStringLiteral(
                "File %1\nhas been saved with a newer version of Vemora.\nPlease upgrade your software "
                "to load it.") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString file = path(QString::fromLatin1(c.file));
        const unsigned int before = model->getCatalog().size();
        ModalDialogCatcher catcher;
        EXPECT_FALSE(merge(file));
        EXPECT_FALSE(model->isOnRestore());
        EXPECT_EQ(model->getCatalog().size(), before);
        if (!*c.title) {
            EXPECT_TRUE(catcher.seen.isEmpty());
            continue;
        }
        ASSERT_EQ(catcher.seen.size(), 1);
        EXPECT_EQ(catcher.seen.first().title, QString::fromLatin1(c.title));
        EXPECT_EQ(catcher.seen.first().text, c.text.arg(file));
    }

    // A file cut short fails the same way; what was read before the cut may stay.
    ASSERT_TRUE(writeFile(path("cut.vrx"), bytes.left(bytes.size() * 2 / 3)));
    ModalDialogCatcher catcher;
    EXPECT_FALSE(merge(path("cut.vrx")));
    EXPECT_FALSE(model->isOnRestore());
    ASSERT_EQ(catcher.seen.size(), 1);
    EXPECT_EQ(catcher.seen.first().text, QStringLiteral("File %1\ncannot be merged.").arg(path("cut.vrx")));
}

TEST_F(GKNetworkMergerTest, CancellingTheDialogReadsNothing)
{
    fill(model);
    const QString file = storeProject(filledSource(), QStringLiteral("source.vrx"));
    const unsigned int before = model->getCatalog().size();
    QWidget window;
    model->setGui(reinterpret_cast<GGui*>(&window));
    ModalDialogCatcher catcher(chooseInDialog("mergeNewRadio", QDialogButtonBox::Cancel));
    GKNetworkMerger merger(nullptr, model);
    EXPECT_FALSE(merger.importFromFile(file, nullptr, GKPoint()));
    model->setGui(nullptr);
    EXPECT_EQ(catcher.seen.size(), 1);
    EXPECT_EQ(model->getCatalog().size(), before);
}

TEST_F(GKNetworkMergerTest, ModelWithoutRootFolderGetsOneBeforeTheFoldersAreFolded)
{
    GKModel* source = filledSource();
    const QString file = storeProject(source, QStringLiteral("source.vrx"));
    fill(model);
    GKFolder* items = model->getRootFolder()->findFolder(QStringLiteral("TEST::items"));
    // As after reading a file whose root folder reference was null.
    model->getRootFolder()->remove(items);
    model->setRootFolder(nullptr);
    ASSERT_EQ(model->getRootFolder(), nullptr);

    ModalDialogCatcher catcher;
    EXPECT_TRUE(merge(file));
    GKFolder* root = model->getRootFolder();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(rootFolders(model), root->getInternalName() == rootName ? 1 : 0);
    GKFolder* merged = root->findFolder(QStringLiteral("TEST::items"));
    ASSERT_NE(merged, nullptr);
    EXPECT_NE(merged, items);
    EXPECT_EQ(merged->getContents().size(), 5);
}

TEST_F(GKNetworkMergerTest, DialogOffersBothModesWithMergeAllChecked)
{
    GKNetworkMergerDialog dialog;
    EXPECT_EQ(dialog.objectName(), QStringLiteral("GKNetworkMergerDialog"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Merging Networks"));
    EXPECT_EQ(dialog.size(), QSize(400, 131));
    auto* group = dialog.findChild<QGroupBox*>(QStringLiteral("groupBox"));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title(), QStringLiteral("Merge Mode"));
    auto* all = dialog.findChild<QRadioButton*>(QStringLiteral("mergeAllRadio"));
    auto* fresh = dialog.findChild<QRadioButton*>(QStringLiteral("mergeNewRadio"));
    ASSERT_TRUE(all && fresh);
    EXPECT_EQ(all->text(), QStringLiteral("Merge All (existing objects will be imported as new ones)"));
    EXPECT_EQ(fresh->text(), QStringLiteral("Merge New (import only new objects)"));
    EXPECT_TRUE(all->isChecked());
    EXPECT_EQ(dialog.getMergeMode(), GKDataStream::eMergeAll);
    fresh->setChecked(true);
    EXPECT_EQ(dialog.getMergeMode(), GKDataStream::eMergeNew);
    // The factory makes a merger for the main window and the model.
    std::unique_ptr<GKFilter> filter(GKNetworkMergerFactory(nullptr, model));
    EXPECT_NE(dynamic_cast<GKNetworkMerger*>(filter.get()), nullptr);
}

TEST_F(GKNetworkMergerTest, StorerMergeClearsTheRestoringMarkOnFailure)
{
    fill(model);
    ASSERT_TRUE(writeFile(path("text.vrx"), "not a project at all"));
    GKModelStorer storer;
    storer.setModel(model, {});
    EXPECT_EQ(storer.merge(path("missing.vrx"), GKDataStream::eMergeAll), 0u);
    EXPECT_FALSE(model->isOnRestore());
    try {
        storer.merge(path("text.vrx"), GKDataStream::eMergeAll);
    } catch (int) {
    }
    EXPECT_FALSE(model->isOnRestore());
}
