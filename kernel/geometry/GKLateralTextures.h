#pragma once
// Binary record and filling of the per-face texture maps of extruded shapes.

#include "kernel/scene/GKTextureApplied.h"

#include <QMap>

class GKDataStream;

/// The count, then per texture in ascending key order the key (32-bit) and the texture's record.
void GKStoreLateralTextures(GKDataStream& stream, const QMap<qint32, GKTextureApplied>& textures);
/// Reads what GKStoreLateralTextures writes into textures (emptied first); false, with textures
/// empty, when the record is damaged or cut short.
bool GKRestoreLateralTextures(GKDataStream& stream, QMap<qint32, GKTextureApplied>& textures);
/// Gives every face from 0 to faceCount - 1 without a texture a copy of the one under sharedKey, when
/// there is one.
void GKExtendSharedLateralTexture(QMap<qint32, GKTextureApplied>& textures, qint32 sharedKey, int faceCount);
