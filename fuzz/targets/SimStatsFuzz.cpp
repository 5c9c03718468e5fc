// A replication's statistics database as the simulators' gatherer reads it back: the run's results
// restored into the model, then the average of two replications computed from the file.
#include "fuzz/FuzzSimStats.h"
#include "fuzz/FuzzTarget.h"

#include <QFile>

namespace {
int fuzzSimStats(const std::uint8_t* data, std::size_t size)
{
    const QString fileName = vemoraFuzzWriteFile("simstats.sqlite", data, size);
    QFile::remove(fileName + QStringLiteral("-journal"));
    VemoraFuzzSimStats::Run run = VemoraFuzzSimStats::newRun(fileName, false);
    if (!run.replication)
        return 0;
    QHash<unsigned int, unsigned int> positions;
    SSManager manager(run.replication);
    manager.initStats(positions);
    manager.restoreSimulationData();
    manager.calculateAverage({ { run.replication->getId(), run.replication->getDBId() },
        { run.other->getId(), run.other->getDBId() } });
    return 0;
}
} // namespace

VEMORA_FUZZ_TARGET(simstats, fuzzSimStats);
