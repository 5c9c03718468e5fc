// The main window's projects on the test run's virtual X server: opening with locks, templates,
// saving with backups and auto-save, the open history, refused files, the view windows and the
// zoom field.
#include "gui/mainwindow/GGui.h"
#include "gui/tests/support/VemoraGuiTestEnvironment.h"
#include "gui/view2d/G2DView.h"
#include "gui/view2d/G2DViewLayer.h"
#include "gui/view2d/G2DViewWindow.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKPreferencesValues.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKType.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKLayer.h"
#include "kernel/geometry/GKPolyline.h"
#include "kernel/storage/GKModelLockFile.h"
#include "kernel/storage/GKProjectStreamSupport.h"
#include "kernel/tests/support/ModalDialogCatcher.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <type_traits>

static_assert(
    !std::is_copy_constructible<G2DViewLayer>::value && !std::is_copy_assignable<G2DViewLayer>::value,
    "a layer drawer copy would share the sub-layer drawers both destructors delete");

namespace {
class GGuiDocumentsGLTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gui = VemoraGuiTestEnvironment::guiInstance()->getGui();
        ASSERT_NE(gui, nullptr);
        ASSERT_TRUE(folder.isValid());
        gui->setSaveFileNamePrompter([this](const QString&) { return nextSaveName; });
        gui->setClosePrompter([](GKModel*) { return GGui::eCloseDiscard; });
        gui->setLockPrompter([this](const QString& text, bool onSave) {
            prompts.append(text);
            promptsOnSave.append(onSave);
            return lockAnswer;
        });
        GKSystem::getSystem().getPreferences().setValue(
            QStringLiteral("GGui::General::OpenHistory"), QString());
    }

    void TearDown() override
    {
        while (GKModel* model = gui->getActiveModel())
            gui->forceCloseDocument(model);
    }

    QString file(const QString& name) const { return QDir(folder.path()).absoluteFilePath(name); }

    /// A new project with a line, saved as the name; left open.
    GKModel* savedProject(const QString& name)
    {
        GKModel* model = gui->newDoc(QStringLiteral("_none_"));
        if (!model)
            return nullptr;
        auto* line = dynamic_cast<GKPolyline*>(model->newObject(QStringLiteral("GKPolyline")));
        GKPoints points;
        points.append(GKPoint(0, 0, 0));
        points.append(GKPoint(100, 50, 0));
        line->setPoints(points);
        model->getGeoModel().add(model->getGeoModel().getActiveLayer(true), line);
        nextSaveName = file(name);
        return gui->saveAs() ? model : nullptr;
    }

    static void writeLock(const QString& project, const QString& line)
    {
        QFile lock(project + QStringLiteral(".lck"));
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        lock.write(line.toUtf8());
    }

    static QString lockLine(const QString& project)
    {
        QFile lock(project + QStringLiteral(".lck"));
        return lock.open(QIODevice::ReadOnly) ? QString::fromUtf8(lock.readAll()) : QString();
    }

    GGui* gui = nullptr;
    QTemporaryDir folder;
    QString nextSaveName;
    GGui::GGuiLockAnswer lockAnswer = GGui::eLockCancel;
    QStringList prompts;
    QVector<bool> promptsOnSave;
};
} // namespace

TEST_F(GGuiDocumentsGLTest, ForeignLockIsAskedAboutAndItsNamesAreShownAsText)
{
    GKModel* model = savedProject(QStringLiteral("net.vrx"));
    ASSERT_NE(model, nullptr);
    const QString project = file(QStringLiteral("net.vrx"));
    EXPECT_TRUE(QFile::exists(project + QStringLiteral(".lck")));
    ASSERT_TRUE(gui->forceCloseDocument(model));
    EXPECT_FALSE(QFile::exists(project + QStringLiteral(".lck")));

    const QString foreign = QStringLiteral("<img src=x>\t<b>pc</b>\t2020-01-02T03:04:05");
    struct Case
    {
        GGui::GGuiLockAnswer answer;
        bool opens;
        bool readOnly;
    } cases[] = { { GGui::eLockCancel, false, false }, { GGui::eLockReadOnly, true, true },
        { GGui::eLockBreak, true, false } };
    for (const Case& c : cases) {
        writeLock(project, foreign);
        lockAnswer = c.answer;
        prompts.clear();
        GKModel* opened = gui->loadNetwork(project, false);
        ASSERT_EQ(prompts.size(), 1);
        EXPECT_TRUE(prompts.first().contains(QStringLiteral("&lt;img src=x&gt;")));
        EXPECT_TRUE(prompts.first().contains(QStringLiteral("<b>&lt;b&gt;pc&lt;/b&gt;</b>")));
        EXPECT_EQ(opened != nullptr, c.opens);
        if (!opened) {
            EXPECT_EQ(lockLine(project), foreign);
            continue;
        }
        EXPECT_EQ(opened->getLockFile().isReadOnly(), c.readOnly);
        EXPECT_EQ(gui->windowTitle().contains(QStringLiteral(" (read only)")), c.readOnly);
        if (c.readOnly)
            EXPECT_EQ(lockLine(project), foreign);
        else
            EXPECT_TRUE(
                lockLine(project).startsWith(GKSystem::getSystem().getUserName() + QLatin1Char('\t')));
        gui->forceCloseDocument(opened);
    }
}

