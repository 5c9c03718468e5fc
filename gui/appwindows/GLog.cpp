#include "gui/appwindows/GLog.h"

#include "gui/editors/GEditor.h"
#include "gui/framework/GKEditorTemplate.h"
#include "gui/mainwindow/GGui.h"
#include "gui/view2d/G2DView.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSelection.h"
#include "kernel/core/GKSystem.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKGeoObject.h"
#include "kernel/geometry/GKPoint.h"

#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextStream>
#include <QTimer>

unsigned int GLog::gkMaxLogLines = 3000;
unsigned int GLog::gkLinesToRemove = 100;

namespace {
// The icons of the three kinds of message, as the page refers to them and as a saved page does.
const char* const iconNames[] = { "ico_infob.png", "ico_warning.png", "ico_error.png" };
const char* const savedIconFolder = "vemora_log_images";

QString iconPrefix(GKLogEntry::GKLogEntryType type)
{
    int icon = -1;
    if (type == GKLogEntry::eInfo)
        icon = 0;
    else if (type == GKLogEntry::eWarning)
        icon = 1;
    else if (type == GKLogEntry::eError)
        icon = 2;
    return icon < 0 ? QString()
                    : QStringLiteral("<img src=\":/images/%1\" align=\"middle\">&nbsp;")
                          .arg(QLatin1String(iconNames[icon]));
}

// Only web and mail links leave the program: messages carry names from the project, and a project
// could name an object with a link to a local program.
void openOnDesktop(const QString& link)
{
    const QUrl url(link);
    const QString scheme = url.scheme().toLower();
    if (url.isValid()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https")
            || scheme == QLatin1String("mailto")))
        QDesktopServices::openUrl(url);
}

// Screen updates off for as long as the guard lives.
class NoUpdates
{
public:
    explicit NoUpdates(QWidget* widget)
        : widget(widget)
    {
        widget->setUpdatesEnabled(false);
    }
    ~NoUpdates() { widget->setUpdatesEnabled(true); }

private:
    QWidget* widget;
};
} // namespace

