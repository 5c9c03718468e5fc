// Object records of the network and of the demand, each read by its type's own reader outside a project
// file: the project target reaches them only through compressed record blocks.
#include "fuzz/FuzzRecords.h"
#include "fuzz/FuzzTarget.h"

namespace {
int fuzzNetworkRecord(const std::uint8_t* data, std::size_t size)
{
    return VemoraFuzzRecords::readRecord(VemoraFuzzRecords::networkTypes, data, size);
}

int fuzzDemandRecord(const std::uint8_t* data, std::size_t size)
{
    return VemoraFuzzRecords::readRecord(VemoraFuzzRecords::demandTypes, data, size);
}
} // namespace

VEMORA_FUZZ_TARGET(network_record, fuzzNetworkRecord);
VEMORA_FUZZ_TARGET(demand_record, fuzzDemandRecord);
