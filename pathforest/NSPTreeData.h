#pragma once
// One record of a forest's tree assignment table: a tree and the share of a demand that takes it.

#include "pathforest/pathforest_export.h"

class NSPTree;
class QDataStream;

class PATHFOREST_EXPORT NSPTreeData
{
public:
    NSPTreeData() = default;
    NSPTreeData(NSPTree* tree, float percentage, float cost, float travelTime, float distance,
                unsigned int entranceSection);

    /// Same tree object, equal numbers; a percentage, cost, time or distance that is not a
    /// number equals nothing.
    bool operator==(const NSPTreeData& other) const;

    NSPTree* tree = nullptr; // belongs to the forest's trees
    float percentage = 0.0f;
    float cost = 0.0f;
    float travelTime = 0.0f;
    float distance = 0.0f;
    unsigned int entranceSection = 0;
};

/// Writes the record with its tree's id (0 without a tree).
PATHFOREST_EXPORT QDataStream& operator<<(QDataStream& stream, const NSPTreeData& data);
/// Reads the record and finds its tree by id in NSPForest::currentResotringForest (null when the
/// id is 0, unknown, or no forest is being read). Version below 1002: the old form with doubles.
PATHFOREST_EXPORT QDataStream& operator>>(QDataStream& stream, NSPTreeData& data);