GLog::GLog(QWidget* parent)
    : QTextBrowser(parent)
    , mainWindow(nullptr)
    , lineCount(0)
    , messageTimer(nullptr)
    , messageLabel(nullptr)
{
    setUndoRedoEnabled(false);
    setReadOnly(true);
    // Links are followed here, never by loading their target into the window.
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

GLog::~GLog() = default;

QDockWidget* GLog::dock() const
{
    return qobject_cast<QDockWidget*>(parentWidget());
}

void GLog::setGui(GGui* gui)
{
    mainWindow = gui;
    if (!gui || messageLabel)
        return;
    messageLabel = new QLabel(gui);
    messageLabel->setTextFormat(Qt::RichText);
    gui->statusBar()->addWidget(messageLabel, 1);
    connect(messageLabel, &QLabel::linkActivated, this, &GLog::linkActivated);
    messageTimer = new QTimer(this);
    messageTimer->setSingleShot(true);
    connect(messageTimer, &QTimer::timeout, this, &GLog::clearMessage);
}

void GLog::addLog(GKLog* log)
{
    if (!log || logs.contains(log))
        return;
    logs.append(log);
    connect(log, &GKLog::changed, this, &GLog::addLine);
    connect(log, &QObject::destroyed, this, [this, log]() { logs.removeAll(log); });
    {
        NoUpdates frozen(this);
        for (const GKLogEntry* entry : log->getEntries())
            addLineInternal(entry->getType(), entry->getText());
    }
    ensureCursorVisible();
}

void GLog::removeLog(GKLog* log)
{
    if (logs.removeAll(log) > 0)
        disconnect(log, nullptr, this, nullptr);
}

void GLog::addLine(const GKLogEntry::GKLogEntryType& type, const QString& text)
{
    {
        NoUpdates frozen(this);
        addLineInternal(type, text);
    }
    QTimer::singleShot(0, this, &GLog::scrollDown);
    QDockWidget* holder = dock();
    if (type == GKLogEntry::eError && holder && holder->isHidden() && mainWindow
        && mainWindow->getActiveModel())
        holder->show();
}

void GLog::addLineInternal(const GKLogEntry::GKLogEntryType& type, const QString& text)
{
    if (text.trimmed().isEmpty())
        return;
    QString line = iconPrefix(type) + text;
    line.replace(QLatin1Char('\n'), QStringLiteral("<BR>"));
    QTextCursor cursor = textCursor();
    const QTextBlockFormat format = cursor.blockFormat();
    const QTextDocumentFragment fragment = QTextDocumentFragment::fromHtml(line, document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertFragment(fragment);
    cursor.insertBlock(format);
    setTextCursor(cursor);
    ++lineCount;
    if ((type == GKLogEntry::eWarning || type == GKLogEntry::eError) && messageLabel) {
        messageLabel->setText(line);
        messageTimer->start(3000);
    }
    if (lineCount > int(gkMaxLogLines)) {
        QTextCursor first(document());
        first.movePosition(QTextCursor::Start);
        // Visual lines while the window is laid out, else whole entries.
        for (unsigned int i = 0; i < gkLinesToRemove; ++i) {
            if (!first.movePosition(QTextCursor::Down, QTextCursor::KeepAnchor))
                first.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
        }
        first.removeSelectedText();
        lineCount -= int(gkLinesToRemove);
    }
}

void GLog::clearLog()
{
    clear();
    lineCount = 0;
}

void GLog::scrollDown()
{
    ensureCursorVisible();
}

void GLog::clearMessage()
{
    if (messageLabel)
        messageLabel->clear();
}

void GLog::show()
{
    QTextBrowser::show();
    ensureCursorVisible();
}

void GLog::setSource(const QUrl& url)
{
    linkActivated(url.toString());
}

void GLog::mousePressEvent(QMouseEvent* event)
{
    pressedLink = event->button() == Qt::LeftButton ? anchorAt(event->pos()) : QString();
    QTextBrowser::mousePressEvent(event);
}

void GLog::mouseReleaseEvent(QMouseEvent* event)
{
    const QString link = event->button() == Qt::LeftButton ? anchorAt(event->pos()) : QString();
    QTextBrowser::mouseReleaseEvent(event);
    // A press and release on the same link without selecting text is a click on it.
    if (!link.isEmpty() && link == pressedLink && !textCursor().hasSelection())
        linkActivated(link);
    pressedLink.clear();
}

void GLog::linkActivated(const QString& text)
{
    GKModel* model = mainWindow ? mainWindow->getActiveModel() : nullptr;
    if (!model) {
        openOnDesktop(text);
        return;
    }
    QString link = text;
    if (link.endsWith(QLatin1Char('/')))
        link.chop(1);
    if (link.isEmpty())
        return;
    link = link.trimmed();
    static const QString objectLink = QStringLiteral("OBJ_REF://");
    static const QString positionLink = QStringLiteral("POS_REF://");
    static const QString editorLink = QStringLiteral("EDITORFACTORY_REF://");
    if (link.startsWith(objectLink)) {
        GKObject* object = model->getCatalog().find(link.mid(objectLink.size()).toUInt());
        if (!object)
            return;
        GKSelection& selection = model->getGeoModel().getSelection();
        selection.deselectAll();
        if (auto* geo = dynamic_cast<GKGeoObject*>(object)) {
            mainWindow->pan(geo);
            if (!selection.isSelected(geo))
                selection.select(geo);
        }
        mainWindow->editThis(mainWindow->getActiveView(nullptr), object, nullptr);
    } else if (link.startsWith(positionLink)) {
        QString position = link.mid(positionLink.size());
        if (position.size() <= 4)
            return;
        position = position.mid(1, position.size() - 2).trimmed();
        const QStringList parts = position.split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (parts.size() != 2)
            return;
        bool xRead = false;
        bool yRead = false;
        const double x = parts[0].trimmed().toDouble(&xRead);
        const double y = parts[1].trimmed().toDouble(&yRead);
        if (auto* view = dynamic_cast<G2DView*>(mainWindow->getActiveView(nullptr)); view && xRead && yRead)
            view->pan(GKPoint(x, y, 0.0), true);
    } else if (link.startsWith(editorLink)) {
        const QString target = link.mid(editorLink.size());
        const int at = target.indexOf(QLatin1Char('@'));
        if (at < 0)
            return;
        auto factory = reinterpret_cast<GKEditorFactory>(
            GKSystem::getSystem().getSymbol(target.left(at) + QStringLiteral("Factory")));
        if (!factory)
            return;
        GKObject* object = model->getCatalog().find(target.mid(at + 1).toUInt());
        bool modal = false;
        auto* editor = qobject_cast<GEditor*>(factory(mainWindow, model, &modal));
        if (!editor)
            return;
        editor->setGui(mainWindow);
        if (editor->editThis(mainWindow->getActiveView(nullptr), object))
            editor->show();
    } else {
        openOnDesktop(link);
    }
}

void GLog::contextMenuEvent(QContextMenuEvent* event)
{
    QPointer<QMenu> menu = createStandardContextMenu(event->pos());
    menu->addSeparator();
    menu->addAction(tr("&Save Log"), this, &GLog::saveLog);
    menu->addSeparator();
    menu->addAction(tr("C&lear"), this, &GLog::clearLog);
    menu->exec(event->globalPos());
    delete menu.data();
}

void GLog::saveLog()
{
    GKSystem& system = GKSystem::getSystem();
    const QString chosen = QFileDialog::getSaveFileName(
        this, QString(), system.getLastUsedFolder(), tr("HTML document (*.html)"));
    if (chosen.isEmpty())
        return;
    system.registerLastUsedFile(chosen);
    saveLogAs(chosen);
}

bool GLog::saveLogAs(QString fileName)
{
    if (QFileInfo(fileName).suffix() != QLatin1String("html"))
        fileName += QStringLiteral(".html");
    const QString icons
        = QFileInfo(fileName).absolutePath() + QLatin1Char('/') + QLatin1String(savedIconFolder);
    QDir().mkpath(icons);
    for (const char* name : iconNames) {
        const QString copy = icons + QLatin1Char('/') + QLatin1String(name);
        // Copies of resources are read-only: the user may want to replace them.
        if (!QFile::exists(copy) && QFile::copy(QStringLiteral(":/images/") + QLatin1String(name), copy))
            QFile::setPermissions(copy, QFile::permissions(copy) | QFileDevice::WriteOwner);
    }
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    document()->setMetaInformation(QTextDocument::DocumentTitle, QStringLiteral("Vemora Log"));
    QString page = document()->toHtml(QByteArrayLiteral("UTF-8"));
    for (const char* name : iconNames)
        page.replace(QStringLiteral("src=\":/images/%1\"").arg(QLatin1String(name)),
            QStringLiteral("src=\"%1/%2\"").arg(QLatin1String(savedIconFolder), QLatin1String(name)));
    QTextStream out(&file);
    out.setCodec("UTF-8");
    out << page;
    return file.error() == QFile::NoError;
}
