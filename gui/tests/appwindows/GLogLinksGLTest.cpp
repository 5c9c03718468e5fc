// The log window's links on the sample opened in the main window: an object link selects, centres
// and edits the object; a position link centres the 2D view; malformed links do nothing; an error
// brings the hidden log dock back while a project is open.
#include "gui/appwindows/GLog.h"
#include "gui/editors/GEditor.h"
#include "gui/tests/support/DemoProjectTest.h"
#include "gui/tests/support/ViewFrames.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKSelection.h"
#include "kernel/network/GKSection.h"

#include <QDockWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

namespace {

class GLogLinksGLTest : public DemoProjectTest
{
protected:
    GKPoint centre() const { return view->getViewArea().center(); }
};

} // namespace

TEST_F(GLogLinksGLTest, ObjectAndPositionLinksActOnTheOpenProject)
{
    GLog* log = gui->getLogWindow();
    ASSERT_NE(log, nullptr);
    auto* section = firstOf<GKSection>("GKSection");
    ASSERT_NE(section, nullptr);
    GKSelection& selection = model->getGeoModel().getSelection();
    // Objects are centred on the box their drawer found in the first frame.
    ASSERT_TRUE(waitForNextFrame(view));

    log->linkActivated(QStringLiteral("POS_REF://(100.5, 200)"));
    EXPECT_NEAR(centre().x, 100.5, 1e-6);
    EXPECT_NEAR(centre().y, 200.0, 1e-6);
    for (const char* malformed : { "POS_REF://(100.5)", "POS_REF://(a, 2)", "POS_REF://()",
             "OBJ_REF://999999", "EDITORFACTORY_REF://NoSuchEditor@1", "EDITORFACTORY_REF://NoAt" }) {
        log->linkActivated(QString::fromLatin1(malformed));
        EXPECT_NEAR(centre().x, 100.5, 1e-6) << malformed;
        EXPECT_NEAR(centre().y, 200.0, 1e-6) << malformed;
        EXPECT_TRUE(selection.getObjects().isEmpty()) << malformed;
    }

    // A trailing slash, as a browser may add one, is dropped.
    log->linkActivated(QStringLiteral("OBJ_REF://%1/").arg(section->getId()));
    EXPECT_EQ(selection.getObjects(), QList<GKObject*> { section });
    const GKPoint middle = section->getBBox().center();
    EXPECT_NEAR(centre().x, middle.x, 1.0);
    EXPECT_NEAR(centre().y, middle.y, 1.0);
    GEditor* editor = gui->getOpenedEditorForTarget(section);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    editor->close();
}

TEST_F(GLogLinksGLTest, ClickingAnObjectLinkOfAMessageSelectsTheObject)
{
    GLog* log = gui->getLogWindow();
    auto* section = firstOf<GKSection>("GKSection");
    ASSERT_NE(section, nullptr);
    const QString href = QStringLiteral("OBJ_REF://%1").arg(section->getId());
    model->getLog().addInfo(QStringLiteral("Look at <A HREF=\"%1\">this section</A>.").arg(href));
    QApplication::processEvents();
    // The link's last fragment is the newest: find where it shows.
    int position = -1;
    for (QTextBlock block = log->document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().anchorHref() == href)
                position = it.fragment().position();
    ASSERT_GE(position, 0);
    QTextCursor cursor(log->document());
    cursor.setPosition(position + 2);
    const QPoint inside = log->cursorRect(cursor).center();
    ASSERT_EQ(log->anchorAt(inside), href);
    QTest::mouseClick(log->viewport(), Qt::LeftButton, Qt::NoModifier, inside);
    EXPECT_EQ(model->getGeoModel().getSelection().getObjects(), QList<GKObject*> { section });
    GEditor* editor = gui->getOpenedEditorForTarget(section);
    ASSERT_NE(editor, nullptr);
    editor->close();
}

TEST_F(GLogLinksGLTest, AnErrorBringsTheHiddenLogDockBackWhileAProjectIsOpen)
{
    auto* dock = gui->findChild<QDockWidget*>(QStringLiteral("Dock_Log"));
    ASSERT_NE(dock, nullptr);
    dock->hide();
    model->getLog().addWarning(QStringLiteral("only a warning"));
    EXPECT_TRUE(dock->isHidden());
    model->getLog().addError(QStringLiteral("something failed"));
    EXPECT_FALSE(dock->isHidden());
    EXPECT_TRUE(gui->getLogWindow()->toPlainText().contains(QStringLiteral("something failed")));
}
