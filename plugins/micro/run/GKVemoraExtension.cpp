#include "plugins/micro/run/GKVemoraExtension.h"

#include "kernel/core/GKSimulatorExtensionDescription.h"

void GKVemoraExtension::setTimes(double cycleValue, double initialTimeValue, double warmUpValue)
{
    cycle = cycleValue;
    initialTime = initialTimeValue;
    warmUp = warmUpValue;
}

void* GKVemoraExtensionGetSymbol(const char* name)
{
    return GKSimulatorExtensionGetSymbol(name);
}
