#pragma once
// The "Sub-Network" column that demand types declare: internal, not editable, offering sub-networks.

#include "kernel/core/GKColumn.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKType.h"

/// Adds the column; without a sub-network type in the model the debug output names the initialiser.
inline GKColumn* addSubNetworkColumn(
    GKModel* model, GKType* type, const QString& name, const QString& userName, const char* initialiser)
{
    GKColumn* column = type->addColumn(name, userName, GKColumn::Object, GKColumn::eInternal, false);
    if (!column)
        return column;
    column->setEditable(false);
    GKType* problemNetType = model ? model->getType(QStringLiteral("GKProblemNet")) : nullptr;
    if (problemNetType)
        column->setObjectType(problemNetType);
    else
        qDebug("%s, GKProblemNet type not found", initialiser);
    return column;
}
