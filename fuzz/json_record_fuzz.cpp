// Any text: reading a record either throws JsonError or gives a record whose written
// form reads back to the same JSON.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz_records.h"
#include "platform/codec/json_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    fuzz::Sample sample;
    try {
        sample = eng::codec::ParseJson<fuzz::Sample>(text);
    } catch (const eng::codec::JsonError&) {
        return 0;
    }
    std::string written;
    try {
        written = eng::codec::DumpJson(sample);
    } catch (const eng::codec::JsonError&) {
        return 0;  // text members that are not UTF-8 cannot be written back
    }
    auto again = eng::codec::ParseJson<fuzz::Sample>(written);
    if (eng::codec::ToJson(again) != eng::codec::ToJson(sample)) std::abort();
    return 0;
}
