// A project merged into an open one (the network import): the model's merge reader in both merge modes,
// into a model that already holds the record fixture's network, so that ids and names collide.
#include "fuzz/FuzzRecords.h"
#include "fuzz/FuzzTarget.h"

#include "kernel/storage/GKDataStream.h"

namespace {
int fuzzProjectMerge(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size));
    for (GKDataStream::GKDataStreamMergeMode mode : { GKDataStream::eMergeAll, GKDataStream::eMergeNew }) {
        VemoraFuzzRecords::Fixture fixture;
        const std::unique_ptr<GKModel> model = VemoraFuzzRecords::newFilledModel(fixture);
        if (!model)
            return 0;
        GKDataStream stream(bytes);
        stream.setMode(GKDataStream::eMergeMode);
        stream.setMergeMode(mode);
        stream.setModel(model.get());
        try {
            model->merge(stream);
        } catch (int) {
            // The import reports the code and keeps the model as the merge left it.
        }
    }
    return 0;
}
} // namespace

VEMORA_FUZZ_TARGET(project_merge, fuzzProjectMerge);
