// A replication's results database restored into the model by the micro kernel's results connection:
// pollutant names, stored metadata, the run's declarations, then the rows through the tables' callbacks.
#include "fuzz/FuzzResults.h"
#include "fuzz/FuzzTarget.h"

#include "microkernel/resultsdb/YXDBConnection.h"

#include <QFile>

namespace {
int fuzzResults(const std::uint8_t* data, std::size_t size)
{
    const QString fileName = vemoraFuzzWriteFile("results.sqlite", data, size);
    // A log left by an earlier input would be replayed into this one.
    for (const char* suffix : { "-journal", "-wal", "-shm" })
        QFile::remove(fileName + QLatin1String(suffix));
    VemoraFuzzSimStats::Run run = VemoraFuzzResults::newRun(fileName, false);
    if (!run.replication)
        return 0;
    YXDBConnection reader;
    reader.restoreData(run.replication);
    return 0;
}
} // namespace

VEMORA_FUZZ_TARGET(results, fuzzResults);
