// The editor base: title, OK and Cancel, keys, last page per type, locks, marks and the recorded edit.
#include "gui/editors/GEditor.h"
#include "gui/drawers2d/G2DGKSectionDrawer.h"
#include "gui/editors/GEditorExtension.h"
#include "gui/editors/GEditorNoCmd.h"
#include "gui/tests/support/VemoraGuiTest.h"
#include "gui/timeseries/GTimeSeriesObjectWidget.h"
#include "kernel/core/GKCommand.h"
#include "kernel/core/GKCommander.h"
#include "kernel/core/GKSignalRouter.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKType.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKLayer.h"
#include "kernel/geometry/GKPolyline.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

namespace {
// An editor that shows its protected services and a tab widget with two named pages.
class TestEditor : public GEditor
{
public:
    explicit TestEditor(QWidget* parent = nullptr)
        : GEditor(parent, Qt::Dialog)
    {
        tabs = new QTabWidget(this);
        for (const char* name : { "generalPage", "lanesPage" }) {
            auto* page = new QWidget(tabs);
            page->setObjectName(QString::fromLatin1(name));
            tabs->addTab(page, QString::fromLatin1(name));
        }
    }
    using GEditor::getMarkPicture;
    using GEditor::getNbMarkPictures;
    using GEditor::restoreLaneColors;
    using GEditor::saveLaneColors;
    using GEditor::setTimeSeriesObjectWidget;

    QTabWidget* tabs;
};

// A page that records the editor's moments; the editor does not own its extensions, their parent does.
class RecordingExtension : public GEditorExtension
{
public:
    explicit RecordingExtension(QWidget* parent = nullptr)
        : GEditorExtension(parent)
    {
    }
    void opened() override { moments.append(QStringLiteral("opened")); }
    void activated() override { moments.append(QStringLiteral("activated")); }
    void deactivated() override { moments.append(QStringLiteral("deactivated")); }
    void editionAccepted() override { moments.append(QStringLiteral("accepted")); }
    void editionCancelled() override { moments.append(QStringLiteral("cancelled")); }
    void update() override { moments.append(QStringLiteral("update")); }

    QStringList moments;
};

// An undoable command that changes nothing.
class NothingCmd : public GKCommand
{
public:
    NothingCmd() { setName(QStringLiteral("Nothing")); }
    void doit() override { }
    void undoit() override { }
};
} // namespace

class GEditorTest : public VemoraGuiTest
{
protected:
    GKPolyline* newPolyline(const QString& name = QString())
    {
        auto* line
            = dynamic_cast<GKPolyline*>(GKSystem::newObject(QStringLiteral("GKPolyline"), model, -1, true));
        if (line)
            line->setName(name);
        return line;
    }
};

TEST_F(GEditorTest, TitleNamesTypeIdNameExternalIdTemporalAndLayer)
{
    GKPolyline* line = newPolyline();
    ASSERT_NE(line, nullptr);
    const QString id = QString::number(line->getId());
    TestEditor editor;
    editor.setTarget(line);
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Polyline: %1 ").arg(id));

    line->setName(QStringLiteral("kerb"));
    line->setExternalId(QStringLiteral("K-7"));
    line->setTemporal(true);
    editor.setTarget(line);
    EXPECT_EQ(editor.windowTitle(),
        QStringLiteral("Polyline: %1, Name: kerb, External Id: K-7 (Temporal) ").arg(id));

    line->setTemporal(false);
    GKLayer* layer = model->getGeoModel().getActiveLayer(true);
    ASSERT_NE(layer, nullptr);
    model->getGeoModel().add(layer, line);
    editor.setTarget(line);
    EXPECT_EQ(editor.windowTitle(),
        QStringLiteral("Polyline: %1, Name: kerb, External Id: K-7 (Layer: %2)").arg(id, layer->getName()));
}

