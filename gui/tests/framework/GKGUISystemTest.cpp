// The GUI registry: drawers, editors, icons, context menus, dynamic-label kinds and the per-model
// state, bound by exported names with fall-back to the super type.
#include "gui/framework/GKGUISystem.h"
#include "gui/drawers2d/G2DGKNodeDrawer.h"
#include "gui/drawers2d/G2DGKTurningDrawer.h"
#include "gui/dylabels/GKDyLabel2DInfo.h"
#include "gui/editors/GEditor.h"
#include "gui/editors/GEditorExtension.h"
#include "gui/framework/GKActionMenu.h"
#include "gui/tests/support/VemoraGuiTest.h"
#include "gui/view3d/G3DDrawer.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKType.h"
#include "kernel/geometry/GKGeoObject.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKTurning.h"

#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

#define VEMORA_TEST_EXPORT extern "C" Q_DECL_EXPORT

namespace {
int shapeDrawersMade = 0;
int drawersAlive = 0;

// A drawer that counts itself and tells which factory made it.
class CountingDrawer : public G2DDrawer
{
public:
    explicit CountingDrawer(const QString& factory)
        : madeBy(factory)
    {
        ++drawersAlive;
    }
    ~CountingDrawer() override { --drawersAlive; }
    void draw(G2DDrawContext&) override { }
    GDrawerHit* hit(G2DDrawContext&, GKPoint&) override { return nullptr; }
    void updateGeometry(const G2DUpdateGeometryContext&) override { }

    QString madeBy;
};

class Counting3DDrawer : public G3DDrawer
{
public:
    Counting3DDrawer() { ++drawersAlive; }
    ~Counting3DDrawer() override { --drawersAlive; }
    void draw(G3DDrawContext&) override { }
    void updateGeometry(GView*) override { }
};

G2DDrawer* registeredShapeDrawer(GKModel*)
{
    return new CountingDrawer(QStringLiteral("registered"));
}

G2DDrawer* nodeDrawer(GKModel*)
{
    return new G2DGKNodeDrawer();
}

// An editor with a tab widget named as the registry looks for it.
class TabbedEditor : public GEditor
{
public:
    explicit TabbedEditor(QWidget* parent)
        : GEditor(parent, Qt::Dialog)
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QWidget(this));
        tabs = new QTabWidget(this);
        tabs->setObjectName(QStringLiteral("tabWidget"));
        layout->addWidget(tabs);
    }
    QTabWidget* tabs;
};

QStringList pagesAdded;

QWidget* ownPage(QDialog* editor, QTabWidget* tabs, GKModel*)
{
    pagesAdded.append(QStringLiteral("own"));
    auto* page = new GEditorExtension(tabs);
    tabs->addTab(page, QStringLiteral("Own"));
    static_cast<GEditor*>(editor)->addExtension(page);
    return page;
}

QWidget* superPage(QDialog*, QTabWidget* tabs, GKModel*)
{
    pagesAdded.append(QStringLiteral("super"));
    auto* page = new QWidget(tabs);
    tabs->addTab(page, QStringLiteral("Super"));
    return page;
}

QIcon* shapeIconFactory(GKObject* object, unsigned int variant)
{
    static QIcon byFactory;
    return object->getName() == QStringLiteral("factory") && variant == 1 ? &byFactory : nullptr;
}

// A contributor that adds one entry and records what it was given.
class RecordingMenu : public GKActionMenu
{
public:
    explicit RecordingMenu(const QString& text)
        : entryText(text)
    {
    }
    void addMenus(QMenu* menu) override
    {
        seenTarget = target;
        seenObjects = objects ? *objects : QList<GKObject*>();
        entry = menu->addAction(entryText, this, &RecordingMenu::executeAction);
    }
    void executeAction() override { executed = sender() == entry; }

    QString entryText;
    QAction* entry = nullptr;
    GKObject* seenTarget = nullptr;
    QList<GKObject*> seenObjects;
    bool executed = false;
};
} // namespace