TEST_F(GGuiDocumentsGLTest, TemplateProjectTakesNoLockUntilSaveAs)
{
    GKModel* model = savedProject(QStringLiteral("template.vrx"));
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(gui->forceCloseDocument(model));

    const QString before = QDir::currentPath();
    QDir::setCurrent(folder.path());
    GKModel* fresh = gui->newDoc(file(QStringLiteral("template.vrx")));
    QDir::setCurrent(before);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->getDocumentFileName().isEmpty());
    EXPECT_FALSE(QFile::exists(file(QStringLiteral(".lck"))));
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("template.vrx.lck"))));

    nextSaveName = file(QStringLiteral("copy"));
    ASSERT_TRUE(gui->saveAs());
    EXPECT_EQ(fresh->getDocumentFileName(), file(QStringLiteral("copy.vrx")));
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("copy.vrx.lck"))));
}

TEST_F(GGuiDocumentsGLTest, SaveKeepsABackupAndAutoSaveLeavesTheProjectModified)
{
    GKModel* model = savedProject(QStringLiteral("net.vrx"));
    ASSERT_NE(model, nullptr);
    const QString project = file(QStringLiteral("net.vrx"));
    EXPECT_EQ(model->getStatus(), GKObject::eSaved);
    EXPECT_FALSE(gui->isWindowModified());

    model->setStatus(GKObject::eModified);
    EXPECT_TRUE(gui->isWindowModified());
    ASSERT_TRUE(gui->save());
    EXPECT_TRUE(QFile::exists(project + QStringLiteral(".old")));
    EXPECT_EQ(model->getStatus(), GKObject::eSaved);

    model->getPreferences().setValue(QStringLiteral("GGui::General::UseAutoSave"), QStringLiteral("1"));
    gui->autoSave();
    EXPECT_FALSE(QFile::exists(project + QStringLiteral(".auto"))) << "nothing to save";
    model->setStatus(GKObject::eModified);
    gui->autoSave();
    EXPECT_TRUE(QFile::exists(project + QStringLiteral(".auto")));
    EXPECT_EQ(model->getStatus(), GKObject::eModified);
    EXPECT_EQ(model->getDocumentFileName(), project);

    // A save that cannot be written keeps the name, the lock and the status.
    const QString lock = lockLine(project);
    EXPECT_FALSE(gui->save(model, file(QStringLiteral("missing/folder/net.vrx")), GGui::eSaveAs));
    EXPECT_EQ(model->getDocumentFileName(), project);
    EXPECT_EQ(lockLine(project), lock);
    EXPECT_EQ(model->getStatus(), GKObject::eModified);
}

TEST_F(GGuiDocumentsGLTest, SaveAsNamesGetTheProjectSuffixUnlessTheyHaveOne)
{
    GKModel* model = savedProject(QStringLiteral("first.vrx"));
    ASSERT_NE(model, nullptr);
    struct Case
    {
        const char* given;
        const char* saved;
    } cases[] = { { "net.txt", "net.txt.vrx" }, { "plain", "plain.vrx" }, { "upper.VRX", "upper.VRX" },
        { "doc.vrx.xml", "doc.vrx.xml" } };
    QString previous = model->getDocumentFileName();
    for (const Case& c : cases) {
        nextSaveName = file(QString::fromLatin1(c.given));
        ASSERT_TRUE(gui->saveAs()) << c.given;
        EXPECT_EQ(model->getDocumentFileName(), file(QString::fromLatin1(c.saved)));
        // The lock moves with the project.
        EXPECT_TRUE(QFile::exists(model->getDocumentFileName() + QStringLiteral(".lck")));
        EXPECT_FALSE(QFile::exists(previous + QStringLiteral(".lck")));
        previous = model->getDocumentFileName();
    }
}

TEST_F(GGuiDocumentsGLTest, OpenHistoryKeepsTheLatestFirstAndNamesTwinsByFolder)
{
    GKPreferencesValues& values = GKSystem::getSystem().getPreferences();
    values.setValue(QStringLiteral("GGui::General::FilesInOpenHistory"), QStringLiteral("20"));
    QDir(folder.path()).mkpath(QStringLiteral("a"));
    QDir(folder.path()).mkpath(QStringLiteral("b"));
    for (const char* name : { "a/net.vrx", "b/net.vrx", "a/net.vrx" }) {
        GKModel* model = savedProject(QString::fromLatin1(name));
        ASSERT_NE(model, nullptr);
        gui->forceCloseDocument(model);
    }
    const QStringList history = values.getValue(QStringLiteral("GGui::General::OpenHistory"))
                                    .split(QLatin1Char('|'), Qt::SkipEmptyParts);
    ASSERT_EQ(history.size(), 2);
    EXPECT_TRUE(history.first().startsWith(file(QStringLiteral("a/net.vrx")) + QLatin1Char('^')));

    QMetaObject::invokeMethod(gui, "recentFilesMenuAboutToShow");
    QStringList shown;
    for (QAction* action : gui->getRecentFilesMenu()->actions()) {
        if (!action->isSeparator())
            shown.append(action->text());
    }
    EXPECT_EQ(
        shown, QStringList({ QStringLiteral("a/net.vrx"), QStringLiteral("b/net.vrx"), GGui::tr("Clear") }));

    values.setValue(QStringLiteral("GGui::General::FilesInOpenHistory"), QStringLiteral("1"));
    GKModel* last = savedProject(QStringLiteral("last.vrx"));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(values.getValue(QStringLiteral("GGui::General::OpenHistory")).count(QLatin1Char('|')), 0);
}

