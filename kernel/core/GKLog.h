#pragma once
// Append-only list of user-visible messages of a model or of the system.

#include "kernel/core/GKLogEntry.h"
#include "kernel/vrxkernel_export.h"

#include <QObject>
#include <QVector>

class GKObjectDiagnosis;

class VRXKERNEL_EXPORT GKLog : public QObject
{
    Q_OBJECT
public:
    GKLog();
    ~GKLog() override;

    void addText(const QString& text);
    void addInfo(const QString& text);
    void addWarning(const QString& text);
    void addError(const QString& text);
    /// One entry per message of the diagnosis, by its severity; unknown severities as plain text.
    void addDiagnosisMessage(const GKObjectDiagnosis& diagnosis);

    const QVector<GKLogEntry*>& getEntries() const { return entries; }
    /// Writes every entry to the debug channel as "time - text".
    void dump() const;

signals:
    void changed(const GKLogEntry::GKLogEntryType& type, const QString& text);

private:
    void add(GKLogEntry::GKLogEntryType type, const QString& text);

    QVector<GKLogEntry*> entries;
};
