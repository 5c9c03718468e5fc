#include "kernel/core/GKObjectDiagnosisMessages.h"

GKObjectDiagnosisMessages::GKObjectDiagnosisMessages() : type(GKObjectDiagnosisMessagesType(0)) {}

GKObjectDiagnosisMessages::GKObjectDiagnosisMessages(GKObjectDiagnosisMessagesType t, const QString& s)
    : type(t), text(s)
{
}

void GKObjectDiagnosisMessages::setMessage(GKObjectDiagnosisMessagesType t, const QString& s)
{
    type = t;
    text = s;
}
