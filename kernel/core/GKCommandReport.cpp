#include "kernel/core/GKCommandReport.h"

GKCommandReport::GKCommandReport(int code, const QString& message)
    : code(code)
    , message(message)
{
}
