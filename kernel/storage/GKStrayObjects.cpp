#include "kernel/storage/GKStrayObjects.h"

#include "kernel/core/GKObject.h"
#include "kernel/storage/GKDataStream.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

namespace {
// Kept here rather than in the model and the stream: their headers reach most of the tree.
struct Registry
{
    QMutex mutex;
    QHash<const GKModel*, QSet<GKObject*>> strays;
    QHash<const GKDataStream*, QSet<GKObject*>> adopted;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}
} // namespace

void GKStrayObjects::made(const GKDataStream& stream, GKModel* model, GKObject* object)
{
    if (!model || !object)
        return;
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    r.strays[model].insert(object);
    // A new object may sit where an adopted one that its owner deleted sat.
    const auto adopted = r.adopted.find(&stream);
    if (adopted != r.adopted.end())
        adopted->remove(object);
}

bool GKStrayObjects::adopt(const GKDataStream& stream, GKObject* object)
{
    if (!object || object == GKDataStream::lastItemMark)
        return true;
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    QSet<GKObject*>& adopted = r.adopted[&stream];
    if (adopted.contains(object))
        return false;
    const auto strays = r.strays.find(stream.getModel());
    // Not made by this stream (a catalog object, say): not this registry's to give.
    if (strays == r.strays.end() || !strays->remove(object))
        return true;
    adopted.insert(object);
    return true;
}

bool GKStrayObjects::isAdopted(const GKDataStream& stream, GKObject* object)
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    const auto adopted = r.adopted.constFind(&stream);
    return adopted != r.adopted.constEnd() && adopted->contains(object);
}

bool GKStrayObjects::isStray(const GKModel* model, GKObject* object)
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    const auto strays = r.strays.constFind(model);
    return strays != r.strays.constEnd() && strays->contains(object);
}

void GKStrayObjects::release(const GKModel* model, GKObject* object)
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    const auto strays = r.strays.find(model);
    if (strays != r.strays.end())
        strays->remove(object);
}

void GKStrayObjects::streamEnded(const GKDataStream& stream)
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    r.adopted.remove(&stream);
}

void GKStrayObjects::freeAll(const GKModel* model)
{
    QSet<GKObject*> strays;
    {
        Registry& r = registry();
        QMutexLocker lock(&r.mutex);
        strays = r.strays.take(model);
    }
    // Outside the lock: a destructor may release objects of its own.
    qDeleteAll(strays);
}