VEMORA_TEST_EXPORT G2DDrawer* GuiTestShapeDrawerFactory(GKModel*)
{
    ++shapeDrawersMade;
    return new CountingDrawer(QStringLiteral("GuiTestShape"));
}

VEMORA_TEST_EXPORT G3DDrawer* GuiTestShapeDrawer3DFactory(GKModel*)
{
    return new Counting3DDrawer();
}

VEMORA_TEST_EXPORT QDialog* GuiTestShapeEditorFactory(QWidget* parent, GKModel*, bool* modal)
{
    auto* editor = new TabbedEditor(parent);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    *modal = false;
    return editor;
}

VEMORA_TEST_EXPORT QDialog* GuiTestPlainEditorFactory(QWidget* parent, GKModel*, bool* modal)
{
    *modal = false;
    return new QDialog(parent);
}

class GKGUISystemTest : public VemoraGuiTest
{
protected:
    void SetUp() override
    {
        VemoraGuiTest::SetUp();
        shape = type(QStringLiteral("GuiTestShape"), QStringLiteral("GKGeoObject"));
        pluginShape = type(QStringLiteral("GuiTestPluginShape"), QStringLiteral("GuiTestShape"));
        artificial = type(QStringLiteral("GuiTestArtificialShape"), QStringLiteral("GuiTestShape"));
        artificial->setArtificial(true);
        shapeDrawersMade = 0;
        pagesAdded.clear();
    }

    void TearDown() override
    {
        registry().deleteDrawers(model);
        objects.clear();
        VemoraGuiTest::TearDown();
    }

    static GKGUISystem& registry() { return GKGUISystem::getGUISystem(); }

    /// A geometric object of the type in the test's model, deleted with the test.
    GKGeoObject* object(GKType* objectType, const QString& name = QString())
    {
        objects.push_back(std::make_unique<GKGeoObject>());
        GKGeoObject* created = objects.back().get();
        created->setModel(model);
        created->setType(objectType);
        created->setName(name);
        return created;
    }

    GKType* shape = nullptr;
    GKType* pluginShape = nullptr;
    GKType* artificial = nullptr;
    std::vector<std::unique_ptr<GKGeoObject>> objects;
};

TEST_F(GKGUISystemTest, DrawersComeFromTheTypesOwnFactoryOrTheNearestSuperType)
{
    const struct
    {
        GKType* type;
        const char* madeBy;
    } cases[] = {
        { shape, "GuiTestShape" }, { pluginShape, "GuiTestShape" }, // no export of its own
        { artificial, "GuiTestShape" }, // served by its real type
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable(c.type->getName()));
        GKGeoObject* drawn = object(c.type);
        auto* drawer = dynamic_cast<CountingDrawer*>(registry().get2DDrawer(c.type, model, drawn));
        ASSERT_NE(drawer, nullptr);
        EXPECT_EQ(drawer->madeBy, QString::fromLatin1(c.madeBy));
        // Recorded: asked again, no factory runs and find gives the same drawer.
        const int made = shapeDrawersMade;
        EXPECT_EQ(registry().get2DDrawer(c.type, model, drawn), drawer);
        EXPECT_EQ(shapeDrawersMade, made);
        EXPECT_EQ(registry().find2DDrawer(drawn), drawer);
        ASSERT_NE(registry().get2DDrawers(model), nullptr);
        EXPECT_EQ(registry().get2DDrawers(model)->value(drawn), drawer);
    }

    // Without an object the drawer is new each time and belongs to the caller.
    std::unique_ptr<G2DDrawer> loose(registry().get2DDrawer(shape, model, nullptr));
    EXPECT_NE(loose, nullptr);
    EXPECT_EQ(registry().get2DDrawers(model)->size(), 3);

    // A type without any factory up its chain, and no type at all, give none.
    GKType* bare = type(QStringLiteral("GuiTestBare"), QStringLiteral("GKObject"));
    EXPECT_EQ(registry().get2DDrawer(bare, model, object(bare)), nullptr);
    EXPECT_EQ(registry().get2DDrawer(nullptr, model, object(shape)), nullptr);
    EXPECT_EQ(registry().find2DDrawer(nullptr), nullptr);
}

