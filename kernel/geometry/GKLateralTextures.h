#pragma once
// Binary record of the per-face texture maps of extruded shapes.

#include "kernel/scene/GKTextureApplied.h"

#include <QMap>

class GKDataStream;

/// The count, then per texture in ascending key order the key (32-bit) and the texture's record.
void GKStoreLateralTextures(GKDataStream& stream, const QMap<qint32, GKTextureApplied>& textures);
/// Reads what GKStoreLateralTextures writes into textures (emptied first); false, with textures
/// empty, when the record is damaged or cut short.
bool GKRestoreLateralTextures(GKDataStream& stream, QMap<qint32, GKTextureApplied>& textures);
