#pragma once
// One texture of the 3D scene: the picture's pixels, its OpenGL name and the world size one copy covers.

#include "kernel/vrxkernel_export.h"

#include <QString>

#include <memory>

class QImage;

class VRXKERNEL_EXPORT GKTexture
{
public:
    GKTexture();
    /// The texture of a picture file, read on first use.
    GKTexture(const QString& name, unsigned int id);
    /// The texture of a picture in memory, converted at once; it has no side file.
    GKTexture(const QImage& image, unsigned int id);
    /// The OpenGL texture name is left alone: the context that owns it may be gone.
    ~GKTexture();
    GKTexture(const GKTexture&) = delete;
    GKTexture& operator=(const GKTexture&) = delete;

    const QString& getName() const { return name; }
    unsigned int getId() const { return id; }
    /// The picture's size in pixels.
    int getTexWidth();
    int getTexHeight();
    /// The world size of one copy of the picture, in metres; 0 when the side file does not give it.
    double getWidth();
    double getHeight();
    /// Keeps the world size and writes it to the side file; every polygon of every open model is redrawn.
    void setWidthAndHeight(double width, double height);

    /// Uploads the picture with its mipmaps into the current OpenGL context; nothing without one.
    void enable();

    /// The side file of a picture: its folder, its name up to the first dot, and ".xml".
    static QString sideFilePath(const QString& picturePath);

private:
    struct PixelData;
    void loadPixelData();
    PixelData& pixelData();
    void readSideFile();

    QString name;
    unsigned int id = 0;
    std::unique_ptr<PixelData> data;
};
