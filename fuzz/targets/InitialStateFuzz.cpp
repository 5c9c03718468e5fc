// An initial-state file, read as a run that starts loaded reads it; what was read is written again and must
// read back the same.
#include "fuzz/FuzzTarget.h"

#include "kernel/core/GKModel.h"
#include "kernel/core/GKSystem.h"
#include "kernel/demand/GKDynamicTrafficSnapshot.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {
bool sameVehicle(const GKDynamicTrafficSnapshotCar& a, const GKDynamicTrafficSnapshotCar& b)
{
    // The doubles by their bits: a stored NaN must come back as that NaN.
    return a.vehicleId == b.vehicleId && a.vehicleType == b.vehicleType && a.section == b.section
        && a.lane == b.lane && a.nextSection == b.nextSection && a.origin == b.origin
        && a.destination == b.destination && std::memcmp(&a.speed, &b.speed, sizeof(double)) == 0
        && std::memcmp(&a.position, &b.position, sizeof(double)) == 0;
}

int fuzzInitialState(const std::uint8_t* data, std::size_t size)
{
    const QString fileName = vemoraFuzzWriteFile("state.snap", data, size);
    std::unique_ptr<GKModel> model(vemoraFuzzNewModel());
    auto* snapshot = dynamic_cast<GKDynamicTrafficSnapshot*>(
        GKSystem::newObject(QStringLiteral("GKDynamicTrafficSnapshot"), model.get(), -1, true));
    if (!snapshot)
        return 0;
    snapshot->setFileName(fileName);
    snapshot->restoreData();
    if (snapshot->getVehicles().isEmpty())
        return 0;
    const QVector<GKDynamicTrafficSnapshotCar> read = snapshot->getVehicles();
    snapshot->storeData();
    snapshot->restoreData();
    const QVector<GKDynamicTrafficSnapshotCar>& again = snapshot->getVehicles();
    bool same = again.size() == read.size();
    for (int i = 0; same && i < read.size(); ++i)
        same = sameVehicle(read.at(i), again.at(i));
    if (!same) {
        std::fprintf(stderr, "initial state: %d vehicles read, %d after writing them again\n",
            int(read.size()), int(again.size()));
        std::abort();
    }
    return 0;
}
} // namespace

VEMORA_FUZZ_TARGET(initial_state, fuzzInitialState);
