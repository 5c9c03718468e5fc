#pragma once
// Walks over the catalog's objects of a type and its sub-types, in catalog order.

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKModel.h"

/// Calls visit with every object of the named type and of its sub-types, in catalog order.
template <typename Visit>
void GKForEachObjectOfType(const GKModel* model, const QString& typeName, Visit visit)
{
    GKType* type = model ? model->getType(typeName) : nullptr;
    if (!type)
        return;
    for (const GKCatalog::ObjectMap* objects : model->getCatalog().getUsedSubTypesFromType(type)) {
        for (GKObject* object : *objects)
            visit(object);
    }
}

/// The first object, in that order, for which accept answers true; null when none does.
template <typename Accept>
GKObject* GKFindObjectOfType(const GKModel* model, const QString& typeName, Accept accept)
{
    GKType* type = model ? model->getType(typeName) : nullptr;
    if (!type)
        return nullptr;
    for (const GKCatalog::ObjectMap* objects : model->getCatalog().getUsedSubTypesFromType(type)) {
        for (GKObject* object : *objects) {
            if (accept(object))
                return object;
        }
    }
    return nullptr;
}
