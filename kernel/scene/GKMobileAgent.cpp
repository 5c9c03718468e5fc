#include "kernel/scene/GKMobileAgent.h"

#include "kernel/storage/GKDataStream.h"

GKMobileAgent::GKMobileAgent()
    : alwaysVertical(false)
{
}

GKMobileAgent::~GKMobileAgent() = default;

void GKMobileAgent::addShape2D(int index, double length, GKVehicleShape2D kind)
{
    if (index < 0)
        return;
    if (shapes2D.size() <= index)
        shapes2D.resize(index + 1);
    shapes2D[index] = Shape2D(length, kind);
}

GKMobileAgent::GKVehicleShape2D GKMobileAgent::getShape2D(int index) const
{
    if (index < 0 || index >= shapes2D.size())
        return eBox;
    return shapes2D.at(index).second;
}

void GKMobileAgent::clearShapes2D()
{
    if (shapes2D.isEmpty())
        shapes2D.append(Shape2D(0.0, eCar));
    else
        shapes2D.resize(1);
}

void GKMobileAgent::store(GKDataStream& stream)
{
    GKObject::store(stream);
    stream << qint8(alwaysVertical ? 1 : 0) << qint32(shapes2D.size());
    for (const Shape2D& shape : shapes2D)
        stream << shape.first << qint32(shape.second);
    stream << qint32(shapes3D.size());
    for (const GKVehicleShape3D& shape : shapes3D)
        shape.store(stream);
}

void GKMobileAgent::restore(GKDataStream& stream)
{
    if (stream.getTypeVersion(QStringLiteral("GKMobileAgent")) <= 1000)
        return;
    GKObject::restore(stream);
    qint8 vertical = 0;
    stream >> vertical;
    alwaysVertical = vertical != 0;
    if (restoreShapes2D(stream))
        restoreShapes3D(stream);
}

bool GKMobileAgent::restoreShapes2D(GKDataStream& stream)
{
    shapes2D.clear();
    qint32 count = 0;
    stream >> count;
    if (stream.status() != QDataStream::Ok || !stream.checkCount(count, 12))
        return false;
    for (qint32 i = 0; i < count; ++i) {
        double length = 0.0;
        qint32 kind = 0;
        stream >> length >> kind;
        if (stream.status() != QDataStream::Ok)
            return false;
        shapes2D.append(Shape2D(length, GKVehicleShape2D(kind)));
    }
    return true;
}

bool GKMobileAgent::restoreShapes3D(GKDataStream& stream)
{
    qint32 count = 0;
    stream >> count;
    // A shape holds three doubles and a count.
    if (stream.status() != QDataStream::Ok || !stream.checkCount(count, 28))
        return false;
    for (qint32 i = 0; i < count; ++i) {
        GKVehicleShape3D shape;
        shape.restore(stream, getModel());
        if (stream.status() != QDataStream::Ok)
            return false;
        shapes3D.append(shape);
    }
    return true;
}
