#pragma once
// Reading outside JSON (remote values, time-service replies) with bounds: at most
// kMaxBytes of text and kMaxDepth levels of nesting. The error says which bound or where
// the syntax broke.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace Brevik::TimeJson {

inline constexpr std::size_t kMaxBytes = 1 << 20;
inline constexpr int kMaxDepth = 32;

// nullopt (and the reason in `error` when given) for text past the bounds or not JSON.
std::optional<nlohmann::json> ParseBounded(std::string_view text, std::string* error = nullptr);

}  // namespace Brevik::TimeJson
