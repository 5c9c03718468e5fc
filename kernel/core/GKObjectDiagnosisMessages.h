#pragma once
// One message of an object's consistency check, with its severity.

#include "kernel/vrxkernel_export.h"

#include <QString>

class VRXKERNEL_EXPORT GKObjectDiagnosisMessages
{
public:
    /// The log treats any other value as plain text.
    enum GKObjectDiagnosisMessagesType { eInformation = 1, eWarning = 2, eError = 3 };

    GKObjectDiagnosisMessages();
    GKObjectDiagnosisMessages(GKObjectDiagnosisMessagesType type, const QString& text);

    void setMessage(GKObjectDiagnosisMessagesType type, const QString& text);
    GKObjectDiagnosisMessagesType getType() const { return type; }
    QString getText() const { return text; }

private:
    GKObjectDiagnosisMessagesType type;
    QString text;
};
