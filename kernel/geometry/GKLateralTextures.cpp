#include "kernel/geometry/GKLateralTextures.h"

#include "kernel/storage/GKDataStream.h"

namespace {
// Key, name length and both repetitions: the least one entry takes.
const qint64 smallestEntryBytes = 16;
} // namespace

void GKStoreLateralTextures(GKDataStream& stream, const QMap<qint32, GKTextureApplied>& textures)
{
    stream << qint32(textures.size());
    for (auto it = textures.constBegin(); it != textures.constEnd(); ++it) {
        stream << it.key();
        it.value().store(stream);
    }
}

bool GKRestoreLateralTextures(GKDataStream& stream, QMap<qint32, GKTextureApplied>& textures)
{
    textures.clear();
    qint32 count = 0;
    stream >> count;
    if (stream.status() != QDataStream::Ok || !stream.checkCount(count, smallestEntryBytes))
        return false;
    for (qint32 i = 0; i < count; ++i) {
        qint32 key = 0;
        stream >> key;
        GKTextureApplied texture;
        texture.restore(stream);
        if (stream.status() != QDataStream::Ok) {
            textures.clear();
            return false;
        }
        textures.insert(key, texture);
    }
    return true;
}

void GKExtendSharedLateralTexture(QMap<qint32, GKTextureApplied>& textures, qint32 sharedKey, int faceCount)
{
    const auto shared = textures.constFind(sharedKey);
    if (shared == textures.constEnd())
        return;
    const GKTextureApplied texture = shared.value();
    for (int face = 0; face < faceCount; ++face) {
        if (!textures.contains(face))
            textures.insert(face, texture);
    }
}
