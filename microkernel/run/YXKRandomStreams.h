#pragma once
// Seeding of the run's random streams from the model seed: the run seed, then one child stream
// per section, centroid, line or fleet, the model stream being put back after each family.

#include "microkernel/yxkernel_export.h"

#include <vector>

class YXKModel;

/// floor of a uniform draw in [1, 99999]; advances the stream.
YXKERNEL_EXPORT int DrawChildSeed(int* stream);
/// Gives each child its stream (the model seed itself under the constant-seed option) and puts
/// the model stream back to where it was.
YXKERNEL_EXPORT void AssignChildSeeds(YXKModel& model, const std::vector<int*>& children);
/// Draws the run seed, then the section and centroid streams; returns 0.
YXKERNEL_EXPORT int InitSimulationRandomSeeds(YXKModel& model);
