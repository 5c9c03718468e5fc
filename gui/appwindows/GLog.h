#pragma once
// The log window (least form): the entries of the system log and of the open projects' logs, one line
// each, as plain text in the order they arrive.

#include "gui/vrxgui_export.h"
#include "kernel/core/GKLogEntry.h"

#include <QList>
#include <QWidget>

class GGui;
class GKLog;
class QPlainTextEdit;

class VRXGUI_EXPORT GLog : public QWidget
{
    Q_OBJECT
public:
    explicit GLog(QWidget* parent = nullptr);
    ~GLog() override;

    void setGui(GGui* gui) { mainWindow = gui; }
    /// Shows the log's entries so far and follows it from then on.
    void addLog(GKLog* log);
    void removeLog(GKLog* log);
    /// The text shown, one line per entry.
    QString toPlainText() const;

private slots:
    void entryAdded(const GKLogEntry::GKLogEntryType& type, const QString& text);

private:
    void append(GKLogEntry::GKLogEntryType type, const QString& text);

    GGui* mainWindow;
    QList<GKLog*> logs;
    QPlainTextEdit* view;
};
