// The scripted answers of the local purchase store and ad network (read from settings)
// from any text: a known name gives its value and only its own name does.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/services/ad_types.h"
#include "platform/services/local_purchase_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace eng::services;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto outcome = ParsePurchaseOutcome(text); outcome && ToString(*outcome) != text)
        std::abort();
    if (const auto result = ParseShowResult(text); result && ToString(*result) != text)
        std::abort();
    return 0;
}
