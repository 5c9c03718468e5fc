// Stream and XML forms of GKVector.
#include "kernel/geometry/GKVector.h"

#include "kernel/geometry/GKGeometryXml.h"
#include "kernel/storage/GKTextStream.h"

#include <QDataStream>
#include <QDomNode>

void GKVector::storeXML(GKTextStream& stream, const QString& name)
{
    stream.storeXML(getXMLLine(name));
}

void GKVector::restoreXML(GKTextStream& stream, QDomNode& node)
{
    Q_UNUSED(stream);
    setFromXML(node);
}

QString GKVector::getXMLLine(const QString& name) const
{
    return GKXMLCoordinatesLine(name, QStringLiteral("vector"), x, y, z);
}

void GKVector::setFromXML(const QDomNode& node)
{
    double ax = 0.0;
    double ay = 0.0;
    double az = 0.0;
    GKXMLReadCoordinates(node, ax, ay, az);
    set(ax, ay, az);
}

QDataStream& operator<<(QDataStream& stream, const GKVector& v)
{
    stream << v.getX() << v.getY() << v.getZ();
    return stream;
}

QDataStream& operator>>(QDataStream& stream, GKVector& v)
{
    stream >> v.x >> v.y >> v.z;
    v.length = -1.0;
    return stream;
}
