#include "kernel/core/GKLogEntry.h"

GKLogEntry::GKLogEntry() : QObject(), time(QDateTime::currentDateTime()), type(eInfo) {}

GKLogEntry::GKLogEntry(const QDateTime& t, const GKLogEntryType& k, const QString& s)
    : QObject(), time(t), type(k), text(s)
{
}

GKLogEntry::GKLogEntry(const GKLogEntry& other)
    : QObject(), time(other.time), type(other.type), text(other.text)
{
}

GKLogEntry::~GKLogEntry() = default;
