#pragma once
// The entry functions of the fuzz targets: one per reader of outside bytes, found by name both by the
// libFuzzer programs and by the plain replay driver of the test suite.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class GKModel;
class QString;

/// Feeds one input to a reader as a user's file reaches it; always returns 0.
using VemoraFuzzEntry = int (*)(const std::uint8_t* data, std::size_t size);

struct VemoraFuzzTarget
{
    const char* name;
    VemoraFuzzEntry entry;
};

/// Every target linked into the program.
std::vector<VemoraFuzzTarget>& vemoraFuzzTargets();
/// The target of that name, or null.
VemoraFuzzEntry vemoraFuzzTarget(const std::string& name);

/// Brings the headless kernel up once per process: offscreen Qt, temporary HOME and home folder.
void vemoraFuzzStartSystem(int* argc, char*** argv);
/// Takes the system down again; programs other than the fuzzers call it before main returns (libFuzzer
/// ends the process on its own).
void vemoraFuzzStopSystem();
/// A file in the process's temporary folder holding the bytes (written anew for each input).
QString vemoraFuzzWriteFile(const char* name, const std::uint8_t* data, std::size_t size);

/// A model as the system makes one, with the kernel's types; the caller deletes it.
GKModel* vemoraFuzzNewModel();

struct VemoraFuzzRegistration
{
    VemoraFuzzRegistration(const char* name, VemoraFuzzEntry entry)
    {
        vemoraFuzzTargets().push_back({ name, entry });
    }
};

#define VEMORA_FUZZ_TARGET(name, function)                                                                   \
    static const VemoraFuzzRegistration vemoraFuzzRegistration_##name(#name, &function)
