#pragma once
// Facts about the computer the program runs on, asked anew on every call.

#include "kernel/vrxkernel_export.h"

#include <QString>

class VRXKERNEL_EXPORT GKComputerInfo
{
public:
    static QString computerName();
    /// First IPv4 address of the host, "127.0.0.1" when the host name cannot be resolved.
    static QString address();
    static QString userName();
    static QString operatingSystemFamily();
    static QString operatingSystemVersion();
    static int numberOfBits();
    static int numberOfCores();
    /// Total physical memory in MiB.
    static int installedRAM();
    /// Available physical memory in MiB.
    static int availableRAM();
};
