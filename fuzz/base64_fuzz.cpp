// Any text: decoding throws Base64Error or gives bytes whose encoding decodes to them again.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/codec/base64.h"
#include "platform/codec/codec_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::uint8_t> bytes;
    try {
        bytes = eng::codec::Base64Decode(text);
    } catch (const eng::codec::Base64Error&) {
        return 0;
    }
    if (eng::codec::Base64Decode(eng::codec::Base64Encode(bytes)) != bytes) std::abort();
    return 0;
}
