#pragma once
// Reading of the lists of references that records close with the end marker.

#include "kernel/storage/GKDataStream.h"

/// Reads references up to the end marker, handing each other one (null included) to take; false when
/// the data ran out or was damaged first.
template <typename Take> bool GKReadReferenceList(GKDataStream& stream, Take take)
{
    for (;;) {
        GKObject* object = stream.restoreReference();
        if (stream.status() != QDataStream::Ok)
            return false;
        if (object == GKDataStream::lastItemMark)
            return true;
        take(object);
    }
}
