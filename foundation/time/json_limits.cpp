/*
 * Refuses oversized text first, then counts nesting with a plain scan, and only then runs the
 * nlohmann parser. Every refusal returns nullopt, with the reason if the caller passed a string
 * for it.
 */
#include "foundation/time/json_limits.h"

namespace Brevik::TimeJson {

namespace {

// Deepest nesting of arrays and objects outside strings.
int NestingDepth(std::string_view text) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Steps over the escaped character; otherwise an escaped quote would end the
                // string early and brackets after it would count.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
        } else if (c == ']' || c == '}') {
            // Can go below zero on a stray closer, but the parser rejects such text at or before
            // that bracket.
            --depth;
        }
    }
    return deepest;
}

void Tell(std::string* error, std::string reason) {
    if (error != nullptr) *error = std::move(reason);
}

}  // namespace

std::optional<nlohmann::json> ParseBounded(std::string_view text, std::string* error) {
    if (text.size() > kMaxBytes) {
        Tell(error, "longer than " + std::to_string(kMaxBytes) + " bytes");
        return std::nullopt;
    }
    // 32 levels pass and 33 are refused, before the parser sees the text.
    if (NestingDepth(text) > kMaxDepth) {
        Tell(error, "nested deeper than " + std::to_string(kMaxDepth) + " levels");
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        Tell(error, "not valid JSON (error at byte " + std::to_string(e.byte) + ")");
    } catch (const nlohmann::json::exception&) {
        Tell(error, "not valid JSON");
    }
    return std::nullopt;
}

}  // namespace Brevik::TimeJson