TEST_F(GEditorTest, OkWithAMainWindowRecordsOneEditThatCannotBeUndone)
{
    GKPolyline* line = newPolyline(QStringLiteral("kerb"));
    model->getCommander().addCommand(new NothingCmd());
    ASSERT_EQ(model->getCommander().undoName(), QStringLiteral("Nothing"));
    model->setStatus(GKObject::eSaved);
    line->setStatus(GKObject::eSaved);

    auto* editor = new TestEditor(gui());
    auto* page = new RecordingExtension(editor);
    editor->addExtension(page);
    editor->setTarget(line);
    QSignalSpy changed(&model->getCommander(), &GKCommander::commanderChanged);
    editor->accept();
    // The edit went through the history: it cleared the undo list, and the model is modified.
    EXPECT_FALSE(changed.isEmpty());
    EXPECT_TRUE(model->getCommander().undoName().isEmpty());
    EXPECT_EQ(model->getStatus(), GKObject::eModified);
    EXPECT_EQ(line->getStatus(), GKObject::eModified);
    EXPECT_EQ(page->moments, QStringList { QStringLiteral("accepted") });
    EXPECT_TRUE(editor->isClosing());
    delete editor;

    // Without a main window nothing is recorded.
    model->getCommander().addCommand(new NothingCmd());
    TestEditor alone;
    alone.setTarget(line);
    alone.accept();
    EXPECT_EQ(model->getCommander().undoName(), QStringLiteral("Nothing"));
}

TEST(GEditorNoCmdTest, NamedAfterTheObjectAndNotUndoable)
{
    GEditorNoCmd command;
    EXPECT_EQ(command.getName(), QStringLiteral("Edit Object (in a Editor)"));
    EXPECT_FALSE(command.isUndoable());
    command.setData(nullptr);
    EXPECT_EQ(command.getName(), QStringLiteral("Edit Object (in a Editor)"));
    GEditorNoCmd copy(command);
    EXPECT_FALSE(copy.isUndoable());
    EXPECT_EQ(copy.getObject(), nullptr);
}

TEST_F(GEditorTest, RecordedCommandNameCarriesTypeAndExtendedId)
{
    GKPolyline* line = newPolyline(QStringLiteral("kerb"));
    GEditorNoCmd command;
    command.setData(line);
    EXPECT_EQ(command.getObject(), line);
    EXPECT_EQ(command.getName(), QStringLiteral("Edit (in a Editor) Polyline %1").arg(line->getExtendedId()));
}

