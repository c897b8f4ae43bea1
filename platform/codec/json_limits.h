#pragma once
// Limits for every JSON the platform reads from outside or is handed by a caller.
//
// One nesting limit, kMaxJsonDepth (256 levels of arrays and objects), applies to files
// (save stores, prefs, settings, the local cloud backend's files, resources), request
// bodies, server replies and values handed to stores: deeper JSON is refused before
// anything recursive (copy, dump, merge, comparison) can run out of stack on it. One size
// limit, kMaxJsonBytes by default, applies to every text.
// ParseJsonChecked is the one reader of JSON text: it refuses the text before parsing when
// it is too long or a scan finds it too deep, and the parser itself refuses every container
// past the depth limit, so no text the scan misjudges gets through. Every failure is a
// JsonTextError whose message names the position (line, column, byte) or the limit and
// never quotes the text (it may hold secrets).
#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/codec/codec_error.h"

namespace eng::codec {

inline constexpr std::size_t kMaxJsonDepth = 256;
// The largest JSON text read: as large as the largest file the platform keeps (the local
// database's 64 MiB).
inline constexpr std::size_t kMaxJsonBytes = std::size_t{64} << 20;

class JsonTextError : public CodecError {
  public:
    enum class Kind { Other, Syntax, NumberRange, TooDeep, TooLarge, Unreadable };
    using CodecError::CodecError;
    // byte: the 1-based offset where reading stopped, 0 when none applies.
    JsonTextError(const std::string& message, Kind kind, std::size_t byte)
        : CodecError(message), kind_(kind), byte_(byte) {}
    Kind kind() const noexcept { return kind_; }
    std::size_t byte() const noexcept { return byte_; }

  private:
    Kind kind_ = Kind::Other;
    std::size_t byte_ = 0;
};

struct JsonParseOptions {
    std::size_t maxDepth = kMaxJsonDepth;
    bool ignoreComments = false;
    std::size_t maxBytes = kMaxJsonBytes;
};

// The deepest nesting of arrays and objects in the text (0 for a scalar), counted without
// parsing; stops counting once past `stopAt` (and sets `*stoppedAt` to the 1-based byte
// of the bracket that went past it). Follows the lexer: brackets inside strings and
// comments do not count, and a NUL ends the text.
std::size_t JsonTextDepth(std::string_view text, std::size_t stopAt = kMaxJsonDepth,
                          std::size_t* stoppedAt = nullptr);
// The same for a value, walked without recursion.
std::size_t JsonDepth(const nlohmann::json& value, std::size_t stopAt = kMaxJsonDepth);

// Whether `text` is well-formed UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF): what a JSON text may carry.
bool IsValidUtf8(std::string_view text) noexcept;

// "line 3, column 7": where the 1-based byte `byte` of `text` is, for error messages.
std::string JsonTextPosition(std::string_view text, std::size_t byte);

// Parses one JSON text; JsonTextError when it is not JSON, is longer than maxBytes, nests
// deeper than maxDepth or holds a number out of range (1e999).
nlohmann::json ParseJsonChecked(std::string_view text, JsonParseOptions options = {});
// A file's text read and parsed as ParseJsonChecked does, the file read no further than
// maxBytes; JsonTextError whose message starts with the file's path when it cannot be read
// (Kind::Unreadable), is longer than maxBytes or is not JSON within the limits.
nlohmann::json ReadJsonFile(const std::filesystem::path& path, JsonParseOptions options = {});
// The same, with a discarded value (is_discarded()) for any failure instead of an error.
nlohmann::json ParseJsonOrDiscarded(std::string_view text, JsonParseOptions options = {});
// Throws JsonTextError naming `what` when the value nests deeper than maxDepth.
void RequireJsonDepth(const nlohmann::json& value, std::string_view what,
                      std::size_t maxDepth = kMaxJsonDepth);

}  // namespace eng::codec
