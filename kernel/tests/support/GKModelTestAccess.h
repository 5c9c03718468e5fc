#pragma once
// Lets tests run the model's private folder rearrangements and look at its search paths.

#include "kernel/core/GKModel.h"

#include <QDir>

class GKModelTestAccess
{
public:
    static void createFolderForAllObjectsThatNeedIt(GKModel& model) { model.createFolderForAllObjectsThatNeedIt(); }
    static void relocateFolders(GKModel& model) { model.relocateFolders(); }
    static void relocateObjectsInViewStylesFolder(GKModel& model) { model.relocateObjectsInViewStylesFolder(); }
    static void relocateObjectsInViewModesFolder(GKModel& model) { model.relocateObjectsInViewModesFolder(); }
    static void relocateScenarios(GKModel& model)
    {
        model.relocateScenariosInFoldersOrProblemNets(QStringLiteral("GKModel::top::scenarios"),
                                                      QStringLiteral("GKProblemNet::top::scenarios"));
    }
    static const QStringList& searchPaths(const GKModel& model) { return model.searchPaths; }
    static const QMap<GKObject*, QVector<GKObject*>>& objectInterests(const GKModel& model)
    {
        return model.objectInterests;
    }
};
