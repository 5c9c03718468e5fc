#include "pathforest/NSPHistoricalRoute.h"

#include <QtCore/QDataStream>

NSPHistoricalRoute::NSPHistoricalRoute()
    : odRoute(0)
{
}

NSPHistoricalRoute::NSPHistoricalRoute(const NSPHistoricalRoute& other) = default;

NSPHistoricalRoute& NSPHistoricalRoute::operator=(const NSPHistoricalRoute& other) = default;

NSPHistoricalRoute::~NSPHistoricalRoute() = default;

NSPPath* NSPHistoricalRoute::clone() const
{
    return new NSPHistoricalRoute(*this);
}

void NSPHistoricalRoute::store(QDataStream& stream) const
{
    NSPPath::store(stream);
    stream << quint32(odRoute);
}

void NSPHistoricalRoute::restore(QDataStream& stream)
{
    NSPPath::restore(stream);
    quint32 value = 0;
    stream >> value;
    odRoute = value;
}

void NSPHistoricalRoute::setODRoute(unsigned int value)
{
    odRoute = value;
}

unsigned int NSPHistoricalRoute::getODRoute() const
{
    return odRoute;
}
