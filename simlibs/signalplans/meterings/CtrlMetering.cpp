#include "simlibs/signalplans/meterings/CtrlMetering.h"

#include "simlibs/signalplans/network/NetMetering.h"

CtrlMetering::CtrlMetering(PlaControl* owner, NetMetering* record)
    : plan(owner)
    , metering(record)
{
}

CtrlMetering::~CtrlMetering() = default;

int CtrlMetering::GetId() const
{
    return metering ? metering->GetId() : 0;
}

void* CtrlMetering::GetKernelMetering() const
{
    return metering ? metering->getKernelMetering() : nullptr;
}
