// A path forest file, as the assignments read one.
#include "fuzz/FuzzTarget.h"

#include "pathforest/NSPForest.h"

#include <QString>

#include <memory>

namespace {
int fuzzPathForest(const std::uint8_t* data, std::size_t size)
{
    const QString fileName = vemoraFuzzWriteFile("paths.vpt", data, size);
    QString error;
    std::unique_ptr<NSPForest> forest(NSPForest::readFile(fileName, &error));
    return 0;
}
} // namespace

VEMORA_FUZZ_TARGET(path_forest, fuzzPathForest);
