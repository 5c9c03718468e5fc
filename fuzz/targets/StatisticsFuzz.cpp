// A statistics database restored into the model's time series: metadata, the run's declarations, then
// the rows.
#include "fuzz/FuzzStatistics.h"
#include "fuzz/FuzzTarget.h"

#include <QFile>

#include <memory>

namespace {
int fuzzStatistics(const std::uint8_t* data, std::size_t size)
{
    const QString fileName = vemoraFuzzWriteFile("stats.sqlite", data, size);
    QFile::remove(fileName + QStringLiteral("-journal"));
    std::unique_ptr<GKModel> model(vemoraFuzzNewModel());
    VemoraFuzzStatistics::fillModel(model.get());
    GKSQLStatisticalCalculator reader;
    VemoraFuzzStatistics::setDatabase(reader, model.get(), fileName, false);
    if (reader.openDB()) {
        reader.restoreMetaData();
        VemoraFuzzStatistics::declare(reader, model.get(), true);
        reader.restoreMetaData();
        reader.restoreData();
        reader.closeDB();
    }
    return 0;
}
} // namespace

VEMORA_FUZZ_TARGET(statistics, fuzzStatistics);
