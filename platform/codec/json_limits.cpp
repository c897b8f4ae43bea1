/*
 * Parses JSON under limits on size and nesting, and reports failures as JsonTextError with a kind
 * and, where known, a byte position. ParseJsonChecked is the centre: it tests the size, scans the
 * raw text for depth, then parses with a builder that counts depth itself. ReadJsonFile and
 * ParseJsonOrDiscarded wrap it, for files and for callers that want no JsonTextError. JsonDepth
 * and RequireJsonDepth apply the depth rule to values already in memory.
 */
#include "platform/codec/json_limits.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <utility>
#include <vector>

namespace eng::codec {

// Counts open brackets without building or validating anything; bracket kinds are not matched. A
// scalar gives 0 and {"a":[1]} gives 2. Once the depth passes stopAt it returns stopAt + 1 and
// stores the 1-based offset of that bracket; otherwise stoppedAt is left untouched.
std::size_t JsonTextDepth(std::string_view text, std::size_t stopAt, std::size_t* stoppedAt) {
    std::size_t depth = 0;
    std::size_t deepest = 0;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        switch (text[i]) {
            case '\0':
                return deepest;  // the lexer reads it as the end of the input
            case '"':
                // To the closing quote; an escape takes the next byte with it.
                for (++i; i < n && text[i] != '"'; ++i) {
                    // Without this, an escaped quote would end the string early and brackets
                    // inside it would be counted.
                    if (text[i] == '\\') ++i;
                }
                break;
            case '/':
                // Comments, as the lexer reads them when they are allowed (when they are
                // not, the parser refuses the '/' anyway).
                if (i + 1 < n && text[i + 1] == '/') {
                    for (i += 2; i < n && text[i] != '\n' && text[i] != '\r' && text[i] != '\0';)
                        ++i;
                } else if (i + 1 < n && text[i + 1] == '*') {
                    const std::size_t close = text.find("*/", i + 2);
                    if (close == std::string_view::npos) return deepest;  // a parse error
                    // Leaves i on the closing slash; the loop's own increment steps past it.
                    i = close + 1;
                }
                break;
            case '[':
            case '{':
                if (++depth > deepest) {
                    deepest = depth;
                    if (deepest > stopAt) {
                        if (stoppedAt) *stoppedAt = i + 1;
                        return deepest;
                    }
                }
                break;
            case ']':
            case '}':
                // A surplus closing bracket must not wrap the unsigned counter; the parser reports
                // it later.
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return deepest;
}

std::size_t JsonDepth(const nlohmann::json& value, std::size_t stopAt) {
    // An explicit stack replaces recursion, so a very deep value cannot exhaust the call stack.
    // The entries point into value, which must stay unchanged during the walk.
    std::vector<std::pair<const nlohmann::json*, std::size_t>> pending{{&value, 0}};
    std::size_t deepest = 0;
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        // Scalars add no level, so a lone number has depth 0 and an empty array depth 1.
        if (!node->is_structured()) continue;
        const std::size_t inner = depth + 1;
        if (inner > deepest) {
            deepest = inner;
            if (deepest > stopAt) return deepest;
        }
        for (const auto& child : *node) pending.emplace_back(&child, inner);
    }
    return deepest;
}

bool IsValidUtf8(std::string_view text) noexcept {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t extra = 0;
        std::uint32_t code = 0;
        std::uint32_t lowest = 0;
        // C0 and C1 could only begin overlong forms, and bytes above F4 would go past U+10FFFF, so
        // neither is accepted as a lead byte.
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1, code = c & 0x1Fu, lowest = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2, code = c & 0x0Fu, lowest = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3, code = c & 0x07u, lowest = 0x10000;
        } else {
            return false;
        }
        // The bytes left, lead byte included, must number more than extra, so the loop below
        // cannot read past the end of a cut-off sequence.
        if (text.size() - i <= extra) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto t = static_cast<unsigned char>(text[i + k]);
            if ((t & 0xC0) != 0x80) return false;
            code = (code << 6) | (t & 0x3Fu);
        }
        // Refuses overlong forms, surrogates and values beyond Unicode. E0 80 AF decodes to 2F,
        // below 0x800, and ED A0 80 decodes to D800; both fail here although their continuation
        // bytes are well formed.
        if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

std::string JsonTextPosition(std::string_view text, std::size_t byte) {
    // byte counts from 1, and 0 is treated like 1. The clamp covers errors reported past the end
    // of the text.
    const std::size_t index = std::min(byte > 0 ? byte - 1 : 0, text.size());
    const std::string_view before = text.substr(0, index);
    const auto line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t lineStart = before.rfind('\n');
    const std::size_t column = index - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

namespace {

// Thrown by the parser at the first container past the limit.
struct TooDeep {};

// nlohmann's own DOM builder with a depth count: as fast as a plain parse (a parser
// callback doubles the time), and it refuses the container that goes past the limit
// whatever the text around it looks like.
class DepthLimitedBuilder : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
    using Base = nlohmann::detail::json_sax_dom_parser<nlohmann::json>;

  public:
    DepthLimitedBuilder(nlohmann::json& result, std::size_t maxDepth)
        : Base(result, /*allow_exceptions=*/true), maxDepth_(maxDepth) {}
    bool start_object(std::size_t elements) {
        // Runs before the base class sees the container, so one past the limit is not created.
        Enter();
        return Base::start_object(elements);
    }
    bool end_object() {
        --depth_;
        return Base::end_object();
    }
    bool start_array(std::size_t elements) {
        Enter();
        return Base::start_array(elements);
    }
    bool end_array() {
        --depth_;
        return Base::end_array();
    }

  private:
    void Enter() {
        // Throws a type unrelated to nlohmann's exceptions, so ParseJsonChecked can tell it from a
        // syntax error. With a limit of 2, the third nested container throws.
        if (++depth_ > maxDepth_) throw TooDeep{};
    }
    std::size_t maxDepth_;
    std::size_t depth_ = 0;
};

using Kind = JsonTextError::Kind;

[[noreturn]] void ThrowTooDeep(std::string_view text, std::size_t maxDepth, std::size_t byte) {
    std::string message = "JSON nests deeper than " + std::to_string(maxDepth) + " levels";
    // 0 means the position is unknown, as when the builder rather than the scan finds the excess.
    if (byte > 0) message += " (at " + JsonTextPosition(text, byte) + ")";
    throw JsonTextError(message, Kind::TooDeep, byte);
}

}  // namespace

