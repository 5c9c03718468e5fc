#pragma once
// A tree id with an amount of use, kept only in its stream form.

#include "pathforest/pathforest_export.h"

class QDataStream;

class PATHFOREST_EXPORT NSPTreeUse
{
public:
    NSPTreeUse() = default;
    NSPTreeUse(unsigned int treeId, float use);

    /// Writes the tree id and the use as a single-precision number.
    void store(QDataStream& stream) const;
    /// Reads what store writes; streams of a version below 1002 hold the use as a double.
    void restore(QDataStream& stream);

    unsigned int treeId = 0;
    float use = 0.0f;
};
