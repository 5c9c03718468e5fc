#pragma once
// Section list of a forest tree's path from an entrance section, with its origin and destination.

#include "pathforest/pathforest_export.h"

#include <QList>

class NSPForest;
class NSPTree;

class PATHFOREST_EXPORT NSPRoute
{
public:
    /// Follows the tree from the entrance section until the path ends.
    NSPRoute(unsigned int origin, unsigned int entranceSection, unsigned int destination,
             const NSPForest* forest, const NSPTree* tree);
    NSPRoute(const NSPRoute& other);
    NSPRoute& operator=(const NSPRoute& other);
    ~NSPRoute();

    /// Equal sections in the same order, equal origin and destination.
    bool operator==(const NSPRoute& other) const;

    /// Section ids in path order, the entrance section first.
    QList<quint32> sections;
    quint32 origin;
    quint32 destination;
};
