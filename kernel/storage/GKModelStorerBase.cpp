#include "kernel/storage/GKModelStorerBase.h"

#include "kernel/storage/GKDataStream.h"

GKModelStorerBase::GKModelStorerBase()
    : model(nullptr)
{
}

GKModelStorerBase::~GKModelStorerBase() = default;

void GKModelStorerBase::postRestoreData(GKDataStream&) {}
