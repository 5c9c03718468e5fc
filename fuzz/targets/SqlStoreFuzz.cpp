// A project kept in an SQLite file: the bytes are the database file, opened by the SQL store.
#include "fuzz/FuzzTarget.h"

#include "kernel/core/GKModel.h"
#include "kernel/storage/GKDBModelStorer.h"

#include <QFile>

#include <memory>

namespace {
int fuzzSqlStore(const std::uint8_t* data, std::size_t size)
{
    const QString fileName = vemoraFuzzWriteFile("project.sqlite", data, size);
    QFile::remove(fileName + QStringLiteral("-journal"));
    std::unique_ptr<GKModel> model(vemoraFuzzNewModel());
    {
        GKDBModelStorer storer;
        storer.setModel(model.get());
        QString extraInfo;
        try {
            const unsigned int version = storer.restore(fileName, extraInfo, true);
            model->finishRestore(version);
        } catch (int) {
        }
    }
    GKDBModelStorer::removeModel(model.get());
    return 0;
}
} // namespace

VEMORA_FUZZ_TARGET(sql_store, fuzzSqlStore);