TEST_F(GKGUISystemTest, RegisteredFactoryTakesThePlaceOfTheExportedOne)
{
    GKType* registered = type(QStringLiteral("GuiTestRegisteredShape"), QStringLiteral("GuiTestShape"));
    registry().registerDrawer(registered, &registeredShapeDrawer);
    registry().registerDrawer(nullptr, &registeredShapeDrawer);
    auto* drawer
        = dynamic_cast<CountingDrawer*>(registry().get2DDrawer(registered, model, object(registered)));
    ASSERT_NE(drawer, nullptr);
    EXPECT_EQ(drawer->madeBy, QStringLiteral("registered"));
    // Its sub-types inherit the registered factory.
    GKType* below = type(QStringLiteral("GuiTestBelowRegistered"), QStringLiteral("GuiTestRegisteredShape"));
    drawer = dynamic_cast<CountingDrawer*>(registry().get2DDrawer(below, model, object(below)));
    ASSERT_NE(drawer, nullptr);
    EXPECT_EQ(drawer->madeBy, QStringLiteral("registered"));
}

TEST_F(GKGUISystemTest, ThreeDimensionalDrawersAreKeptApartFromTheTwoDimensionalOnes)
{
    GKGeoObject* drawn = object(shape);
    G3DDrawer* drawer3D = registry().get3DDrawer(shape, model, drawn);
    ASSERT_NE(drawer3D, nullptr);
    EXPECT_EQ(registry().get3DDrawer(shape, model, drawn), drawer3D);
    EXPECT_EQ(registry().find3DDrawer(drawn), drawer3D);
    EXPECT_EQ(registry().find2DDrawer(drawn), nullptr);
    ASSERT_NE(registry().get3DDrawers(model), nullptr);
    EXPECT_EQ(registry().get3DDrawers(model)->size(), 1);

    G2DDrawer* drawer2D = registry().get2DDrawer(shape, model, drawn);
    registry().delete3DDrawers(model);
    EXPECT_EQ(registry().find3DDrawer(drawn), nullptr);
    EXPECT_EQ(registry().find2DDrawer(drawn), drawer2D);
}

TEST_F(GKGUISystemTest, DeletingDrawersByObjectByTypeAndByModel)
{
    const int before = drawersAlive;
    GKGeoObject* a = object(shape);
    GKGeoObject* b = object(shape);
    GKGeoObject* sub = object(pluginShape);
    for (GKGeoObject* drawn : { a, b, sub }) {
        registry().get2DDrawer(drawn->getType(), model, drawn);
        registry().get3DDrawer(drawn->getType(), model, drawn);
    }
    EXPECT_EQ(drawersAlive, before + 6);

    registry().deleteDrawers(model, a);
    EXPECT_EQ(drawersAlive, before + 4);
    EXPECT_EQ(registry().find2DDrawer(a), nullptr);
    EXPECT_EQ(registry().find3DDrawer(a), nullptr);

    // Exactly the type: the sub-type's drawers stay.
    registry().deleteAllDrawers(model, shape, false);
    EXPECT_EQ(drawersAlive, before + 2);
    EXPECT_NE(registry().find2DDrawer(sub), nullptr);
    registry().deleteAllDrawers(model, shape, true);
    EXPECT_EQ(drawersAlive, before);
    EXPECT_EQ(registry().find2DDrawer(sub), nullptr);

    registry().get2DDrawer(shape, model, b);
    registry().deleteDrawers(model);
    EXPECT_EQ(drawersAlive, before);
    // The emptied maps stay until the document closes.
    ASSERT_NE(registry().get2DDrawers(model), nullptr);
    EXPECT_TRUE(registry().get2DDrawers(model)->isEmpty());
}

