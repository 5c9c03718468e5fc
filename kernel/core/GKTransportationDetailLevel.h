#pragma once
// The modelling level an object belongs to, shared by sections, nodes and scenarios.

#include <QtGlobal>

/// Stored as a signed 32-bit value.
enum GKTransportationDetailLevel : qint32 {
    eMicroscopicLevel = 0,
    eMesoscopicLevel = 1,
    eMacroscopicLevel = 2
};
