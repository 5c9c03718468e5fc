// Stream and XML forms of GKPoint.
#include "kernel/geometry/GKPoint.h"

#include "kernel/geometry/GKGeometryXml.h"

#include <QDataStream>
#include <QDebug>
#include <QDomNode>

void GKPoint::storeXML(GKTextStream& stream, const QString& name)
{
    // Not yet joined to the XML project stream, whose storeXML (one line) will take getXMLLine(name).
    Q_UNUSED(stream);
    qWarning("GKPoint::storeXML: no XML project stream; not written: %s", qPrintable(getXMLLine(name)));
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
