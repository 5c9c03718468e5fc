#include "kernel/demand/GKTrafficDemandBase.h"

GKTrafficDemandBase::GKTrafficDemandBase() = default;
GKTrafficDemandBase::~GKTrafficDemandBase() = default;

void GKTrafficDemandBase::store(GKDataStream& stream)
{
    GKObject::store(stream);
}

void GKTrafficDemandBase::restore(GKDataStream& stream)
{
    GKObject::restore(stream);
}
