#include "kernel/scene/GKTGALoader.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <memory>

bool GKTGALoader::isTGA(const QString& path)
{
    return QFileInfo(path).completeSuffix().toLower() == QLatin1String("tga");
}

unsigned char* GKTGALoader::load(const QString& path, int& width, int& height, int& bitsPerPixel)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    unsigned char header[18];
    if (file.read(reinterpret_cast<char*>(header), sizeof(header)) != qint64(sizeof(header)))
        return nullptr;
    const int idLength = header[0];
    const int imageType = header[2];
    width = header[12] | (header[13] << 8);
    height = header[14] | (header[15] << 8);
    bitsPerPixel = header[16];
    const int descriptor = header[17];
    // Only plain and run-length true-colour pictures are read; any other kind is refused before its
    // pixels are allocated.
    if ((bitsPerPixel != 24 && bitsPerPixel != 32) || (imageType != 2 && imageType != 10))
        return nullptr;
    if (idLength > 0 && !file.seek(file.pos() + idLength))
        return nullptr;

    const int bytesPerPixel = bitsPerPixel / 8;
    const qint64 pixelCount = qint64(width) * height;
    const qint64 size = pixelCount * bytesPerPixel;
    // Never allocate more than the file could fill: a header may claim any size.
    if (imageType == 2 && size > file.size())
        return nullptr;
    if (imageType == 10 && pixelCount > file.size() * 128)
        return nullptr;
    std::unique_ptr<unsigned char[]> pixels(new unsigned char[size_t(size > 0 ? size : 1)]);

    if (imageType == 2) {
        if (file.read(reinterpret_cast<char*>(pixels.get()), size) != size)
            return nullptr;
    } else if (imageType == 10) {
        qint64 filled = 0;
        unsigned char pixel[4];
        while (filled < pixelCount) {
            char packet = 0;
            if (!file.getChar(&packet))
                return nullptr;
            const int packetHeader = static_cast<unsigned char>(packet);
            if (packetHeader & 0x80) {
                const int count = (packetHeader - 128) + 1;
                if (file.read(reinterpret_cast<char*>(pixel), bytesPerPixel) != bytesPerPixel)
                    return nullptr;
                for (int i = 0; i < count && filled < pixelCount; ++i, ++filled)
                    std::memcpy(pixels.get() + filled * bytesPerPixel, pixel, size_t(bytesPerPixel));
            } else {
                const int count = packetHeader + 1;
                for (int i = 0; i < count; ++i) {
                    if (file.read(reinterpret_cast<char*>(pixel), bytesPerPixel) != bytesPerPixel)
                        return nullptr;
                    // Pixels past the picture are read and dropped.
                    if (filled < pixelCount)
                        std::memcpy(pixels.get() + filled++ * bytesPerPixel, pixel, size_t(bytesPerPixel));
                }
            }
        }
    } else {
        return nullptr;
    }

    for (qint64 i = 0; i < pixelCount; ++i)
        std::swap(pixels[size_t(i * bytesPerPixel)], pixels[size_t(i * bytesPerPixel + 2)]);

    const bool topOrigin = (descriptor & 0x20) != 0;
    const bool rightToLeft = (descriptor & 0x10) != 0;
    if (topOrigin && !rightToLeft && height > 1) {
        const size_t rowSize = size_t(width) * size_t(bytesPerPixel);
        std::unique_ptr<unsigned char[]> row(new unsigned char[rowSize > 0 ? rowSize : 1]);
        for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
            unsigned char* a = pixels.get() + size_t(top) * rowSize;
            unsigned char* b = pixels.get() + size_t(bottom) * rowSize;
            std::memcpy(row.get(), a, rowSize);
            std::memcpy(a, b, rowSize);
            std::memcpy(b, row.get(), rowSize);
        }
    }
    return pixels.release();
}
