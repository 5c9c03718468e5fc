// The log window: messages are shown as rich text (links as links, an icon by kind), one entry per
// message whatever its line feeds, blank ones dropped, the oldest lines trimmed past the cap;
// warnings and errors reach the status bar; the contents save as an HTML page with its icons.
#include "gui/appwindows/GLog.h"
#include "gui/mainwindow/GGui.h"
#include "gui/tests/support/VemoraGuiTestEnvironment.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKSystem.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

namespace {

/// The anchors of the window's text, in order.
QStringList anchors(const QTextDocument* document)
{
    QStringList found;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor())
                found.append(it.fragment().charFormat().anchorHref());
    return found;
}

/// The images of the window's text, in order.
QStringList images(const QTextDocument* document)
{
    QStringList found;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                found.append(it.fragment().charFormat().toImageFormat().name());
    return found;
}

/// Stands in for the desktop's handlers of links.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QStringList opened;
public slots:
    void open(const QUrl& url) { opened.append(url.toString()); }
};

/// A window that shows the lines of its own log.
class OwnLog : public GLog
{
public:
    OwnLog() { addLog(&log); }
    GKLog log;
};

} // namespace

TEST(GLogTest, TheWelcomeLineShowsItsLinkAsALinkNotAsMarkup)
{
    GGui* gui = VemoraGuiTestEnvironment::guiInstance()->getGui();
    GLog* window = gui->getLogWindow();
    ASSERT_NE(window, nullptr);
    const QString text = window->toPlainText();
    const int welcome = text.indexOf(QStringLiteral("Welcome to Vemora 6.1.1 (R4318) . Visit us at "));
    ASSERT_GE(welcome, 0) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("<a"), Qt::CaseInsensitive)) << text.toStdString();
    const QStringList links = anchors(window->document());
    ASSERT_FALSE(links.isEmpty());
    EXPECT_TRUE(links.first().startsWith(QStringLiteral("http"))) << links.first().toStdString();
    // The link's text follows the welcome words on the same line.
    const QString line = text.mid(welcome).section(QLatin1Char('\n'), 0, 0);
    EXPECT_TRUE(line.endsWith(links.first())) << line.toStdString();
}

TEST(GLogTest, EntriesShowWithTheIconOfTheirKindOneEntryPerMessage)
{
    OwnLog window;
    window.log.addText(QStringLiteral("plain"));
    window.log.addInfo(QStringLiteral("first\nsecond"));
    window.log.addWarning(QStringLiteral("careful"));
    window.log.addError(QStringLiteral("<b>broken</b>"));
    window.log.addInfo(QStringLiteral("  \n "));
    EXPECT_EQ(window.getLineCount(), 4) << "a blank message is dropped, line feeds stay in their entry";
    // Each icon is an object followed by a space; a line feed is a line break within the entry.
    EXPECT_EQ(window.toPlainText().remove(QChar::ObjectReplacementCharacter),
        QStringLiteral("plain\n first\nsecond\n careful\n broken\n"));
    EXPECT_EQ(images(window.document()),
        (QStringList { QStringLiteral(":/images/ico_infob.png"), QStringLiteral(":/images/ico_warning.png"),
            QStringLiteral(":/images/ico_error.png") }));
    // The log's own entries before the window followed it are shown too.
    GKLog earlier;
    earlier.addInfo(QStringLiteral("before"));
    window.addLog(&earlier);
    EXPECT_TRUE(window.toPlainText().contains(QStringLiteral("before")));
    window.clearLog();
    EXPECT_EQ(window.getLineCount(), 0);
    EXPECT_TRUE(window.toPlainText().trimmed().isEmpty());
}

TEST(GLogTest, PastTheCapTheOldestLinesGo)
{
    OwnLog window;
    for (int i = 1; i <= 3001; ++i)
        window.log.addText(QStringLiteral("line %1").arg(i));
    EXPECT_EQ(window.getLineCount(), 2901);
    const QString text = window.toPlainText();
    EXPECT_FALSE(text.contains(QStringLiteral("line 100\n")));
    EXPECT_TRUE(text.startsWith(QStringLiteral("line 101\n"))) << text.left(40).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("line 3001\n")));
}

TEST(GLogTest, WarningsAndErrorsReachTheStatusBar)
{
    GGui* gui = VemoraGuiTestEnvironment::guiInstance()->getGui();
    GLog* window = gui->getLogWindow();
    QLabel* label = window->getMessageLabel();
    ASSERT_NE(label, nullptr);
    window->clearMessage();
    GKSystem::getSystem().getLog().addInfo(QStringLiteral("just so"));
    EXPECT_TRUE(label->text().isEmpty());
    GKSystem::getSystem().getLog().addWarning(QStringLiteral("mind the <A HREF=\"OBJ_REF://7\">gap</A>"));
    EXPECT_TRUE(label->text().contains(QStringLiteral("ico_warning.png")));
    EXPECT_TRUE(label->text().contains(QStringLiteral("<A HREF=\"OBJ_REF://7\">gap</A>")));
    window->clearMessage();
    EXPECT_TRUE(label->text().isEmpty());
}

TEST(GLogTest, SavingWritesAPageWithItsIconsBesideIt)
{
    QTemporaryDir folder;
    OwnLog window;
    window.log.addWarning(QStringLiteral("careful"));
    const QString icons = folder.filePath(QStringLiteral("vemora_log_images"));
    // An icon the user replaced stays.
    ASSERT_TRUE(QDir().mkpath(icons));
    {
        QFile mine(icons + QStringLiteral("/ico_error.png"));
        ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
        mine.write("mine");
    }
    ASSERT_TRUE(window.saveLogAs(folder.filePath(QStringLiteral("run.htm"))));
    QFile page(folder.filePath(QStringLiteral("run.htm.html")));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("<title>Vemora Log</title>")));
    EXPECT_TRUE(html.contains(QStringLiteral("src=\"vemora_log_images/ico_warning.png\"")));
    EXPECT_FALSE(html.contains(QStringLiteral(":/images/")));
    EXPECT_TRUE(html.contains(QStringLiteral("careful")));
    for (const char* name : { "ico_infob.png", "ico_warning.png" })
        EXPECT_GT(QFileInfo(icons + QLatin1Char('/') + QLatin1String(name)).size(), 0) << name;
    QFile mine(icons + QStringLiteral("/ico_error.png"));
    ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
    EXPECT_EQ(mine.readAll(), QByteArray("mine"));
}

TEST(GLogTest, OnlyWebAndMailLinksGoToTheDesktop)
{
    UrlCatcher desktop;
    const QStringList schemes = { "http", "https", "mailto", "file", "ftp", "smb" };
    for (const QString& scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, &desktop, "open");
    // Without a project every link is the desktop's, if it may be.
    OwnLog window;
    for (const char* link : { "https://example.org/a", "mailto:someone@example.org", "file:///tmp/run.sh",
             "ftp://example.org/x", "smb://server/share", "OBJ_REF://3", "http://example.org/b" })
        window.linkActivated(QString::fromLatin1(link));
    for (const QString& scheme : schemes)
        QDesktopServices::unsetUrlHandler(scheme);
    EXPECT_EQ(desktop.opened,
        (QStringList { QStringLiteral("https://example.org/a"), QStringLiteral("mailto:someone@example.org"),
            QStringLiteral("http://example.org/b") }));
}

#include "GLogTest.moc"
