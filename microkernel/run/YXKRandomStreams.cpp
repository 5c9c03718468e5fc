#include "microkernel/run/YXKRandomStreams.h"

#include "microkernel/model/YXKModel.h"
#include "simlibs/dynassign/DTARandom.h"

#include <cmath>

int DrawChildSeed(int* stream)
{
    return static_cast<int>(std::floor(DrawUniformBetween(stream, 1.0, 99999.0)));
}

void AssignChildSeeds(YXKModel& model, const std::vector<int*>& children)
{
    const int kept = model.randomSeed;
    for (int* child : children)
        *child = model.IsConstantAssignmentSeed() ? kept : DrawChildSeed(&model.randomSeed);
    model.randomSeed = kept;
}

int InitSimulationRandomSeeds(YXKModel& model)
{
    model.runSeed = DrawChildSeed(&model.randomSeed);
    AssignChildSeeds(model, model.sectionSeedStreams());
    AssignChildSeeds(model, model.centroidSeedStreams());
    return 0;
}
