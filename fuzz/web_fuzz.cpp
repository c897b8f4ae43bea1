// Request headers and form bodies of the web kit from any bytes: a header is accepted or
// refused with std::invalid_argument; a decoded form encodes and decodes to itself; text
// escaped for logs has no control characters left.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/web/transfer.h"
#include "platform/web/web_form.h"
#include "platform/web/web_request.h"

using namespace eng::web;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const std::string name = in.ConsumeRandomLengthString(40);
    const std::string value = in.ConsumeRandomLengthString(200);
    const std::string location = in.ConsumeRandomLengthString(200);
    const std::string body = in.ConsumeRemainingBytesAsString();

    auto request = WebRequest::Get("http://127.0.0.1:1/fuzz");
    try {
        request->SetRequestHeader(name, value);
        if (request->GetRequestHeader(name) != value) std::abort();
    } catch (const std::invalid_argument&) {
    }
    for (const char c : EscapeControls(value)) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) std::abort();
    }
    (void)SameOrigin("http://127.0.0.1:1/fuzz", location);
    (void)UnEscapeURL(body);
    try {
        const WebForm form = WebForm::Decode(body);
        if (WebForm::Decode(form.Encode()).fields() != form.fields()) std::abort();
    } catch (const std::exception&) {
    }
    return 0;
}