TEST_F(GKGUISystemTest, TurningDrawerIsTheOneItsNodeDrawerKeeps)
{
    GKType* nodeType = model->getType(QStringLiteral("GKNode"));
    GKType* turningType = model->getType(QStringLiteral("GKTurning"));
    ASSERT_NE(nodeType, nullptr);
    ASSERT_NE(turningType, nullptr);
    registry().registerDrawer(nodeType, &nodeDrawer);
    GKNode node;
    node.setModel(model);
    node.setType(nodeType);
    GKTurning first;
    GKTurning second;
    GKTurning elsewhere;
    for (GKTurning* turning : { &first, &second, &elsewhere }) {
        turning->setModel(model);
        turning->setType(turningType);
    }
    node.addTurning(&first);
    node.addTurning(&second);

    // The registry does not give the drawer its object; whoever asks does.
    G2DDrawer* drawer = registry().get2DDrawer(nodeType, model, &node);
    ASSERT_NE(drawer, nullptr);
    drawer->setModel(&node);
    auto* owner = dynamic_cast<G2DGKNodeDrawer*>(drawer);
    ASSERT_NE(owner, nullptr);
    ASSERT_EQ(owner->getTurningDrawers().size(), 2);
    EXPECT_EQ(registry().find2DDrawer(&second), owner->getTurningDrawers().at(1));
    EXPECT_EQ(registry().find2DDrawer(&second)->getModel(), &second);
    EXPECT_EQ(registry().find2DDrawer(&elsewhere), nullptr);

    // A node drawn by something else than a node drawer answers for its turnings itself.
    registry().deleteDrawers(model, &node);
    registry().registerDrawer(nodeType, &registeredShapeDrawer);
    G2DDrawer* plain = registry().get2DDrawer(nodeType, model, &node);
    EXPECT_EQ(registry().find2DDrawer(&first), plain);
    registry().deleteDrawers(model, &node);
}

TEST_F(GKGUISystemTest, EditorOfATypeGetsTheTabPagesOfItsTypeChainMostDerivedFirst)
{
    GKEditorTemplate* own = registry().getEditorTemplate(pluginShape);
    ASSERT_NE(own, nullptr);
    // Found through the super type's export, and the same template for both.
    EXPECT_EQ(own, registry().getEditorTemplate(shape));
    own->addTabEditor(shape, &superPage);
    own->addTabEditor(pluginShape, &ownPage);

    GKGeoObject* target = object(pluginShape, QStringLiteral("edited"));
    bool modal = true;
    QDialog* dialog = registry().getEditor(target, pluginShape, gui(), nullptr, model, &modal);
    ASSERT_NE(dialog, nullptr);
    std::unique_ptr<QDialog> owned(dialog);
    EXPECT_FALSE(modal);
    auto* editor = dynamic_cast<TabbedEditor*>(dialog);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->getGui(), gui());
    EXPECT_EQ(editor->getTarget(), target);
    EXPECT_EQ(pagesAdded, (QStringList { QStringLiteral("own"), QStringLiteral("super") }));
    EXPECT_EQ(editor->tabs->count(), 2);
    EXPECT_EQ(editor->getExtensions().size(), 1);

    // A parent that is no main window gives the editor none.
    QWidget other;
    std::unique_ptr<QDialog> second(registry().getEditor(target, shape, &other, nullptr, model, &modal));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(static_cast<GEditor*>(second.get())->getGui(), nullptr);
}

TEST_F(GKGUISystemTest, EditorWithoutTabWidgetOpensWithoutPagesAndTypesWithoutEditorGetNone)
{
    GKType* plain = type(QStringLiteral("GuiTestPlain"), QStringLiteral("GKGeoObject"));
    registry().getEditorTemplate(plain)->addTabEditor(plain, &superPage);
    bool modal = true;
    std::unique_ptr<QDialog> dialog(registry().getEditor(nullptr, plain, gui(), nullptr, model, &modal));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(pagesAdded.isEmpty());

    GKType* bare = type(QStringLiteral("GuiTestNoEditor"), QStringLiteral("GKObject"));
    EXPECT_EQ(registry().getEditorTemplate(bare), nullptr);
    EXPECT_EQ(registry().getEditor(nullptr, bare, gui(), nullptr, model, &modal), nullptr);
    EXPECT_EQ(registry().registerEditor(nullptr, &GuiTestPlainEditorFactory), nullptr);
    // Registered directly, then forgotten with every template when a document closes.
    ASSERT_NE(registry().registerEditor(bare, &GuiTestPlainEditorFactory), nullptr);
    EXPECT_NE(registry().getEditorTemplate(bare), nullptr);
    registry().docClosed(model);
    EXPECT_EQ(registry().getEditorTemplate(bare), nullptr);
    EXPECT_EQ(registry().getEditorTemplate(shape)->getTabEditors(shape), nullptr);
    registry().docOpened(model);
}

