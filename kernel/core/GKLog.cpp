#include "kernel/core/GKLog.h"

#include "kernel/core/GKObjectDiagnosis.h"

#include <QDebug>
#include <QMetaType>

Q_DECLARE_METATYPE(GKLogEntry::GKLogEntryType)
Q_DECLARE_METATYPE(GKLogEntry)

namespace {
// The meta-types let `changed` cross queued connections; registered by the first log only.
bool registerMetaTypes = true;
}

GKLog::GKLog()
{
    if (registerMetaTypes) {
        qRegisterMetaType<GKLogEntry>("GKLogEntry");
        qRegisterMetaType<GKLogEntry::GKLogEntryType>("GKLogEntry::GKLogEntryType");
        registerMetaTypes = false;
    }
}

GKLog::~GKLog()
{
    qDeleteAll(entries);
}

void GKLog::add(GKLogEntry::GKLogEntryType type, const QString& text)
{
    entries.append(new GKLogEntry(QDateTime::currentDateTime(), type, text));
    emit changed(type, text);
}

void GKLog::addText(const QString& text) { add(GKLogEntry::eText, text); }
void GKLog::addInfo(const QString& text) { add(GKLogEntry::eInfo, text); }
void GKLog::addWarning(const QString& text) { add(GKLogEntry::eWarning, text); }
void GKLog::addError(const QString& text) { add(GKLogEntry::eError, text); }

void GKLog::addDiagnosisMessage(const GKObjectDiagnosis& diagnosis)
{
    for (const GKObjectDiagnosisMessages& message : diagnosis.getMessages()) {
        switch (message.getType()) {
        case GKObjectDiagnosisMessages::eInformation:
            addInfo(message.getText());
            break;
        case GKObjectDiagnosisMessages::eWarning:
            addWarning(message.getText());
            break;
        case GKObjectDiagnosisMessages::eError:
            addError(message.getText());
            break;
        default:
            addText(message.getText());
            break;
        }
    }
}

void GKLog::dump() const
{
    for (const GKLogEntry* entry : entries) {
        qDebug("%s - %s", entry->getTime().toString().toLocal8Bit().constData(),
               entry->getText().toLocal8Bit().constData());
    }
}