TEST_F(GEditorTest, EscapeAndCloseCancelOnceAndCloseAfterOkDoesNotCancel)
{
    GKPolyline* line = newPolyline();
    const struct
    {
        const char* how;
    } cases[] = { { "escape" }, { "close" }, { "ok then close" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        TestEditor editor;
        auto* page = new RecordingExtension(&editor);
        editor.addExtension(page);
        editor.setTarget(line);
        editor.show();
        QSignalSpy rejected(&editor, &QDialog::rejected);
        const QString how = QString::fromLatin1(c.how);
        if (how == QStringLiteral("escape")) {
            QTest::keyClick(&editor, Qt::Key_Escape);
        } else if (how == QStringLiteral("close")) {
            editor.close();
        } else {
            editor.accept();
            editor.show();
            editor.close();
        }
        const bool cancelled = how != QStringLiteral("ok then close");
        EXPECT_EQ(rejected.count(), cancelled ? 1 : 0);
        EXPECT_EQ(page->moments.count(QStringLiteral("cancelled")), cancelled ? 1 : 0);
        EXPECT_TRUE(editor.isClosing());
    }
}

TEST_F(GEditorTest, OpacityStepsAndStopsAtItsBounds)
{
    TestEditor editor;
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(&editor, Qt::Key_F11);
    EXPECT_NEAR(editor.windowOpacity(), 0.2, 0.01);
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(&editor, Qt::Key_F12);
    EXPECT_NEAR(editor.windowOpacity(), 1.0, 0.01);
}

TEST_F(GEditorTest, ReopenedEditorShowsThePageLastShownForTheType)
{
    GKPolyline* first = newPolyline();
    GKPolyline* second = newPolyline();
    {
        TestEditor editor;
        auto* page = new RecordingExtension();
        editor.tabs->addTab(page, QStringLiteral("Extension"));
        editor.addExtension(page);
        editor.setTarget(first);
        editor.opened();
        EXPECT_EQ(page->moments, QStringList { QStringLiteral("opened") });
        editor.tabs->setCurrentIndex(2);
        editor.tabs->setCurrentIndex(1);
        EXPECT_EQ(page->moments,
            (QStringList {
                QStringLiteral("opened"), QStringLiteral("activated"), QStringLiteral("deactivated") }));
        editor.reject();
    }
    EXPECT_EQ(GEditor::lastSelectedPage.value(QStringLiteral("GKPolyline")), QStringLiteral("lanesPage"));
    TestEditor again;
    again.setTarget(second);
    again.opened();
    EXPECT_EQ(again.tabs->currentWidget()->objectName(), QStringLiteral("lanesPage"));
}

TEST_F(GEditorTest, LocksTakenOnlyFromUnlockedObjectsAndReleasedOnClosing)
{
    GKPolyline* shared = newPolyline();
    GKPolyline* own = newPolyline();
    TestEditor first;
    first.setTarget(shared);
    first.lockObject(shared);
    EXPECT_EQ(shared->getLock(), GKObject::eNoModificationNoDeletion);

    TestEditor second;
    second.setTarget(own);
    second.lockObject(shared);
    second.lockObject(own);
    second.lockObject(nullptr);
    second.accept();
    EXPECT_EQ(own->getLock(), GKObject::eNoLock);
    // Locked by the first editor: the second neither listed nor unlocked it.
    EXPECT_EQ(shared->getLock(), GKObject::eNoModificationNoDeletion);

    // OK is enabled only while the target can be modified.
    QPushButton ok;
    first.setEnabledOK(&ok, true);
    EXPECT_FALSE(ok.isEnabled());
    first.reject();
    EXPECT_EQ(shared->getLock(), GKObject::eNoLock);
    first.setEnabledOK(&ok, true);
    EXPECT_TRUE(ok.isEnabled());
    first.setEnabledOK(&ok, false);
    EXPECT_FALSE(ok.isEnabled());
}

TEST_F(GEditorTest, MarksFollowTheEditorAndLeaveWithIt)
{
    GKPolyline* a = newPolyline();
    GKPolyline* b = newPolyline();
    GKType* polyline = model->getType(QStringLiteral("GKPolyline"));
    auto editor = std::make_unique<TestEditor>();
    editor->setTarget(a);
    editor->markObject(b, 0);
    EXPECT_FALSE(editor->anyMarkedObject(nullptr));
    editor->markObject(a, 2);
    editor->addMarkObject(b, 3);
    EXPECT_EQ(a->getMark(), 2);
    EXPECT_EQ(b->getMark(), 3);
    EXPECT_TRUE(editor->anyMarkedObject(polyline));
    EXPECT_FALSE(editor->anyMarkedObject(model->getType(QStringLiteral("GKPolygon"))));

    // Forgetting the target takes it off the list; its mark stays.
    editor->setTarget(nullptr);
    EXPECT_EQ(a->getMark(), 2);
    editor->markMarkedObjects(4, nullptr);
    EXPECT_EQ(a->getMark(), 2);
    EXPECT_EQ(b->getMark(), 4);

    editor->setTarget(a);
    editor->markObject(a, 5);
    editor.reset();
    EXPECT_EQ(a->getMark(), 0);
    EXPECT_EQ(b->getMark(), 0);

    TestEditor sweeping;
    sweeping.setTarget(a);
    a->setMark(1);
    b->setMark(1);
    sweeping.unMarkAll(nullptr);
    EXPECT_EQ(a->getMark(), 0);
    EXPECT_EQ(b->getMark(), 0);
}

TEST_F(GEditorTest, MarkPicturesTakeTheColoursOfTheMarkStyle)
{
    TestEditor editor;
    editor.setTarget(newPolyline());
    // A new project's mark style holds the six fixed colours.
    EXPECT_EQ(editor.getNbMarkPictures(), 6);
    EXPECT_EQ(editor.getMarkPicture(1, 4, 3).toImage().pixelColor(2, 1), QColor(255, 0, 0));
    EXPECT_EQ(editor.getMarkPicture(6, 4, 3).toImage().pixelColor(0, 0), QColor(0, 0, 255));
    EXPECT_EQ(editor.getMarkPicture(6, 4, 3).size(), QSize(4, 3));
    EXPECT_EQ(editor.getMarkPicture(9, 2, 2).toImage().pixelColor(0, 0).alpha(), 0);
}

TEST_F(GEditorTest, ChangesOfTheTargetRefreshTheEditorUntilItCloses)
{
    GKPolyline* target = newPolyline();
    GKPolyline* other = newPolyline();
    TestEditor editor;
    auto* page = new RecordingExtension(&editor);
    editor.addExtension(page);
    editor.setTarget(target);
    editor.setTarget(target);
    model->getSignalRouter().activateObjectModified(other);
    model->getSignalRouter().activateObjectModified(target);
    EXPECT_EQ(page->moments.count(QStringLiteral("update")), 1);
    editor.startClosing();
    model->getSignalRouter().activateObjectModified(target);
    EXPECT_EQ(page->moments.count(QStringLiteral("update")), 1);
}

TEST_F(GEditorTest, RemovedTargetCancelsTheEditor)
{
    TestEditor editor;
    auto* page = new RecordingExtension(&editor);
    editor.addExtension(page);
    editor.setTarget(newPolyline());
    editor.targetRemoved();
    EXPECT_EQ(editor.getTarget(), nullptr);
    EXPECT_TRUE(editor.isClosing());
    EXPECT_EQ(page->moments, QStringList { QStringLiteral("cancelled") });
    EXPECT_EQ(editor.getModel(), nullptr);
}

TEST_F(GEditorTest, TimeSeriesPageComesAndGoes)
{
    TestEditor editor;
    auto* page = new QWidget();
    page->setLayout(new QVBoxLayout());
    auto* series = new GTimeSeriesObjectWidget(page);
    page->layout()->addWidget(series);
    editor.tabs->addTab(page, QStringLiteral("Time Series"));
    editor.setTimeSeriesObjectWidget(series, nullptr);
    const int pages = editor.tabs->count();
    editor.showTimeSeriesWidget(false);
    EXPECT_EQ(editor.tabs->count(), pages - 1);
    EXPECT_FALSE(series->getPagePresent());
    editor.showTimeSeriesWidget(true);
    EXPECT_EQ(editor.tabs->count(), pages);
    EXPECT_EQ(editor.tabs->tabText(pages - 1), QStringLiteral("Time Series"));
    EXPECT_TRUE(series->getPagePresent());
}

TEST_F(GEditorTest, LaneColoursGoBackOnClosing)
{
    G2DGKSectionDrawer drawer;
    G2DGKSectionDrawer::LaneColors before;
    before.insert(qMakePair(0u, 1), QColor(Qt::blue));
    drawer.setLaneColors(before);
    TestEditor editor(gui());
    editor.saveLaneColors(&drawer);
    G2DGKSectionDrawer::LaneColors shown = before;
    shown[qMakePair(0u, 1)] = QColor(Qt::red);
    drawer.setLaneColors(shown);
    // Only the first save of a drawer counts.
    editor.saveLaneColors(&drawer);
    editor.reject();
    EXPECT_EQ(drawer.getLaneColors(), before);
}
