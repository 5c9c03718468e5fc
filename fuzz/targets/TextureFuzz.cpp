// A texture picture in the TGA form with its side file of world sizes, as a project's textures folder holds
// them. Input layout: two bytes (little-endian) give the side file's length, the side file follows, the
// rest is the picture.
#include "fuzz/FuzzTarget.h"

#include "kernel/scene/GKTGALoader.h"
#include "kernel/scene/GKTexture.h"

#include <QFile>

#include <memory>

namespace {
volatile unsigned int pixelSum = 0;

int fuzzTexture(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::size_t sideSize = qMin<std::size_t>(data[0] | (data[1] << 8), size - 2);
    const QString sideName = vemoraFuzzWriteFile("texture.xml", data + 2, sideSize);
    const QString pictureName = vemoraFuzzWriteFile("texture.tga", data + 2 + sideSize, size - 2 - sideSize);
    {
        GKTexture texture(pictureName, 0);
        texture.getTexWidth();
        texture.getTexHeight();
        texture.getWidth();
        texture.getHeight();
    }
    // Every pixel the loader claims is read: a picture smaller than its header says shows here.
    int width = 0;
    int height = 0;
    int bits = 0;
    std::unique_ptr<unsigned char[]> pixels(GKTGALoader::load(pictureName, width, height, bits));
    if (pixels) {
        const std::size_t bytes = std::size_t(width) * std::size_t(height) * std::size_t(bits / 8);
        unsigned int sum = 0;
        for (std::size_t i = 0; i < bytes; ++i)
            sum += pixels[i];
        pixelSum = sum;
    }
    QFile::remove(sideName);
    return 0;
}
} // namespace

VEMORA_FUZZ_TARGET(texture, fuzzTexture);
