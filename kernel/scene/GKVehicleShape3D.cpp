#include "kernel/scene/GKVehicleShape3D.h"

#include "kernel/storage/GKDataStream.h"

GKVehicleArticulatedPart3D::GKVehicleArticulatedPart3D()
    : model(nullptr)
{
}

GKVehicleArticulatedPart3D::GKVehicleArticulatedPart3D(const QString& name, GKModel* value)
    : model(value)
    , shapeName(name)
{
}

void GKVehicleArticulatedPart3D::store(GKDataStream& stream) const
{
    stream << shapeName;
}

void GKVehicleArticulatedPart3D::restore(GKDataStream& stream, GKModel* value)
{
    model = value;
    stream >> shapeName;
    // Older vehicle records kept a scale after the name.
    if (stream.getTypeVersion(QStringLiteral("GKVehicle")) < 1004) {
        double unused = 0.0;
        stream >> unused;
    }
}

GKVehicleShape3D::GKVehicleShape3D()
    : from(0.0)
    , to(0.0)
    , percentage(100.0)
    , model(nullptr)
{
}

void GKVehicleShape3D::addPart(const QString& name)
{
    parts.append(GKVehicleArticulatedPart3D(name, model));
}

void GKVehicleShape3D::setPart(int index, const GKVehicleArticulatedPart3D& part)
{
    if (index < 0)
        return;
    if (parts.size() <= index)
        parts.resize(index + 1);
    parts[index] = part;
}

void GKVehicleShape3D::setPartShapeName(int index, const QString& name)
{
    if (index < 0)
        return;
    if (parts.size() <= index)
        parts.resize(index + 1);
    parts[index].setShapeName(name);
}

void GKVehicleShape3D::removePart(int index)
{
    if (parts.isEmpty() || index < 0)
        return;
    parts.remove(qMin(index, parts.size() - 1));
}

void GKVehicleShape3D::store(GKDataStream& stream) const
{
    stream << from << to << percentage << qint32(parts.size());
    for (const GKVehicleArticulatedPart3D& part : parts)
        part.store(stream);
}

void GKVehicleShape3D::restore(GKDataStream& stream, GKModel* value)
{
    model = value;
    qint32 count = 0;
    stream >> from >> to >> percentage >> count;
    parts.clear();
    // A part is at least the length of an empty string.
    if (stream.status() != QDataStream::Ok || !stream.checkCount(count, 4))
        return;
    parts.resize(count);
    for (GKVehicleArticulatedPart3D& part : parts) {
        part.restore(stream, model);
        if (stream.status() != QDataStream::Ok) {
            parts.clear();
            return;
        }
    }
}
