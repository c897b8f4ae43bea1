#pragma once
// Small shared helpers: text and path checks, enumeration values from master-data texts,
// flag tests, member access for the UI binder, list chunks and a shuffle.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "data/game_define_enums.h"
#include "platform/reflect/enum_names.h"

namespace eng {
class Object;
}
namespace eng::reflect {
class FieldInfo;
}

namespace Brevik::Util {

// An enumeration with GameDefine value names (the master-data enumerations).
template <class T>
concept GameDefineEnum = requires {
    GameDefine::EnumNames<T>::Values();
};

class CommonUtil {
  public:
    static bool IsNullOrEmpty(const char* text) { return text == nullptr || *text == '\0'; }
    static bool IsNullOrEmpty(std::string_view text) { return text.empty(); }
    static bool IsNullOrEmpty(const std::optional<std::string>& text) {
        return !text || text->empty();
    }

    // Every backslash replaced by a slash.
    static std::string NormalizeSlashes(std::string_view path);
    // The normalised path without the normalised root and one separator. It does not check
    // that the path begins with the root; std::out_of_range when the path is not longer.
    static std::string GetRelativePath(std::string_view path, std::string_view root);

    // (value AND flag) == flag, both as 32-bit integers; a zero flag is always true.
    template <class E>
    static bool HasFlag(E value, E flag) {
        const auto v = static_cast<std::int32_t>(value);
        const auto f = static_cast<std::int32_t>(flag);
        return (v & f) == f;
    }

    // The member's value type (every described member is a field or a property).
    static std::optional<std::type_index> GetMemberType(const eng::reflect::FieldInfo& member);
    // Sets a field or property of `target` (an object of the member's owner type) from
    // JSON; throws eng::reflect::FieldError when the value does not fit.
    static void SetMemberValue(const eng::reflect::FieldInfo& member, void* target,
                               const nlohmann::json& value);
    // Sets a reference member; false (unchanged) when it is not a reference of that type.
    static bool SetMemberValue(const eng::reflect::FieldInfo& member, void* target,
                               eng::Object* value);

    // The value of the exact, case-sensitive name, or of a decimal number. Anything else
    // is logged ("<Type> invalid cast enum : <text>") and gives the value numbered 0.
    // Names come from GameDefine's tables, else from ENG_REFLECT_ENUM.
    template <class T>
    static T ParseEnum(std::string_view text);

    // Consecutive sub-lists of n items; an empty list gives one empty sub-list.
    // std::invalid_argument when n < 1.
    template <class T>
    static std::vector<std::vector<T>> Chunk(const std::vector<T>& list, int n);

    // The items ordered by a random non-negative 32-bit key each (stable), drawn from the
    // run's shared generator.
    template <class T>
    static std::vector<T> Shuffle(std::vector<T> items);

  private:
    static void LogInvalidEnum(std::string_view typeName, std::string_view text);
    static std::string SimpleTypeName(std::string name);
    static std::vector<std::uint32_t> DrawShuffleKeys(std::size_t count);
};

template <class T>
T CommonUtil::ParseEnum(std::string_view text) {
    static_assert(std::is_enum_v<T>, "ParseEnum needs an enumeration");
    using U = std::underlying_type_t<T>;
    if constexpr (GameDefineEnum<T>) {
        return GameDefine::ParseEnum<T>(text);
    } else if constexpr (eng::reflect::HasEnumNames<T>) {
        if (auto named = eng::reflect::EnumNames<T>::TryParse(text)) return *named;
    }
    // A decimal number (optional minus sign) that fits the underlying type.
    std::int64_t number = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, number);
    if (!text.empty() && ec == std::errc() && ptr == end && std::in_range<U>(number)) {
        return static_cast<T>(static_cast<U>(number));
    }
    LogInvalidEnum(SimpleTypeName(eng::reflect::TypeName<T>()), text);
    return static_cast<T>(0);
}

template <class T>
std::vector<std::vector<T>> CommonUtil::Chunk(const std::vector<T>& list, int n) {
    if (n < 1) {
        throw std::invalid_argument("CommonUtil::Chunk: the chunk size must be at least 1, got " +
                                    std::to_string(n));
    }
    std::vector<std::vector<T>> chunks;
    const auto size = static_cast<std::size_t>(n);
    std::size_t offset = 0;
    do {
        const std::size_t end = std::min(list.size(), offset + size);
        chunks.emplace_back(list.begin() + static_cast<std::ptrdiff_t>(std::min(offset, end)),
                            list.begin() + static_cast<std::ptrdiff_t>(end));
        offset += size;
    } while (offset < list.size());
    return chunks;
}

template <class T>
std::vector<T> CommonUtil::Shuffle(std::vector<T> items) {
    const auto keys = DrawShuffleKeys(items.size());
    std::vector<std::size_t> order(items.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    std::vector<T> out;
    out.reserve(items.size());
    for (std::size_t i : order) out.push_back(std::move(items[i]));
    return out;
}

}  // namespace Brevik::Util
