#pragma once
// A named coordinate system as kept in the system's table: two plain texts.

#include "kernel/vrxkernel_export.h"

#include <QString>

class VRXKERNEL_EXPORT GKCoordinateSystem
{
public:
    GKCoordinateSystem() = default;
    GKCoordinateSystem(const GKCoordinateSystem&) = default;
    GKCoordinateSystem& operator=(const GKCoordinateSystem&) = default;

private:
    QString first;
    QString second;
};
