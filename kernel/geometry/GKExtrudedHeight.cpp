#include "kernel/geometry/GKExtrudedHeight.h"

#include "kernel/core/GKColumn.h"
#include "kernel/core/GKType.h"
#include "kernel/geometry/GKGeoObject.h"
#include "kernel/geometry/GKPoints.h"
#include "kernel/storage/GKDataStream.h"

#include <QVariant>

const GKColumn* GKExtrudedHeightColumn(const GKObject* object, const char* name, const GKColumn* shared)
{
    if (GKType* type = object->getType()) {
        if (GKColumn* own = type->getColumn(QLatin1String(name), GKType::eSearchInSuperTypes))
            return own;
    }
    return shared;
}

bool GKIsExtrudedHeight(const GKObject* object, const GKColumn* column, const char* name, const GKColumn* shared)
{
    return column && column->getStoreType() == GKColumn::eExternal
        && (column == shared || column == GKExtrudedHeightColumn(object, name, shared));
}

void GKFollowExtrudedHeight(GKObject& object, GKPoints& outline, const GKColumn* column, const QVariant& value)
{
    outline.setAltitude(value.toDouble() - object.getDataValueDouble(column));
    object.increaseTick();
}

float GKRestoreOldExtrudedHeight(GKDataStream& stream, GKObject& object, const GKColumn* column)
{
    float height = 0.0f;
    stream >> height;
    if (stream.status() == QDataStream::Ok)
        object.setDataValueDouble(column, double(height));
    return height;
}

void GKConvertOldExtrudedAltitude(GKDataStream& stream, GKGeoObject& object, GKPoints& outline,
                                  const GKColumn* column)
{
    if (stream.getTypeVersion(QStringLiteral("GKGeoObject")) > 1003)
        return;
    const double height = object.getDataValueDouble(column);
    const double altitude = outline.getAltitude() - height;
    // The base step only: reading a record must not mark the object modified.
    object.GKGeoObject::setAltitude(altitude);
    outline.setAltitude(-altitude);
}
