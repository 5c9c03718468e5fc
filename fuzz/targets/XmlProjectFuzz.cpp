// The XML project file, read into a fresh model as an opening reads it.
#include "fuzz/FuzzTarget.h"

#include "kernel/core/GKModel.h"
#include "kernel/storage/GKTextStream.h"

#include <memory>

namespace {
int fuzzXmlProject(const std::uint8_t* data, std::size_t size)
{
    const QString fileName = vemoraFuzzWriteFile("project.xml", data, size);
    std::unique_ptr<GKModel> model(vemoraFuzzNewModel());
    try {
        GKTextStream::readProjectFile(model.get(), fileName);
    } catch (int) {
    }
    return 0;
}
} // namespace

VEMORA_FUZZ_TARGET(xml_project, fuzzXmlProject);
