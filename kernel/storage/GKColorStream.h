#pragma once
// Colours read from a project stream: Qt takes the colour model byte of its encoding on trust, and a value
// outside its models leaves a colour no code may copy.

#include "kernel/storage/GKDataStream.h"

#include <QColor>
#include <QIODevice>

/// Reads a colour; an unknown colour model marks the stream damaged and leaves the colour as it was.
inline bool GKRestoreColor(GKDataStream& stream, QColor& color)
{
    if (stream.status() != QDataStream::Ok)
        return false;
    if (stream.version() >= QDataStream::Qt_4_0 && stream.device()) {
        const QByteArray model = stream.device()->peek(1);
        if (model.size() == 1
            && (qint8(model[0]) < QColor::Invalid || qint8(model[0]) > QColor::ExtendedRgb)) {
            stream.setStatus(QDataStream::ReadCorruptData);
            return false;
        }
    }
    QColor read;
    stream >> read;
    if (stream.status() != QDataStream::Ok)
        return false;
    color = read;
    return true;
}
