// libFuzzer's entry points for the one target named at compile time (VEMORA_FUZZ_TARGET_NAME).
#include "fuzz/FuzzTarget.h"

#include <cstdio>
#include <cstdlib>

namespace {
VemoraFuzzEntry entry = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    vemoraFuzzStartSystem(argc, argv);
    entry = vemoraFuzzTarget(VEMORA_FUZZ_TARGET_NAME);
    if (!entry) {
        std::fprintf(stderr, "no fuzz target %s\n", VEMORA_FUZZ_TARGET_NAME);
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return entry(data, size);
}
