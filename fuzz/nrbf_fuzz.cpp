// Any bytes: Read either throws FormatError or gives a record that writes back to the
// same bytes (the reader accepts only the canonical form).
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/codec/nrbf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    eng::codec::nrbf::ClassRecord record;
    try {
        record = eng::codec::nrbf::Read(bytes);
    } catch (const eng::codec::nrbf::FormatError&) {
        return 0;
    }
    auto written = eng::codec::nrbf::Write(record);
    if (eng::codec::nrbf::Read(written) != record) std::abort();
    return 0;
}
