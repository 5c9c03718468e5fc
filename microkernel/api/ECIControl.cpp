// The control API's notification callbacks: forwarded to the control library of the run, when
// one exists.

#include "microkernel/api/QKIApi.h"

#include "simlibs/signalplans/facade/CInterface.h"

void ECISetModifyControlJunctionCallback(ECIJunctionCallback callback, void* context)
{
    if (CInterface* control = CInterface::getCInterface())
        control->SetModifyControlJunctionCallback(callback, context);
}

void ECISetNewControlPlanForControlJunctionCallback(ECIJunctionCallback callback, void* context)
{
    if (CInterface* control = CInterface::getCInterface())
        control->SetNewControlPlanForControlJunctionCallback(callback, context);
}