TEST_F(GKGUISystemTest, IconsFromFactoryThenRegisteredIconThenSuperType)
{
    auto* shapeIcon = new QIcon();
    registry().registerIcon(shape, shapeIcon);
    registry().registerIconFactory(pluginShape, &shapeIconFactory);
    registry().registerIcon(nullptr, new QIcon());
    EXPECT_TRUE(registry().hasIconFactory(pluginShape));
    EXPECT_FALSE(registry().hasIconFactory(shape));

    GKGeoObject* byFactory = object(pluginShape, QStringLiteral("factory"));
    GKGeoObject* other = object(pluginShape, QStringLiteral("other"));
    EXPECT_EQ(registry().getIcon(byFactory, 1), shapeIconFactory(byFactory, 1));
    // The factory answers none: the super type's icon.
    EXPECT_EQ(registry().getIcon(byFactory, 0), shapeIcon);
    EXPECT_EQ(registry().getIcon(other, 1), shapeIcon);
    EXPECT_EQ(registry().getIcon(object(model->getType(QStringLiteral("GKGeoObject"))), 0), nullptr);
    EXPECT_EQ(registry().getIcon(nullptr, 0), nullptr);
}

TEST_F(GKGUISystemTest, DynamicLabelKindsApplyToTheirTypeAndItsSubTypes)
{
    registry().registerDyLabel(QStringLiteral("GuiTestLabel"), QStringLiteral("Test Label"), shape);
    registry().registerDyLabel(QStringLiteral("GuiTestLabel"), QStringLiteral("Again"), pluginShape);
    registry().registerDyLabel(QStringLiteral("GuiTestGeoLabel"), QStringLiteral("Geo"),
        model->getType(QStringLiteral("GKGeoObject")));

    GKDyLabel2DInfo* first = registry().getDyLabel(QStringLiteral("GuiTestLabel"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getUserName(), QStringLiteral("Test Label"));
    EXPECT_EQ(registry().getDyLabel(QStringLiteral("GuiTestMissing")), nullptr);

    QStringList forShape;
    for (GKDyLabel2DInfo* kind : registry().getDyLabelsForType(shape))
        forShape.append(kind->getUserName());
    EXPECT_TRUE(forShape.contains(QStringLiteral("Test Label")));
    EXPECT_TRUE(forShape.contains(QStringLiteral("Geo")));
    EXPECT_FALSE(forShape.contains(QStringLiteral("Again")));
    EXPECT_EQ(registry().getDyLabelsForType(pluginShape).size(), forShape.size() + 1);
    EXPECT_TRUE(registry().getDyLabelsForType(nullptr).isEmpty());
}

TEST_F(GKGUISystemTest, DocumentStateLivesFromOpeningToClosing)
{
    // The GUI plug-in prepared the maps when the model was made.
    EXPECT_NE(registry().get2DDrawers(model), nullptr);
    EXPECT_NE(registry().get3DDrawers(model), nullptr);
    const int before = drawersAlive;
    GKGeoObject* drawn = object(shape);
    registry().get2DDrawer(shape, model, drawn);
    QPointer<RecordingMenu> menu = new RecordingMenu(QStringLiteral("entry"));
    registry().addMenu(shape, menu, false, true);

    registry().docClosed(model);
    EXPECT_EQ(drawersAlive, before);
    EXPECT_EQ(registry().get2DDrawers(model), nullptr);
    EXPECT_EQ(registry().get3DDrawers(model), nullptr);
    EXPECT_TRUE(menu.isNull());
    EXPECT_EQ(registry().getMenuForType(shape), nullptr);

    registry().docOpened(model);
    EXPECT_NE(registry().get2DDrawers(model), nullptr);

    // A model the registry does not know: lookups give none, deletions do nothing.
    std::unique_ptr<GKModel> other(createModel());
    registry().docClosed(other.get());
    EXPECT_EQ(registry().get2DDrawers(other.get()), nullptr);
    EXPECT_EQ(registry().getMenuForType(other.get(), QStringLiteral("G2DView")), nullptr);
    registry().deleteDrawers(other.get());
    registry().deleteDrawers(other.get(), drawn);
    registry().deleteAllDrawers(other.get(), shape, true);
}

TEST_F(GKGUISystemTest, MenuContributorsOfATypeFollowTheRegistrationOrder)
{
    auto* b = new RecordingMenu(QStringLiteral("B"));
    auto* a = new RecordingMenu(QStringLiteral("A"));
    auto* c = new RecordingMenu(QStringLiteral("C"));
    registry().addMenu(shape, b, false, true);
    registry().addMenu(pluginShape, a, false, true);
    EXPECT_EQ(*registry().getMenuForType(pluginShape), (QVector<GKActionMenu*> { a, b }));
    registry().addMenu(pluginShape, c, true, false);
    EXPECT_EQ(*registry().getMenuForType(pluginShape), (QVector<GKActionMenu*> { a, b, c }));
    // A type without contributors of its own is served by its nearest ancestor alone.
    GKType* below = type(QStringLiteral("GuiTestBelowPlugin"), QStringLiteral("GuiTestPluginShape"));
    EXPECT_EQ(registry().getMenuForType(below), registry().getMenuForType(pluginShape));
    EXPECT_EQ(registry().getMenuForType(model->getType(QStringLiteral("GKObject"))), nullptr);
    EXPECT_EQ(registry().getMenuForType(nullptr), nullptr);

    // A contributor under several types and keys is deleted once.
    QPointer<RecordingMenu> shared = b;
    registry().addMenu(model, QStringLiteral("G2DView"), b, true);
    registry().docClosed(model);
    EXPECT_TRUE(shared.isNull());
    registry().docOpened(model);
}

TEST_F(GKGUISystemTest, BannedEntriesApplyToTheTypeAndItsSubTypes)
{
    registry().banMenu(shape, QStringLiteral("GKObjectActionMenu::Remove"));
    registry().banMenu(nullptr, QStringLiteral("ignored"));
    EXPECT_EQ(registry().getBannedMenusForType(shape),
        QStringList { QStringLiteral("GKObjectActionMenu::Remove") });
    EXPECT_TRUE(registry().getBannedMenusForType(pluginShape).isEmpty());

    RecordingMenu menu(QStringLiteral("entry"));
    GKGeoObject* banned = object(pluginShape);
    GKGeoObject* free = object(model->getType(QStringLiteral("GKGeoObject")));
    const QList<GKObject*> both { free, banned };
    const QList<GKObject*> onlyFree { free };
    const QList<GKObject*> none;
    menu.setTarget(free, &both);
    EXPECT_FALSE(menu.isBanned(QStringLiteral("GKObjectActionMenu::Remove"), GKActionMenu::eTarget));
    EXPECT_TRUE(menu.isBanned(QStringLiteral("GKObjectActionMenu::Remove"), GKActionMenu::eObjects));
    EXPECT_FALSE(menu.isBanned(QStringLiteral("GKObjectActionMenu::Rename"), GKActionMenu::eObjects));
    menu.setTarget(banned, &onlyFree);
    EXPECT_TRUE(menu.isBanned(QStringLiteral("GKObjectActionMenu::Remove"), GKActionMenu::eTarget));
    EXPECT_FALSE(menu.isBanned(QStringLiteral("GKObjectActionMenu::Remove"), GKActionMenu::eObjects));
    // No objects: every entry for objects is banned.
    menu.setTarget(free, &none);
    EXPECT_TRUE(menu.isBanned(QStringLiteral("anything"), GKActionMenu::eObjects));
    menu.setTarget(free, nullptr);
    EXPECT_TRUE(menu.isBanned(QStringLiteral("anything"), GKActionMenu::eObjects));
}

TEST(GKActionMenuTest, SeparatorOnlyAfterAnEntry)
{
    QMenu menu;
    GKActionMenu::insertSeparator(&menu);
    EXPECT_TRUE(menu.actions().isEmpty());
    menu.addAction(QStringLiteral("entry"));
    GKActionMenu::insertSeparator(&menu);
    GKActionMenu::insertSeparator(&menu);
    ASSERT_EQ(menu.actions().size(), 2);
    EXPECT_TRUE(menu.actions().last()->isSeparator());
    GKActionMenu::insertSeparator(nullptr);
}

namespace {
// Picks the first entry of the popup that opens next, through the keyboard.
void chooseFirstEntryOfNextPopup()
{
    auto* timer = new QTimer();
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer]() {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!popup)
            return;
        timer->stop();
        timer->deleteLater();
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Return);
    });
    timer->start();
}
} // namespace

