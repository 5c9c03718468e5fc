#pragma once
// Lets tests read what an XML project stream has buffered and seed the objects it has read.

#include "kernel/storage/GKTextStream.h"

class GKTextStreamTestAccess
{
public:
    static const QString& buffer(const GKTextStream& stream) { return stream.textBuffer; }
    static void addObject(GKTextStream& stream, unsigned int id, GKObject* object)
    {
        stream.objectsById.insert(id, object);
    }
    static bool isVerbose(const GKTextStream& stream) { return stream.verbose; }
};
