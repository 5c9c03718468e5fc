#include "kernel/network/GKSimEntity.h"

GKSimEntity::GKSimEntity(GKSimEntityType value)
    : type(value)
    , width(0.0)
    , xIni(0.0)
    , xEnd(0.0)
{
}

GKSimEntity::GKSimEntity(const GKSimEntity& other) = default;

GKSimEntity::~GKSimEntity() = default;

GKSimEntity& GKSimEntity::operator=(const GKSimEntity& other)
{
    type = other.type;
    points = other.points;
    width = other.width;
    xIni = other.xIni;
    xEnd = other.xEnd;
    return *this;
}

GKPoint& GKSimEntity::getPoint(int i, bool* valid)
{
    if (valid)
        *valid = i >= 0 && i < points.size();
    return points[i];
}
