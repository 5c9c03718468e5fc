#pragma once
// Ends a demand object's restore on data it cannot read: the stream is marked damaged and the reason logged.

#include "kernel/core/GKLog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSystem.h"
#include "kernel/storage/GKDataStream.h"

inline bool failDemandRestore(GKDataStream& stream, const QString& text)
{
    stream.setStatus(QDataStream::ReadCorruptData);
    qWarning("%s", qPrintable(text));
    GKLog& log = stream.getModel() ? stream.getModel()->getLog() : GKSystem::getSystem().getLog();
    log.addError(text);
    return false;
}
