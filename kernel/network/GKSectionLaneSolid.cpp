#include "kernel/network/GKSectionLaneSolid.h"

#include "kernel/geometry/GKGeometryXml.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKTextStream.h"

#include <QDomNode>

GKSectionLaneSolid::GKSectionLaneSolid()
    : selectedFlag(false)
    , position(0.0)
    , length(0.0)
    , lineType(eSolidLine)
{
}

GKSectionLaneSolid::~GKSectionLaneSolid() = default;

void GKSectionLaneSolid::store(GKDataStream& stream) const
{
    stream << position << length << qint32(lineType);
}

void GKSectionLaneSolid::restore(GKDataStream& stream)
{
    qint32 type = 0;
    stream >> position >> length >> type;
    lineType = GKSectionLaneSolidLineType(type);
}

void GKSectionLaneSolid::storeXML(GKTextStream& stream)
{
    // Every digit the value needs to read back the same.
    stream.storeXML(QStringLiteral("<pos>%1</pos>").arg(GKXMLNumber(position)));
    stream.storeXML(QStringLiteral("<length>%1</length>").arg(GKXMLNumber(length)));
    stream.storeXML(QStringLiteral("<lineType>%1</lineType>").arg(qint32(lineType)));
}

void GKSectionLaneSolid::restoreXML(GKTextStream&, QDomNode& node)
{
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        const QString name = child.nodeName();
        const QString text = child.firstChild().nodeValue();
        if (name == QLatin1String("pos"))
            position = text.toDouble();
        else if (name == QLatin1String("length"))
            length = text.toDouble();
        else if (name == QLatin1String("lineType"))
            lineType = GKSectionLaneSolidLineType(text.toInt());
    }
}
