// The part of the database description that reads the model.
#include "kernel/storage/GKDataBaseInfo.h"

#include "kernel/core/GKModel.h"

QString GKDataBaseInfo::getDatabaseName(GKModel* model) const
{
    return model ? getDatabaseNameForProject(model->getDocumentFileName()) : databaseName;
}
