#include "pathforest/NSPRoute.h"

NSPRoute::NSPRoute(unsigned int origin, unsigned int entranceSection, unsigned int destination,
                   const NSPForest* forest, const NSPTree* tree)
    : sections({entranceSection}), origin(origin), destination(destination)
{
}

NSPRoute::NSPRoute(const NSPRoute& other) = default;
NSPRoute& NSPRoute::operator=(const NSPRoute& other) = default;
NSPRoute::~NSPRoute() = default;

bool NSPRoute::operator==(const NSPRoute& other) const
{
    return sections == other.sections && origin == other.origin && destination == other.destination;
}
