// Any text through percent and form decoding: a UrlEncodingError or text that encodes and
// decodes back to itself.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/codec/codec_error.h"
#include "platform/codec/url_encoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    using namespace eng::codec;
    try {
        const std::string decoded = PercentDecode(text);
        if (PercentDecode(PercentEncode(decoded)) != decoded) std::abort();
    } catch (const UrlEncodingError&) {
    }
    try {
        const std::string decoded = FormDecode(text);
        if (FormDecode(FormEncode(decoded)) != decoded) std::abort();
    } catch (const UrlEncodingError&) {
    }
    try {
        const FormFields fields = DecodeForm(text);
        if (DecodeForm(EncodeForm(fields)) != fields) std::abort();
    } catch (const UrlEncodingError&) {
    }
    return 0;
}
