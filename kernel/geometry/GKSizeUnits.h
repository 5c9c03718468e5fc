#pragma once
// Units of layer coordinates and of pen and symbol sizes.

#include <QtGlobal>

// Stored as a 32-bit integer, and values without a name here can be read back from files:
// code compares with the named values and treats any other as its own rule says.
enum GKSizeUnits : qint32 {
    eGKSizePixels = 0,
    eGKSizeMeters = 2,
    eGKSizeFeet = 5,
    eGKSizeDegrees = 7,
};
