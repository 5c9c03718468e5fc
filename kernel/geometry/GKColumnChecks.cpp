#include "kernel/geometry/GKColumnChecks.h"

#include "kernel/core/GKModel.h"

GKColumn* GKModelColumn(const GKObject* object, GKColumn* staticColumn, const char* internalName)
{
    // The static column may belong to a model closed since: it is only used for an object without model.
    GKModel* model = object ? object->getModel() : nullptr;
    return model ? model->getColumn(QLatin1String(internalName)) : staticColumn;
}
