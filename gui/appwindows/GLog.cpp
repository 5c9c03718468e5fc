#include "gui/appwindows/GLog.h"

#include "kernel/core/GKLog.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

GLog::GLog(QWidget* parent)
    : QWidget(parent)
    , mainWindow(nullptr)
    , view(new QPlainTextEdit(this))
{
    view->setReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
}

GLog::~GLog() = default;

void GLog::addLog(GKLog* log)
{
    if (!log || logs.contains(log))
        return;
    logs.append(log);
    for (const GKLogEntry* entry : log->getEntries())
        append(entry->getType(), entry->getText());
    connect(log, &GKLog::changed, this, &GLog::entryAdded);
    connect(log, &QObject::destroyed, this, [this, log]() { logs.removeAll(log); });
}

void GLog::removeLog(GKLog* log)
{
    if (logs.removeAll(log) > 0)
        disconnect(log, nullptr, this, nullptr);
}

QString GLog::toPlainText() const
{
    return view->toPlainText();
}

void GLog::entryAdded(const GKLogEntry::GKLogEntryType& type, const QString& text)
{
    append(type, text);
}

void GLog::append(GKLogEntry::GKLogEntryType type, const QString& text)
{
    QString prefix;
    switch (type) {
    case GKLogEntry::eWarning:
        prefix = tr("Warning: ");
        break;
    case GKLogEntry::eError:
        prefix = tr("Error: ");
        break;
    default:
        break;
    }
    view->appendPlainText(prefix + text);
}
