#pragma once
// Result of an object's consistency check: messages that the log turns into entries.

#include "kernel/core/GKObjectDiagnosisMessages.h"
#include "kernel/vrxkernel_export.h"

#include <QVector>

class GKObject;

class VRXKERNEL_EXPORT GKObjectDiagnosis
{
public:
    GKObjectDiagnosis();

    void addMessage(const GKObjectDiagnosisMessages& message);
    void addMessage(GKObjectDiagnosisMessages::GKObjectDiagnosisMessagesType type, const QString& text);
    bool isEmpty() const { return messages.isEmpty(); }
    const QVector<GKObjectDiagnosisMessages>& getMessages() const { return messages; }
    const GKObject* getTarget() const { return target; }
    void setTarget(const GKObject* value) { target = value; }

private:
    const GKObject* target;
    QVector<GKObjectDiagnosisMessages> messages;
};
