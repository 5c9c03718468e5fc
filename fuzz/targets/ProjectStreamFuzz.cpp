// The binary project file: the file reader of the storer, then the model's own stream reader (which also
// takes the old layouts), each into a fresh model finished as an opening finishes it.
#include "fuzz/FuzzTarget.h"

#include "kernel/core/GKModel.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKModelStorer.h"

#include <memory>

namespace {
int fuzzProjectStream(const std::uint8_t* data, std::size_t size)
{
    const QString fileName = vemoraFuzzWriteFile("project.vrx", data, size);
    {
        std::unique_ptr<GKModel> model(vemoraFuzzNewModel());
        GKModelStorer storer;
        storer.setModel(model.get(), {});
        QString extraText;
        try {
            const unsigned int version = storer.restore(fileName, extraText, true);
            if (version > 0)
                model->finishRestore(version);
        } catch (int) {
            // A code the opening turns into a message; the model is dropped.
        }
    }
    {
        std::unique_ptr<GKModel> model(vemoraFuzzNewModel());
        GKDataStream stream(QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size)));
        stream.setModel(model.get());
        try {
            model->restore(stream);
        } catch (int) {
        }
    }
    return 0;
}
} // namespace

VEMORA_FUZZ_TARGET(project_stream, fuzzProjectStream);
