// The generic viewer and the main window's opening of editors: registry editor, generic viewer,
// reuse, refusal and modal editors.
#include "gui/editors/GInfoWindow.h"
#include "gui/editors/GInfoObjectWidget.h"
#include "gui/tests/editors/GuiTestItems.h"
#include "gui/tests/support/VemoraGuiTest.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKType.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTableWidget>

#define VEMORA_TEST_EXPORT extern "C" Q_DECL_EXPORT

namespace {
// An editor that refuses every object: the base's answer.
class RefusingEditor : public GEditor
{
public:
    explicit RefusingEditor(QWidget* parent)
        : GEditor(parent, Qt::Dialog)
    {
    }
};

// An editor that accepts every object and asks to run modally.
class ModalEditor : public GEditor
{
public:
    explicit ModalEditor(QWidget* parent)
        : GEditor(parent, Qt::Dialog)
    {
    }
    bool editThis(GView*, GKObject*) override { return true; }
};
} // namespace

VEMORA_TEST_EXPORT QDialog* GuiTestRefusedEditorFactory(QWidget* parent, GKModel*, bool* modal)
{
    *modal = false;
    return new RefusingEditor(parent);
}

VEMORA_TEST_EXPORT QDialog* GuiTestModalEditorFactory(QWidget* parent, GKModel*, bool* modal)
{
    auto* editor = new ModalEditor(parent);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    *modal = true;
    return editor;
}

class GInfoWindowTest : public VemoraGuiTest
{
protected:
    void SetUp() override
    {
        VemoraGuiTest::SetUp();
        items = std::make_unique<GuiTestItems>(model);
    }

    void TearDown() override
    {
        const QList<GEditor*> open = gui()->getOpenEditors();
        qDeleteAll(open);
        items.reset();
        VemoraGuiTest::TearDown();
    }

    static void deleteClosedWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    std::unique_ptr<GuiTestItems> items;
};

TEST_F(GInfoWindowTest, ObjectWithoutEditorOpensInTheGenericViewerOnce)
{
    GKObject* item = items->newItem();
    item->setStatus(GKObject::eSaved);
    item->setName(QStringLiteral("before"));
    item->setExternalId(QStringLiteral("B-1"));
    auto* viewer = qobject_cast<GInfoWindow*>(gui()->editThis(nullptr, item));
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->getOpenForClass(), QStringLiteral("GENERIC EDITOR"));
    EXPECT_EQ(gui()->getOpenEditors(), QList<GEditor*> { viewer });
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->getTarget(), item);
    EXPECT_EQ(viewer->nameEdit->text(), QStringLiteral("before"));
    EXPECT_EQ(viewer->externalIdEdit->text(), QStringLiteral("B-1"));
    EXPECT_EQ(item->getLock(), GKObject::eNoModificationNoDeletion);
    EXPECT_GT(viewer->infoWidget->getTable()->rowCount(), 0);
    // The same object again: the open viewer.
    EXPECT_EQ(gui()->editThis(nullptr, item), viewer);
    EXPECT_EQ(gui()->getOpenEditors().size(), 1);

    viewer->nameEdit->setText(QStringLiteral("after"));
    viewer->externalIdEdit->setText(QStringLiteral("A-2"));
    viewer->buttonBox->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(item->getName(), QStringLiteral("after"));
    EXPECT_EQ(item->getExternalId(), QStringLiteral("A-2"));
    EXPECT_EQ(item->getLock(), GKObject::eNoLock);
    EXPECT_EQ(item->getStatus(), GKObject::eModified);
    deleteClosedWindows();
    EXPECT_TRUE(gui()->getOpenEditors().isEmpty());
}

TEST_F(GInfoWindowTest, AttributesPageStaysInTheViewerEvenWhenEmpty)
{
    GKObject* target = items->newTarget();
    auto* viewer = qobject_cast<GInfoWindow*>(gui()->editThis(nullptr, target));
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->infoWidget->getTable()->rowCount(), 0);
    // An object without series loses the time-series page; the attributes page stays.
    EXPECT_EQ(viewer->tabWidget->count(), 1);
    EXPECT_EQ(viewer->tabWidget->indexOf(viewer->attributesTab), 0);
    EXPECT_FALSE(viewer->timeSeriesWidget->getPagePresent());
    viewer->reject();
    deleteClosedWindows();
    EXPECT_TRUE(gui()->getOpenEditors().isEmpty());
    EXPECT_EQ(target->getLock(), GKObject::eNoLock);
}

TEST_F(GInfoWindowTest, RefusedObjectOpensNothingAndModalEditorsRunAndReturnNone)
{
    GKType* refused = model->registerType(QStringLiteral("GuiTestRefused"), QStringLiteral("GKObject"));
    refused->setFactory(&GuiTestItemFactory);
    GKObject* object = GKSystem::newObject(refused, model, -1, true);
    EXPECT_EQ(gui()->editThis(nullptr, object), nullptr);
    EXPECT_TRUE(gui()->getOpenEditors().isEmpty());

    allowDialogs();
    ModalDialogCatcher catcher;
    GKType* modal = model->registerType(QStringLiteral("GuiTestModal"), QStringLiteral("GKObject"));
    modal->setFactory(&GuiTestItemFactory);
    EXPECT_EQ(gui()->editThis(nullptr, GKSystem::newObject(modal, model, -1, true)), nullptr);
    ASSERT_EQ(catcher.seen.size(), 1);
    EXPECT_TRUE(catcher.seen.first().title.startsWith(QStringLiteral("GuiTestModal: ")))
        << qPrintable(catcher.seen.first().title);
    deleteClosedWindows();
    EXPECT_TRUE(gui()->getOpenEditors().isEmpty());
}
