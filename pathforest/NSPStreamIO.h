#pragma once
// Numbers, strings and checked counts of path-forest streams, independent of the stream's
// floating-point setting.

#include <QtCore/QDataStream>
#include <QtCore/QIODevice>
#include <QtCore/QString>

#include <cfloat>
#include <cmath>
#include <cstring>

class NSPStreamIO
{
public:
    /// First word of a path-forest stream.
    static constexpr quint32 magic = 0xF3F5CAFDu;
    /// The layout that is written; streams of a lower version hold records in their old forms.
    static constexpr qint32 currentLayout = 1002;

    /// Largest array that Qt's containers hold (their sizes are int).
    static constexpr qint64 maxArrayBytes = 0x7FFFFFFF - 64;

    static bool ok(const QDataStream& stream) { return stream.status() == QDataStream::Ok; }
    static bool oldForms(const QDataStream& stream) { return stream.version() < currentLayout; }

    static void writeF32(QDataStream& stream, float value)
    {
        quint32 bits;
        std::memcpy(&bits, &value, sizeof bits);
        stream << bits;
    }

    static float readF32(QDataStream& stream)
    {
        quint32 bits = 0;
        stream >> bits;
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    /// An eight-byte double narrowed to float; values beyond the float range become infinite.
    static float readF64AsFloat(QDataStream& stream)
    {
        quint64 bits = 0;
        stream >> bits;
        double value;
        std::memcpy(&value, &bits, sizeof value);
        if (std::isfinite(value) && std::fabs(value) > double(FLT_MAX))
            return value > 0 ? HUGE_VALF : -HUGE_VALF;
        return float(value);
    }

    /// A float in the current (four bytes) or the old (eight bytes) form.
    static float readReal(QDataStream& stream, bool old)
    {
        return old ? readF64AsFloat(stream) : readF32(stream);
    }

    /// Bytes the stream still holds.
    static qint64 remaining(const QDataStream& stream)
    {
        const QIODevice* device = stream.device();
        return device ? device->bytesAvailable() : 0;
    }

    /// Reads a count and checks that as many items of at least itemBytes each fit in what
    /// remains, and that an array of as many items of elementBytes each can be held; a count that
    /// fails either marks the stream corrupt and gives false.
    static bool readCount(QDataStream& stream, qint64 itemBytes, quint32& count, qint64 elementBytes = 0)
    {
        count = 0;
        quint32 n = 0;
        stream >> n;
        if (!ok(stream))
            return false;
        if (qint64(n) * itemBytes > remaining(stream) || qint64(n) * elementBytes > maxArrayBytes) {
            stream.setStatus(QDataStream::ReadCorruptData);
            return false;
        }
        count = n;
        return true;
    }

    /// A u32 length in bytes (all bits set for a null string), then UTF-16 code units.
    static void writeString(QDataStream& stream, const QString& text)
    {
        if (text.isNull()) {
            stream << quint32(0xFFFFFFFFu);
            return;
        }
        stream << quint32(text.size() * 2);
        for (const QChar c : text)
            stream << quint16(c.unicode());
    }

    static QString readString(QDataStream& stream)
    {
        quint32 bytes = 0;
        stream >> bytes;
        if (!ok(stream) || bytes == 0xFFFFFFFFu)
            return QString();
        if ((bytes & 1u) || qint64(bytes) > remaining(stream)) {
            stream.setStatus(QDataStream::ReadCorruptData);
            return QString();
        }
        QString text(int(bytes / 2), Qt::Uninitialized);
        for (int i = 0; i < text.size(); ++i) {
            quint16 unit = 0;
            stream >> unit;
            text[i] = QChar(unit);
        }
        return ok(stream) ? text : QString();
    }
};
