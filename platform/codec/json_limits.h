#pragma once
// Limits for every JSON the platform reads from outside or is handed by a caller.
//
// One nesting limit, kMaxJsonDepth (256 levels of arrays and objects), applies to files
// (save stores, prefs, settings, the local cloud backend's files, resources), request
// bodies and values handed to stores: deeper JSON is refused before anything recursive
// (dump, merge, comparison, destruction) can run out of stack on it.
// ParseJsonChecked reports every failure as JsonTextError whose message names the byte or
// the limit and never quotes the text (it may hold secrets).
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/codec/codec_error.h"

namespace eng::codec {

inline constexpr std::size_t kMaxJsonDepth = 256;

class JsonTextError : public CodecError {
  public:
    using CodecError::CodecError;
};

struct JsonParseOptions {
    std::size_t maxDepth = kMaxJsonDepth;
    bool ignoreComments = false;
};

// The deepest nesting of arrays and objects in the text (0 for a scalar), counted without
// parsing; stops counting once past `stopAt`. Brackets inside strings do not count.
std::size_t JsonTextDepth(std::string_view text, std::size_t stopAt = kMaxJsonDepth);
// The same for a value, walked without recursion.
std::size_t JsonDepth(const nlohmann::json& value, std::size_t stopAt = kMaxJsonDepth);

// Whether `text` is well-formed UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF): what a JSON text may carry.
bool IsValidUtf8(std::string_view text) noexcept;

// Parses one JSON text; JsonTextError when it is not JSON, nests deeper than maxDepth or
// holds a number out of range (1e999).
nlohmann::json ParseJsonChecked(std::string_view text, JsonParseOptions options = {});
// The same, with a discarded value (is_discarded()) for any failure instead of an error.
nlohmann::json ParseJsonOrDiscarded(std::string_view text, JsonParseOptions options = {});
// Throws JsonTextError naming `what` when the value nests deeper than maxDepth.
void RequireJsonDepth(const nlohmann::json& value, std::string_view what,
                      std::size_t maxDepth = kMaxJsonDepth);

}  // namespace eng::codec
