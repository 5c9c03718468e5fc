#include "kernel/scene/GKTextureApplied.h"

#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKTextStream.h"

#include <QDomElement>
#include <QDomNode>

GKTextureApplied::GKTextureApplied(const QString& nameWithPath, int horizontalRepetitions, int verticalRepetitions)
    : name(nameWithPath)
    , horizontal(horizontalRepetitions)
    , vertical(verticalRepetitions)
{
}

bool GKTextureApplied::operator==(const GKTextureApplied& other) const
{
    return name == other.name && horizontal == other.horizontal && vertical == other.vertical;
}

void GKTextureApplied::store(GKDataStream& stream) const
{
    stream << name << qint32(horizontal) << qint32(vertical);
}

void GKTextureApplied::restore(GKDataStream& stream)
{
    QString readName;
    stream >> readName;
    if (stream.getTypeVersion(QStringLiteral("GKGeoObject")) <= 1000) {
        // Older records kept a second name here that nothing uses any more.
        QString unused;
        stream >> unused;
    }
    qint32 readHorizontal = 0;
    qint32 readVertical = 0;
    stream >> readHorizontal >> readVertical;
    if (stream.status() != QDataStream::Ok)
        return;
    name = readName;
    horizontal = readHorizontal;
    vertical = readVertical;
}

void GKTextureApplied::storeXML(GKTextStream& stream) const
{
    stream.storeXML(QStringLiteral("<name>%1</name>").arg(name.toHtmlEscaped()));
    stream.storeXML(QStringLiteral("<horizontal>%1</horizontal>").arg(horizontal));
    stream.storeXML(QStringLiteral("<vertical>%1</vertical>").arg(vertical));
}

void GKTextureApplied::restoreXML(GKTextStream&, const QDomNode& node)
{
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        const QString tag = child.nodeName();
        const QString text = child.toElement().text();
        if (tag == QLatin1String("name"))
            name = text;
        else if (tag == QLatin1String("horizontal"))
            horizontal = text.toInt();
        else if (tag == QLatin1String("vertical"))
            vertical = text.toInt();
    }
}
