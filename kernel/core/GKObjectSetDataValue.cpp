#include "kernel/core/GKObjectSetDataValue.h"

bool GKObjectsSetDataValue(QList<GKObject*>&, GKColumn*, const QString&) { return false; }
bool GKObjectSetDataValue(GKObject*, GKColumn*, const QString&) { return false; }
QVariant GKColumnValueFromText(const GKColumn*, const QString& text) { return text; }
