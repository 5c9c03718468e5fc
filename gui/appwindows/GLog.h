#pragma once
// The log window: the entries of the system log and of the open projects' logs as rich text with an
// icon by kind, bounded in length; warnings and errors are mirrored in the status bar for a while;
// the links in messages act on the project (select and edit an object, pan to a position, open an
// editor); the contents can be saved as an HTML page.

#include "gui/vrxgui_export.h"
#include "kernel/core/GKLogEntry.h"

#include <QList>
#include <QTextBrowser>

class GGui;
class GKLog;
class QDockWidget;
class QLabel;
class QTimer;

class VRXGUI_EXPORT GLog : public QTextBrowser
{
    Q_OBJECT
public:
    explicit GLog(QWidget* parent = nullptr);
    ~GLog() override;

    /// Creates the status-bar label for warnings and errors and its timer.
    void setGui(GGui* gui);
    /// Shows the log's entries so far and follows it from then on.
    void addLog(GKLog* log);
    /// Stops following a log that goes away; its lines stay.
    void removeLog(GKLog* log);
    void show();
    /// Entries shown since the last clear, less the trimmed ones.
    int getLineCount() const { return lineCount; }
    /// The status-bar label, null before `setGui`.
    QLabel* getMessageLabel() const { return messageLabel; }
    /// Writes the contents as an HTML page titled "Vemora Log" whose icons are copied into the folder
    /// "vemora_log_images" beside it; ".html" is appended to another suffix. False when the page
    /// cannot be written.
    bool saveLogAs(QString fileName);

    using QTextBrowser::setSource;
    /// Follows the link (see `linkActivated`).
    void setSource(const QUrl& url) override;

public slots:
    void clearLog();
    void scrollDown();
    void clearMessage();
    /// Follows a link of a message: an object, a position, an editor, else the desktop's handler.
    void linkActivated(const QString& link);

protected slots:
    void addLine(const GKLogEntry::GKLogEntryType& type, const QString& text);

protected:
    void addLineInternal(const GKLogEntry::GKLogEntryType& type, const QString& text);
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Clicked links are followed by their text: Qt's URLs refuse "OBJ_REF://12" and its kin.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    static unsigned int gkMaxLogLines;
    static unsigned int gkLinesToRemove;

private slots:
    void saveLog();

private:
    /// The dock that holds the window, if it is in one.
    QDockWidget* dock() const;

    GGui* mainWindow;
    int lineCount;
    QTimer* messageTimer;
    QLabel* messageLabel;
    QList<GKLog*> logs;
    QString pressedLink;
};
