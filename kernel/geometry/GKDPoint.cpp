#include "kernel/geometry/GKDPoint.h"

#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/geometry/GKLayer.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKTextStream.h"

#include <QDomNode>

VRX_DECLARE_TYPE(GKDPoint)

GKDPoint::GKDPoint() = default;

GKDPoint::GKDPoint(const GKDPoint& other)
    : GKGeoObject(other)
    , position(other.position)
{
}

GKDPoint& GKDPoint::operator=(const GKDPoint& other)
{
    if (this == &other)
        return *this;
    GKGeoObject::operator=(other);
    position = other.position;
    return *this;
}

GKDPoint::~GKDPoint() = default;

void GKDPoint::setPosition(const GKPoint& value)
{
    position.x = value.x;
    position.y = value.y;
    position.z = value.z;
    increaseTick();
}

void GKDPoint::translate(const GKPoint& offset)
{
    position += offset;
    increaseTick();
}

void GKDPoint::rotate(const GKPoint& centre, double angle)
{
    position.rotate2DThis(centre, angle);
    increaseTick();
}

double GKDPoint::getAltitude() const
{
    return position.z;
}

void GKDPoint::setAltitude(double value)
{
    position.z = value;
    setStatus(eModified);
}

GKPoint GKDPoint::positionInMeters() const
{
    // Without a layer the position is taken as it is rather than failing.
    GKLayer* owner = getLayer();
    if (!owner || owner->getUnits() == eGKSizeMeters)
        return position;
    return owner->toMeters(position);
}

GKBBox GKDPoint::getBBox() const
{
    GKBBox box;
    box.expand3D(positionInMeters());
    return box;
}

GKObjectDelCmd* GKDPoint::getDelCmd()
{
    auto* command = new GKObjectDelCmd();
    return GKObjectDelCmd::prepare(command, this);
}

GKObject* GKDPoint::clone() const
{
    GKObject* copy = GKGeoObject::clone();
    if (auto* point = dynamic_cast<GKDPoint*>(copy))
        point->position = position;
    return copy;
}

void GKDPoint::store(GKDataStream& stream)
{
    GKGeoObject::store(stream);
    stream.storeGeometry(this, position);
}

void GKDPoint::restore(GKDataStream& stream)
{
    GKGeoObject::restore(stream);
    stream.restoreGeometry(this, position);
}

void GKDPoint::storeXML(GKTextStream& stream)
{
    GKGeoObject::storeXML(stream);
    // Every digit a coordinate needs to read back the same double.
    stream.storeXML(position.getXMLLine());
}

void GKDPoint::restoreXML(GKTextStream& stream, QDomNode& node)
{
    GKGeoObject::restoreXML(stream, node);
    const QDomNode point = node.namedItem(QStringLiteral("point"));
    if (!point.isNull())
        position.setFromXML(point);
}

GKObject* GKDPointFactory(GKModel*, GKType*)
{
    return new GKDPoint();
}
