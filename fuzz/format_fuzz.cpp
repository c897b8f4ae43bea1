// Any format string: Format either throws FormatStringError or returns text.
#include <cstdint>
#include <string_view>

#include "platform/codec/format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view format(reinterpret_cast<const char*>(data), size);
    try {
        eng::codec::Format(format, -1234567, 0.125, "text", std::uint64_t{18446744073709551615u},
                           1e300, -0.0f, true);
    } catch (const eng::codec::FormatStringError&) {
    }
    return 0;
}
