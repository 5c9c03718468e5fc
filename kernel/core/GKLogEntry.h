#pragma once
// One time-stamped message of a log.

#include "kernel/vrxkernel_export.h"

#include <QDateTime>
#include <QObject>
#include <QString>

class VRXKERNEL_EXPORT GKLogEntry : public QObject
{
    Q_OBJECT
public:
    enum GKLogEntryType { eText = 0, eInfo = 1, eWarning = 2, eError = 3 };

    GKLogEntry();
    GKLogEntry(const QDateTime& time, const GKLogEntryType& type, const QString& text);
    GKLogEntry(const GKLogEntry& other);
    ~GKLogEntry() override;

    const QDateTime& getTime() const { return time; }
    GKLogEntryType getType() const { return type; }
    const QString& getText() const { return text; }

private:
    QDateTime time;
    GKLogEntryType type;
    QString text;
};
