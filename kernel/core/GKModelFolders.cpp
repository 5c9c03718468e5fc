// GKModel: standard folders of the project tree.
#include "kernel/core/GKModel.h"

void GKModel::putObjectsInFolder(const QString&, const QString&) {}
void GKModel::createFolderForAllObjectsThatNeedIt() {}
void GKModel::relocateObjectsInFolders(const QString&, const QString&) {}
void GKModel::relocateScenariosInFoldersOrProblemNets(const QString&, const QString&) {}
void GKModel::relocateCentroidConfsInFoldersOrProblemNets(const QString&, const QString&) {}
void GKModel::relocateTrafficStatesInFoldersOrProblemNets(const QString&, const QString&) {}
void GKModel::relocateTrafficDemandsInFoldersOrProblemNets(const QString&, const QString&) {}
void GKModel::relocateObjectsInViewStylesFolder() {}
void GKModel::relocateObjectsInViewModesFolder() {}
void GKModel::relocateFolders() {}
