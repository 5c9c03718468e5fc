#include "kernel/core/GKObjectDiagnosis.h"

GKObjectDiagnosis::GKObjectDiagnosis() : target(nullptr) {}

void GKObjectDiagnosis::addMessage(const GKObjectDiagnosisMessages& message)
{
    messages.append(message);
}

void GKObjectDiagnosis::addMessage(GKObjectDiagnosisMessages::GKObjectDiagnosisMessagesType type,
                                   const QString& text)
{
    messages.append(GKObjectDiagnosisMessages(type, text));
}
