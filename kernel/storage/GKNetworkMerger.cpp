#include "kernel/storage/GKNetworkMerger.h"

#include "kernel/core/GKFolder.h"

#include <QFile>

GKNetworkMerger::GKNetworkMerger(GGui* mainWindow, GKModel* target)
    : GKFilter(mainWindow, target), mergedRootFolder(nullptr)
{
}

GKNetworkMerger::~GKNetworkMerger() = default;

bool GKNetworkMerger::importFromFile(const QString&, GKLayer*, const GKPoint&)
{
    return false;
}

bool GKNetworkMerger::realImport(QFile&, GKDataStream::GKDataStreamMergeMode, GKLayer*, const GKPoint&)
{
    return false;
}

GKFolder* GKNetworkMerger::findFolder(GKFolder*, GKFolder*, GKObject*)
{
    return nullptr;
}

bool GKNetworkMerger::removeFromFolder(GKFolder*, GKObject*)
{
    return false;
}

GKFolder* GKNetworkMerger::findRootFolder(GKFolder*, GKFolder*)
{
    return nullptr;
}

void GKNetworkMerger::moveFolder(GKFolder*, GKFolder*) {}

void GKNetworkMerger::mergeFolders(GKFolder*, GKFolder*) {}

void GKNetworkMerger::mergeFolders(GKFolder*, GKFolder*, GKObject*) {}

void GKNetworkMerger::placeGeoObjectsInLayers() {}

GKFilter* GKNetworkMergerFactory(GGui* gui, GKModel* model)
{
    return new GKNetworkMerger(gui, model);
}
