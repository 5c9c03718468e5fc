#pragma once
// Objects of a kind kept outside the catalog (connections, signal groups) that a read made for a reference.
// Until a reader takes one as its owner the model holds it, so that one no owner takes (a damaged file) is
// freed when the model closes, and one two owners' lists name (a damaged file too) gets one owner only.

#include "kernel/vrxkernel_export.h"

class GKDataStream;
class GKModel;
class GKObject;

class VRXKERNEL_EXPORT GKStrayObjects
{
public:
    /// The stream made the object for a reference: the model holds it until an owner adopts it.
    static void made(const GKDataStream& stream, GKModel* model, GKObject* object);
    /// For a reference its reader keeps as the object's owner (deleting it with itself). False for an
    /// object the stream made that another owner took already: the reader must not keep it.
    static bool adopt(const GKDataStream& stream, GKObject* object);
    static bool isAdopted(const GKDataStream& stream, GKObject* object);
    /// True while the model holds the object for want of an owner.
    static bool isStray(const GKModel* model, GKObject* object);
    /// The model no longer holds the object: whoever releases it deletes it.
    static void release(const GKModel* model, GKObject* object);
    /// The stream's read is over: what it made and nobody adopted stays with the model.
    static void streamEnded(const GKDataStream& stream);
    /// The model closes after its catalog's objects, which may refer to these, are gone.
    static void freeAll(const GKModel* model);
};
