#pragma once
// Base of the control library's owned records.

#include "simlibs/basecontainers/RAZeziObject.h"
#include "simlibs/signalplans/signalplans_export.h"

class SIGNALPLANS_EXPORT ControlBaseObject : public RAZeziObject
{
public:
    ControlBaseObject() = default;
    ~ControlBaseObject() override;
};
