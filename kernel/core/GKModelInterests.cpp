// GKModel: which objects depend on which, and telling them when an object goes without a command.
#include "kernel/core/GKModel.h"

#include "kernel/core/GKType.h"

#include <QMutexLocker>

void GKModel::registerInterest(GKObject* object, GKObject* interested)
{
    if (!object)
        return;
    QMutexLocker lock(&mutex);
    QVector<GKObject*>& list = objectInterests[object];
    if (!list.contains(interested))
        list.append(interested);
}

void GKModel::unregisterInterest(GKObject* object, GKObject* interested)
{
    QVector<GKObject*>& list = objectInterests[object];
    const int index = list.indexOf(interested);
    if (index >= 0)
        list.remove(index);
}

void GKModel::unregisterInterests(GKObject* object, GKType* type)
{
    QVector<GKObject*>& list = objectInterests[object];
    QVector<GKObject*> kept;
    kept.reserve(list.size());
    for (GKObject* interested : list) {
        if (!interested || !interested->getType() || !interested->getType()->inherits(type))
            kept.append(interested);
    }
    list = kept;
}

void GKModel::registerInterestInType(GKType* type, GKObject* interested)
{
    QVector<GKObject*>& list = typeInterests[type];
    if (!list.contains(interested))
        list.append(interested);
}

void GKModel::unregisterInterestInType(GKType* type, GKObject* interested)
{
    QVector<GKObject*>& list = typeInterests[type];
    const int index = list.indexOf(interested);
    if (index >= 0)
        list.remove(index);
}

void GKModel::nonCommandObjectRemoved(GKObject* removed)
{
    // A copy: an interested object may change the map while it is told.
    const QVector<GKObject*> interested = objectInterests.value(removed);
    for (GKObject* object : interested) {
        if (object)
            object->nonCommandObjectRemoved(removed);
    }
    objectInterests.remove(removed);
}
