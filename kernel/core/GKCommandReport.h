#pragma once
// Outcome of preparing a command: 0 runs, positive is an error to log, negative refuses silently.

#include "kernel/vrxkernel_export.h"

#include <QString>

class VRXKERNEL_EXPORT GKCommandReport
{
public:
    GKCommandReport(int code = 0, const QString& message = QString());

    int getCode() const { return code; }
    const QString& getMessage() const { return message; }

private:
    int code;
    QString message;
};
