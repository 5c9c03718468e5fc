#pragma once
// Reading of references in records: single ones, and the lists that records close with the end marker.
// A reader keeps only the kind of object it expects; an object of another kind that the stream made
// for that reference alone has no other owner, so the stream takes it back.

#include "kernel/core/GKObject.h"
#include "kernel/storage/GKDataStream.h"

/// The reference as a T: null for none, the end marker or another kind. An object of another kind goes
/// back to the stream, which deletes it when it made it for this reference alone.
template <typename T> T* GKReferenceAs(GKDataStream& stream, GKObject* object)
{
    if (!object || object == GKDataStream::lastItemMark)
        return nullptr;
    T* kept = dynamic_cast<T*>(object);
    if (!kept)
        stream.discardReference(object);
    return kept;
}

/// Reads one reference as a T (see GKReferenceAs).
template <typename T> T* GKReadReference(GKDataStream& stream)
{
    return GKReferenceAs<T>(stream, stream.restoreReference());
}

/// As GKReferenceAs, with an object this read has already invalidated taken as none.
template <typename T> T* GKValidReferenceAs(GKDataStream& stream, GKObject* object)
{
    return GKReferenceAs<T>(stream, stream.isAnInvalidRestoredObject(object));
}

/// Reads one reference as a T (see GKValidReferenceAs).
template <typename T> T* GKReadValidReference(GKDataStream& stream)
{
    return GKValidReferenceAs<T>(stream, stream.restoreReference());
}

/// As GKValidReferenceAs for a class known by its type name alone (of a library this one only refers to).
inline GKObject* GKValidReferenceOfType(GKDataStream& stream, GKObject* object, const QString& typeName)
{
    GKObject* valid = stream.isAnInvalidRestoredObject(object);
    if (!valid || valid->isA(typeName))
        return valid;
    stream.discardReference(valid);
    return nullptr;
}

/// Reads entries that start with a reference up to the end marker: readEntry gets each reference (null
/// included) and reads the rest of its entry. False when the data ran out or was damaged first.
template <typename ReadEntry> bool GKReadReferenceEntries(GKDataStream& stream, ReadEntry readEntry)
{
    for (;;) {
        GKObject* object = stream.restoreReference();
        if (stream.status() != QDataStream::Ok)
            return false;
        if (object == GKDataStream::lastItemMark)
            return true;
        readEntry(object);
    }
}

/// Reads references up to the end marker, handing each one of kind T to take (see GKReferenceAs for the
/// others). False when the data ran out or was damaged first.
template <typename T, typename Take> bool GKReadReferenceList(GKDataStream& stream, Take take)
{
    return GKReadReferenceEntries(stream, [&stream, &take](GKObject* object) {
        if (T* kept = GKReferenceAs<T>(stream, object))
            take(kept);
    });
}

/// As GKReadReferenceList, with objects this read has already invalidated taken as none.
template <typename T, typename Take> bool GKReadValidReferenceList(GKDataStream& stream, Take take)
{
    return GKReadReferenceEntries(stream, [&stream, &take](GKObject* object) {
        if (T* kept = GKValidReferenceAs<T>(stream, object))
            take(kept);
    });
}
