// Reading a binary project stream into the model, merging one into it, and the copy header.
#include "kernel/core/GKModel.h"

#include "kernel/storage/GKDataStream.h"

void GKModel::restoreData(GKDataStream&, unsigned int*) {}
void GKModel::finishRestore(unsigned int) {}
GKFolder* GKModel::repairRootFolder() { return getRootFolder(); }

void GKModel::restore(GKDataStream& stream)
{
    unsigned int version = 0;
    restoreData(stream, &version);
    finishRestore(version);
}
void GKModel::merge(GKDataStream&) {}
void GKModel::initStreamCopyWithTypesAndColumns(GKDataStream&) const {}
bool GKModel::initPasteTypesAndColumnsFromStream(GKDataStream&) { return false; }
void GKModel::internalRestore(GKDataStream&, bool, unsigned int*) {}
void GKModel::oldInternalRestore(GKDataStream&, bool, int) {}
void GKModel::postRestoreData(GKDataStream&) {}
