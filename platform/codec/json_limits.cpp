#include "platform/codec/json_limits.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace eng::codec {

std::size_t JsonTextDepth(std::string_view text, std::size_t stopAt) {
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) {
                deepest = depth;
                if (deepest > stopAt) return deepest;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

std::size_t JsonDepth(const nlohmann::json& value, std::size_t stopAt) {
    std::vector<std::pair<const nlohmann::json*, std::size_t>> pending{{&value, 0}};
    std::size_t deepest = 0;
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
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
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1, code = c & 0x1Fu, lowest = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2, code = c & 0x0Fu, lowest = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3, code = c & 0x07u, lowest = 0x10000;
        } else {
            return false;
        }
        if (text.size() - i <= extra) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto t = static_cast<unsigned char>(text[i + k]);
            if ((t & 0xC0) != 0x80) return false;
            code = (code << 6) | (t & 0x3Fu);
        }
        if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

nlohmann::json ParseJsonChecked(std::string_view text, JsonParseOptions options) {
    if (JsonTextDepth(text, options.maxDepth) > options.maxDepth) {
        throw JsonTextError("JSON nests deeper than " + std::to_string(options.maxDepth) +
                            " levels");
    }
    try {
        return nlohmann::json::parse(text, nullptr, true, options.ignoreComments);
    } catch (const nlohmann::json::parse_error& e) {
        // Not e.what(): it quotes the text.
        throw JsonTextError("not valid JSON (at byte " + std::to_string(e.byte) + ")");
    } catch (const nlohmann::json::out_of_range&) {
        throw JsonTextError("not valid JSON (a number is out of range)");
    } catch (const nlohmann::json::exception&) {
        throw JsonTextError("not valid JSON");
    }
}

nlohmann::json ParseJsonOrDiscarded(std::string_view text, JsonParseOptions options) {
    try {
        return ParseJsonChecked(text, options);
    } catch (const JsonTextError&) {
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
}

void RequireJsonDepth(const nlohmann::json& value, std::string_view what, std::size_t maxDepth) {
    if (JsonDepth(value, maxDepth) > maxDepth) {
        throw JsonTextError(std::string(what) + " nests deeper than " + std::to_string(maxDepth) +
                            " levels");
    }
}

}  // namespace eng::codec