nlohmann::json ParseJsonChecked(std::string_view text, JsonParseOptions options) {
    // Comes first because it costs nothing, and it bounds the work of the scan and the parse.
    if (text.size() > options.maxBytes) {
        throw JsonTextError("JSON text of " + std::to_string(text.size()) +
                                " bytes is longer than the limit of " +
                                std::to_string(options.maxBytes),
                            Kind::TooLarge, 0);
    }
    // The scan refuses most deep texts before anything is built; the parser's own check
    // below is the one that holds whatever the scan misreads.
    std::size_t stoppedAt = 0;
    if (JsonTextDepth(text, options.maxDepth, &stoppedAt) > options.maxDepth)
        ThrowTooDeep(text, options.maxDepth, stoppedAt);
    try {
        nlohmann::json result;
        DepthLimitedBuilder builder(result, options.maxDepth);
        // The returned bool can be ignored because the builder was created with exceptions
        // allowed, so errors arrive in the handlers below. Strict mode refuses content after the
        // first value.
        nlohmann::json::sax_parse(text, &builder, nlohmann::json::input_format_t::json,
                                  /*strict=*/true, options.ignoreComments);
        return result;
    } catch (const TooDeep&) {
        ThrowTooDeep(text, options.maxDepth, 0);
    } catch (const nlohmann::json::parse_error& e) {
        // Not e.what(): it quotes the text.
        throw JsonTextError("not valid JSON (at " + JsonTextPosition(text, e.byte) + ", byte " +
                                std::to_string(e.byte) + ")",
                            Kind::Syntax, e.byte);
    } catch (const nlohmann::json::out_of_range&) {
        throw JsonTextError("not valid JSON (a number is out of range)", Kind::NumberRange, 0);
    } catch (const nlohmann::json::exception&) {
        // parse_error and out_of_range derive from this type, so the general handler has to stay
        // last.
        throw JsonTextError("not valid JSON", Kind::Syntax, 0);
    }
}

nlohmann::json ReadJsonFile(const std::filesystem::path& path, JsonParseOptions options) {
    // Throws on each call, so the code after a fail() does not run; it puts the path before the
    // message.
    const auto fail = [&](const std::string& why, Kind kind, std::size_t byte) {
        throw JsonTextError(path.string() + ": " + why, kind, byte);
    };
    std::error_code ec;
    // Tested separately because on some platforms a folder can be opened as a stream and fails
    // only when read. The error_code overload keeps a missing path from throwing here; the open
    // below reports it.
    if (std::filesystem::is_directory(path, ec)) fail("cannot read: a folder", Kind::Unreadable, 0);
    std::ifstream in(path, std::ios::binary);
    if (!in) fail("cannot read the file", Kind::Unreadable, 0);
    // Read no more than one byte past the limit, whatever size the file claims.
    std::string text;
    char buffer[64 * 1024];
    // The size is tested between chunks, so text can exceed the limit by up to one buffer before
    // the loop ends. The last, short read sets the stream's fail state but still delivers its
    // bytes through gcount.
    while (in && text.size() <= options.maxBytes) {
        in.read(buffer, sizeof buffer);
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
    }
    // Reaching the end sets eof and fail, not bad, so bad alone marks a real read error.
    if (in.bad()) fail("cannot read the file", Kind::Unreadable, 0);
    if (text.size() > options.maxBytes) {
        fail("the file is longer than the limit of " + std::to_string(options.maxBytes) + " bytes",
             Kind::TooLarge, 0);
    }
    try {
        return ParseJsonChecked(text, options);
    } catch (const JsonTextError& e) {
        // Keeps the kind and byte of the parse error and adds only the path.
        fail(e.what(), e.kind(), e.byte());
    }
    return {};  // not reached
}

nlohmann::json ParseJsonOrDiscarded(std::string_view text, JsonParseOptions options) {
    try {
        return ParseJsonChecked(text, options);
    } catch (const JsonTextError&) {
        // Callers test is_discarded(). Oversized and too deep texts end here like syntax errors,
        // while other exceptions, such as a failed allocation, pass through.
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
}

void RequireJsonDepth(const nlohmann::json& value, std::string_view what, std::size_t maxDepth) {
    // Passing the limit as stopAt ends the walk at the first container beyond it, so an oversized
    // value is not measured in full.
    if (JsonDepth(value, maxDepth) > maxDepth) {
        throw JsonTextError(
            std::string(what) + " nests deeper than " + std::to_string(maxDepth) + " levels",
            Kind::TooDeep, 0);
    }
}

}  // namespace eng::codec
