#pragma once
// Vehicles that could not take their turning, in total and per vehicle type. Counting takes the
// model lock, so the blocks of a parallel update may count at once.

#include "microkernel/yxkernel_export.h"

#include <vector>

class YXKCnxa;

class YXKERNEL_EXPORT TurningLostVeh
{
public:
    void setNbVehTypes(int n);
    /// Counts one vehicle of the type (1 … n); other types count in the total only.
    void addNewVeh(YXKCnxa* connection, void* vehicle, int vehicleType);
    void Reset();

    int GetTotal() const { return counts.empty() ? 0 : counts[0]; }
    int GetLost(int vehicleType) const;

private:
    std::vector<int> counts;
};
