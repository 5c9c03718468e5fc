// Stand-ins for the stream's object-model look-ups while the object model is not part of the
// build: no model means no type, column or new id, and errors go to the debug channel.
// GKDataStreamObjects.cpp holds the real bodies; this file goes when that one joins the build.
#include "kernel/storage/GKDataStream.h"

#include <QDebug>

bool GKDataStream::modelTypeVersion(const QString&, unsigned int*) const
{
    return false;
}

GKColumn* GKDataStream::findModelColumn(const QString&) const
{
    return nullptr;
}

bool GKDataStream::newModelId(unsigned int*)
{
    return false;
}

void GKDataStream::logError(const QString& text) const
{
    qWarning("%s", text.toLocal8Bit().constData());
}

void GKDataStream::endTask()
{
    task = nullptr;
}