TEST_F(GKGUISystemTest, ObjectMenuGathersEveryContributorAndRunsTheChosenEntry)
{
    auto* own = new RecordingMenu(QStringLiteral("own"));
    auto* inherited = new RecordingMenu(QStringLiteral("inherited"));
    registry().addMenu(shape, inherited, false, true);
    registry().addMenu(pluginShape, own, false, true);
    GKGeoObject* target = object(pluginShape);
    GKGeoObject* selected = object(shape);
    const QList<GKObject*> selection { target, selected };

    chooseFirstEntryOfNextPopup();
    QAction* chosen = registry().executeMenu(gui(), QPoint(10, 10), GKPoint(), gui(), target, &selection);
    EXPECT_NE(chosen, nullptr);
    EXPECT_TRUE(own->executed);
    EXPECT_FALSE(inherited->executed);
    EXPECT_EQ(own->seenTarget, target);
    EXPECT_EQ(inherited->seenObjects, selection);

    // Nothing registered, or nothing to show it for: no popup.
    GKType* bare = type(QStringLiteral("GuiTestBareMenu"), QStringLiteral("GKObject"));
    GKGeoObject* unserved = object(bare);
    EXPECT_EQ(registry().executeMenu(gui(), QPoint(), GKPoint(), gui(), unserved, nullptr), nullptr);
    EXPECT_EQ(registry().executeMenu(gui(), QPoint(), GKPoint(), gui(), nullptr, nullptr), nullptr);
}

