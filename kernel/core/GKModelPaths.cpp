// GKModel: finding files that moved with or away from the project.
#include "kernel/core/GKModel.h"

#include <QDir>

bool GKModel::checkAndFixPath(QString&, const QString&) { return false; }
void GKModel::addSubDirsToSearchPath(QDir) {}
