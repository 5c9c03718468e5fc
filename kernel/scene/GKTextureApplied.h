#pragma once
// A texture laid on a face: the texture's name and how often it repeats across and along the face.

#include "kernel/vrxkernel_export.h"

#include <QString>

class GKDataStream;
class GKTextStream;
class QDomNode;

class VRXKERNEL_EXPORT GKTextureApplied
{
public:
    /// No texture: an empty name and no repetitions.
    GKTextureApplied() = default;
    GKTextureApplied(const QString& nameWithPath, int horizontalRepetitions, int verticalRepetitions);

    const QString& getNameWithPath() const { return name; }
    void setNameWithPath(const QString& value) { name = value; }
    int getHorizontalRepetitions() const { return horizontal; }
    void setHorizontalRepetitions(int value) { horizontal = value; }
    int getVerticalRepetitions() const { return vertical; }
    void setVerticalRepetitions(int value) { vertical = value; }
    /// Whether a texture is named at all.
    bool isEmpty() const { return name.isEmpty(); }

    bool operator==(const GKTextureApplied& other) const;
    bool operator!=(const GKTextureApplied& other) const { return !(*this == other); }

    /// The name, then the horizontal and the vertical repetitions as 32-bit integers.
    void store(GKDataStream& stream) const;
    /// Reads what store writes; records of "GKGeoObject" version 1000 or lower carry one more string
    /// after the name, which is skipped.
    void restore(GKDataStream& stream);
    /// "<name>", "<horizontal>" and "<vertical>" lines.
    void storeXML(GKTextStream& stream) const;
    /// Reads the children "name", "horizontal" and "vertical" of node; absent ones keep their values.
    void restoreXML(GKTextStream& stream, const QDomNode& node);

private:
    QString name;
    int horizontal = 0;
    int vertical = 0;
};