TEST_F(GKGUISystemTest, ItemMenuStandsItsDataAsTheTarget)
{
    auto* item = new RecordingMenu(QStringLiteral("item"));
    registry().addMenu(model, QStringLiteral("G2DView"), item, true);
    int data = 0;
    EXPECT_EQ(
        registry().executeMenu(gui(), model, QPoint(), GKPoint(), gui(), QStringLiteral("G2DView"), nullptr),
        nullptr);
    EXPECT_EQ(
        registry().executeMenu(gui(), model, QPoint(), GKPoint(), gui(), QStringLiteral("Other"), &data),
        nullptr);
    chooseFirstEntryOfNextPopup();
    registry().executeMenu(gui(), model, QPoint(5, 5), GKPoint(), gui(), QStringLiteral("G2DView"), &data);
    EXPECT_TRUE(item->executed);
    EXPECT_EQ(static_cast<void*>(item->seenTarget), static_cast<void*>(&data));
    EXPECT_TRUE(item->seenObjects.isEmpty());
}

TEST(GKGUISystemVersionTest, DriverVersionTextReadsPartByPart)
{
    const struct
    {
        const char* text;
        unsigned int version;
    } cases[] = {
        { "2.1.2", 20102 },
        { "2.1.2 NVIDIA 340.1", 20100 }, // the third part is not wholly a number
        { "1.5.0", 10500 },
        { "4.5 (Compatibility Profile) Mesa 22.3.6", 40003 },
        { "3.0", 30000 },
        { "", 0 },
        { "..7", 7 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(GKGUISystem::openGLVersionFromText(QString::fromLatin1(c.text)), c.version) << c.text;
}
