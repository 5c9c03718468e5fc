#pragma once
// The objects of a type and its sub-types, in catalog order, that a deletion records as referring to the
// deleted object.

#include "kernel/core/GKCatalogVisit.h"

#include <QVector>

/// Every object of the named type (sub-types included) that is a T and for which keep(object) is true.
template <typename T, typename Keep>
QVector<T*> GKObjectsOfType(GKModel* model, const char* typeName, Keep keep)
{
    QVector<T*> found;
    GKForEachObjectOfType(model, QLatin1String(typeName), [&](GKObject* candidate) {
        auto* typed = dynamic_cast<T*>(candidate);
        if (typed && keep(typed))
            found.append(typed);
    });
    return found;
}

class GKScenario;
/// Sets the scenario's strategies and conditions back to the list, in its order.
void GKRestoreStrategiesAndConditions(GKScenario* scenario, const QVector<GKObject*>& list);
