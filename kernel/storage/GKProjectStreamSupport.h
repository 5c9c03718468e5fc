#pragma once
// What the project readers and storers share: the file's fixed numbers, the damage check, the restore
// mark and the bounded uncompression of records. Internal to the kernel library.

#include "kernel/core/GKLog.h"
#include "kernel/core/GKModel.h"
#include "kernel/storage/GKDataStream.h"

#include <QByteArray>
#include <QDebug>

namespace GKProjectStream {
constexpr quint32 magic = 0xF53DA51D;
constexpr unsigned int currentVersion = 1011;
// zlib never expands data by more than about 1032 times: a larger announced length is damage.
constexpr qint64 maxCompressionRatio = 1032;

/// Thrown inside the readers when the data ends early or is corrupt; callers turn it into an error code.
struct Damaged
{
};

/// Throws Damaged, with a log entry naming the section, once the stream has failed.
inline void failIfDamaged(GKDataStream& stream, GKModel& model, const char* section)
{
    if (stream.status() == QDataStream::Ok)
        return;
    qDebug("Project stream damaged in %s at byte %lld", section, stream.device() ? stream.device()->pos() : -1LL);
    model.getLog().addError(
        GKModel::tr("The project data is damaged or incomplete: it cannot be read past the %1.")
            .arg(QLatin1String(section)));
    throw Damaged();
}

/// Qt's compressed form starts with the length it unpacks to; that length is checked before anything is
/// allocated for it.
inline bool uncompress(const QByteArray& data, QByteArray& plain)
{
    if (data.size() < 4)
        return false;
    const quint32 announced = (quint32(uchar(data.at(0))) << 24) | (quint32(uchar(data.at(1))) << 16)
        | (quint32(uchar(data.at(2))) << 8) | quint32(uchar(data.at(3)));
    if (announced == 0 || qint64(announced) > qint64(data.size() - 4) * maxCompressionRatio + 64)
        return false;
    plain = qUncompress(data);
    return !plain.isEmpty();
}

/// The object a reference gave, or null for the end-of-list mark.
inline GKObject* realObject(GKObject* object)
{
    return object == GKDataStream::lastItemMark ? nullptr : object;
}

/// The model is on restore for exactly as long as the mark lives, whatever way the read ends.
class RestoreMark
{
public:
    explicit RestoreMark(GKModel* model)
        : model(model)
    {
        if (model)
            model->setOnRestore(true);
    }
    ~RestoreMark()
    {
        if (model)
            model->setOnRestore(false);
    }
    RestoreMark(const RestoreMark&) = delete;
    RestoreMark& operator=(const RestoreMark&) = delete;

private:
    GKModel* model;
};
} // namespace GKProjectStream
