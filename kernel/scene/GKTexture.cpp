#include "kernel/scene/GKTexture.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSystem.h"
#include "kernel/scene/GKTGALoader.h"

#include <QDebug>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QOpenGLContext>
#include <QTextStream>

#include <GL/gl.h>
#include <GL/glu.h>

struct GKTexture::PixelData
{
    GLenum format = GL_RGBA;
    // Already in OpenGL's byte order, bottom row first.
    QImage picture;
    std::unique_ptr<unsigned char[]> tga;
    int tgaWidth = 0;
    int tgaHeight = 0;
    double worldWidth = 0.0;
    double worldHeight = 0.0;

    int width() const { return tga ? tgaWidth : picture.width(); }
    int height() const { return tga ? tgaHeight : picture.height(); }
};

namespace {

// What OpenGL expects of an uploaded picture: RGBA bytes, first row at the bottom.
QImage toGLFormat(const QImage& image)
{
    return image.convertToFormat(QImage::Format_RGBA8888).mirrored();
}

} // namespace

GKTexture::GKTexture() = default;

GKTexture::GKTexture(const QString& textureName, unsigned int textureId)
    : name(textureName)
    , id(textureId)
{
}

GKTexture::GKTexture(const QImage& image, unsigned int textureId)
    : id(textureId)
    , data(new PixelData())
{
    data->picture = toGLFormat(image);
}

GKTexture::~GKTexture() = default;

QString GKTexture::sideFilePath(const QString& picturePath)
{
    const QFileInfo info(picturePath);
    return info.path() + QLatin1Char('/') + info.fileName().section(QLatin1Char('.'), 0, 0)
        + QStringLiteral(".xml");
}

GKTexture::PixelData& GKTexture::pixelData()
{
    if (!data)
        loadPixelData();
    return *data;
}

void GKTexture::loadPixelData()
{
    data.reset(new PixelData());
    if (GKTGALoader::isTGA(name)) {
        int width = 0;
        int height = 0;
        int bits = 0;
        unsigned char* pixels = GKTGALoader::load(name, width, height, bits);
        if (pixels) {
            data->tga.reset(pixels);
            data->tgaWidth = width;
            data->tgaHeight = height;
            data->format = bits == 24 ? GL_RGB : GL_RGBA;
        }
        readSideFile();
        return;
    }
    QImage image;
    if (image.load(name)) {
        data->picture = toGLFormat(image);
        readSideFile();
    } else {
        qWarning("Could not read image file: %s", qPrintable(name));
        QImage white(128, 128, QImage::Format_RGBA8888);
        white.fill(Qt::white);
        data->picture = white;
    }
}

void GKTexture::readSideFile()
{
    QFile file(sideFilePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return;
    QDomDocument document;
    if (!document.setContent(&file))
        return;
    // The root's name is not checked: older side files used others.
    for (QDomNode child = document.documentElement().firstChild(); !child.isNull();
         child = child.nextSibling()) {
        const QString tag = child.nodeName();
        if (tag == QLatin1String("width"))
            data->worldWidth = child.toElement().text().toFloat();
        else if (tag == QLatin1String("height"))
            data->worldHeight = child.toElement().text().toFloat();
    }
}

int GKTexture::getTexWidth()
{
    return pixelData().width();
}

int GKTexture::getTexHeight()
{
    return pixelData().height();
}

double GKTexture::getWidth()
{
    return pixelData().worldWidth;
}

double GKTexture::getHeight()
{
    return pixelData().worldHeight;
}

void GKTexture::setWidthAndHeight(double width, double height)
{
    PixelData& pixels = pixelData();
    pixels.worldWidth = width;
    pixels.worldHeight = height;
    QFile file(sideFilePath(name));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QTextStream out(&file);
        out.setCodec("UTF-16");
        out.setGenerateByteOrderMark(true);
        out << "<textureInfo>\n"
            << QStringLiteral("<width>%1</width>\n").arg(width)
            << QStringLiteral("<height>%1</height>\n").arg(height) << "</textureInfo>\n";
    } else {
        qDebug() << QStringLiteral("XML file for texture <%1> cannot be written").arg(name);
    }
    // Polygons size their texture coordinates by the world size.
    for (GKModel* model : GKSystem::getSystem().getModels()) {
        GKType* polygonType = model ? model->getType(QStringLiteral("GKPolygon")) : nullptr;
        if (!polygonType)
            continue;
        for (const GKCatalog::ObjectMap* objects : model->getCatalog().getUsedSubTypesFromType(polygonType)) {
            for (GKObject* object : *objects)
                object->increaseTick();
        }
    }
}

void GKTexture::enable()
{
    if (!QOpenGLContext::currentContext())
        return;
    if (!name.isEmpty())
        data.reset();
    PixelData& pixels = pixelData();
    if (pixels.width() <= 0 || pixels.height() <= 0)
        return;
    if (id == 0) {
        GLuint generated = 0;
        glGenTextures(1, &generated);
        id = generated;
        if (id == 0)
            return;
    }
    glBindTexture(GL_TEXTURE_2D, id);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const void* bytes = pixels.tga ? static_cast<const void*>(pixels.tga.get())
                                   : static_cast<const void*>(pixels.picture.constBits());
    // Rows of a 24-bit picture are packed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gluBuild2DMipmaps(
        GL_TEXTURE_2D, 4, pixels.width(), pixels.height(), pixels.format, GL_UNSIGNED_BYTE, bytes);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}
