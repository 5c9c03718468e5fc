#include "microkernel/statistics/TurningLostVeh.h"

#include "microkernel/model/YXKModel.h"

#include <algorithm>

void TurningLostVeh::setNbVehTypes(int n)
{
    counts.assign(static_cast<size_t>(std::max(n, 0)) + 1, 0);
}

void TurningLostVeh::addNewVeh(YXKCnxa*, void*, int vehicleType)
{
    YXKModel* model = YXKModel::getModel();
    model->lock();
    if (counts.empty())
        counts.assign(1, 0);
    ++counts[0];
    if (vehicleType >= 1 && static_cast<size_t>(vehicleType) < counts.size())
        ++counts[static_cast<size_t>(vehicleType)];
    model->unlock();
}

void TurningLostVeh::Reset()
{
    std::fill(counts.begin(), counts.end(), 0);
}

int TurningLostVeh::GetLost(int vehicleType) const
{
    return vehicleType >= 0 && static_cast<size_t>(vehicleType) < counts.size()
        ? counts[static_cast<size_t>(vehicleType)]
        : 0;
}
