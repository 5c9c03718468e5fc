// Stream and XML forms of GKPoint.
#include "kernel/geometry/GKPoint.h"

#include "kernel/geometry/GKGeometryXml.h"
#include "kernel/storage/GKTextStream.h"

#include <QDataStream>
#include <QDomNode>

void GKPoint::storeXML(GKTextStream& stream, const QString& name)
{
    stream.storeXML(getXMLLine(name));
}

void GKPoint::restoreXML(GKTextStream& stream, QDomNode& node)
{
    Q_UNUSED(stream);
    setFromXML(node);
}

QString GKPoint::getXMLLine(const QString& name) const
{
    return GKXMLCoordinatesLine(name, QStringLiteral("point"), x, y, z);
}

void GKPoint::setFromXML(const QDomNode& node)
{
    GKXMLReadCoordinates(node, x, y, z);
}

QDataStream& operator<<(QDataStream& stream, const GKPoint& p)
{
    stream << p.x << p.y << p.z;
    return stream;
}

QDataStream& operator>>(QDataStream& stream, GKPoint& p)
{
    stream >> p.x >> p.y >> p.z;
    return stream;
}