TEST_F(GGuiDocumentsGLTest, RefusedFilesOpenNothingAndSayWhy)
{
    // A project written by a newer program.
    const QString newer = file(QStringLiteral("newer.vrx"));
    {
        QFile out(newer);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        QDataStream stream(&out);
        stream << GKProjectStream::magic << quint32(GKProjectStream::currentVersion + 1);
    }
    const QString foreign = file(QStringLiteral("foreign.vrx"));
    {
        QFile out(foreign);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("not a project at all");
    }
    ModalDialogCatcher catcher([](QDialog* dialog) { dialog->accept(); });
    EXPECT_EQ(gui->loadNetwork(newer, false), nullptr);
    EXPECT_EQ(gui->loadNetwork(foreign, false), nullptr);
    EXPECT_EQ(gui->loadNetwork(file(QStringLiteral("missing.vrx")), false), nullptr);
    ASSERT_EQ(catcher.seen.size(), 2);
    EXPECT_EQ(catcher.seen[0].title, GGui::tr("Error Loading"));
    EXPECT_TRUE(catcher.seen[0].text.contains(QStringLiteral("newer version")));
    EXPECT_TRUE(catcher.seen[0].text.contains(newer));
    EXPECT_EQ(catcher.seen[1].title, GGui::tr("Wrong Vemora Project File"));
    EXPECT_EQ(gui->getActiveModel(), nullptr);
    EXPECT_EQ(gui->windowTitle(), GGui::getApplicationTitle());
    EXPECT_FALSE(QFile::exists(newer + QStringLiteral(".lck")));
}

TEST_F(GGuiDocumentsGLTest, ViewsTileUpToFourAndCloseLater)
{
    GKModel* model = gui->newDoc(QStringLiteral("_none_"));
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(gui->getOpenViews().size(), 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(gui->newView(model), nullptr);
    EXPECT_EQ(gui->newView(model), nullptr) << "a fifth view is refused";
    EXPECT_EQ(gui->getOpenViews().size(), 4);
    EXPECT_EQ(gui->getViewSplitter()->count(), 2);

    // Closing from the view's own handlers must not pull the window from under them.
    QPointer<GViewWindow> closing = gui->getOpenViews().last();
    gui->closeView(closing->getView());
    EXPECT_FALSE(closing.isNull());
    EXPECT_EQ(gui->getOpenViews().size(), 3);
    QTest::qWait(20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closing.isNull());
}

TEST_F(GGuiDocumentsGLTest, ZoomFieldAppliesScalesWithinTheLimits)
{
    GKModel* model = gui->newDoc(QStringLiteral("_none_"));
    ASSERT_NE(model, nullptr);
    auto* window = qobject_cast<G2DViewWindow*>(gui->getActiveViewWindow(model));
    ASSERT_NE(window, nullptr);
    G2DView* view = window->get2DView();
    EXPECT_EQ(view->getZoom(), 500.0);
    EXPECT_EQ(gui->getZoomField()->count(), 15);
    EXPECT_EQ(gui->getZoomField()->itemText(0), QStringLiteral("1:4"));
    EXPECT_EQ(gui->getZoomField()->itemText(14), QStringLiteral("1:200000000"));
    struct Case
    {
        const char* text;
        double zoom;
    } cases[]
        = { { "1:2500", 2500 }, { "1:2", 2500 }, { "scale", 2500 }, { "1:300000000", 2500 }, { "750", 750 } };
    for (const Case& c : cases) {
        gui->getZoomField()->setEditText(QString::fromLatin1(c.text));
        QMetaObject::invokeMethod(gui, "zoomChangedFromGui");
        EXPECT_EQ(view->getZoom(), c.zoom) << c.text;
    }
}

TEST_F(GGuiDocumentsGLTest, TypeVisibilityCacheGrowsToTheTypesPosition)
{
    GKModel* model = gui->newDoc(QStringLiteral("_none_"));
    ASSERT_NE(model, nullptr);
    auto* window = qobject_cast<G2DViewWindow*>(gui->getActiveViewWindow(model));
    ASSERT_NE(window, nullptr);
    GKType* last = nullptr;
    for (GKType* type : model->getTypes()) {
        if (!last || type->getVectorPos() > last->getVectorPos())
            last = type;
    }
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(window->get2DView()->willBeVisible(last));
    EXPECT_TRUE(window->get2DView()->willBeVisible(last));
}
