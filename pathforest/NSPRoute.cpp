#include "pathforest/NSPRoute.h"

#include "pathforest/NSPForest.h"
#include "pathforest/NSPTree.h"

NSPRoute::NSPRoute(unsigned int origin, unsigned int entranceSection, unsigned int destination,
                   const NSPForest* forest, const NSPTree* tree)
    : sections({entranceSection}), origin(origin), destination(destination)
{
    if (!forest || !tree)
        return;
    // Every step of a path that ends leaves from a different position, so no route has more
    // steps than the forest has positions; a damaged tree that leads in a circle stops there.
    const unsigned int maxSteps = forest->getNbSections();
    unsigned int section = entranceSection;
    for (unsigned int step = 0; step < maxSteps; ++step) {
        const int position = forest->getSectionPosition(section);
        const signed char k = tree->getNext(static_cast<unsigned int>(position));
        const int next = forest->getSectionIdFromId(section, k);
        if (next == -1)
            break;
        section = static_cast<unsigned int>(next);
        sections.append(section);
    }
}

NSPRoute::NSPRoute(const NSPRoute& other) = default;
NSPRoute& NSPRoute::operator=(const NSPRoute& other) = default;
NSPRoute::~NSPRoute() = default;

bool NSPRoute::operator==(const NSPRoute& other) const
{
    return sections == other.sections && origin == other.origin && destination == other.destination;
}
