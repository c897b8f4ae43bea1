#pragma once
// Enum names both ways. An enum gets a table by a function EnumNamesOf(E) that argument-
// dependent lookup finds next to it; the macros write it:
//   enum class Mode { Idle, Run, Jump };
//   ENG_REFLECT_ENUM(Mode, Idle, Run, Jump)          // at namespace scope, after the enum
//   ENG_REFLECT_ENUM_FRIEND(Kind, A, B)               // inside the class that declares Kind
// or by hand, for names that differ from the enumerators:
//   inline const eng::reflect::EnumTable<Mode>& EnumNamesOf(Mode) {
//       static const eng::reflect::EnumTable<Mode> t{{Mode::Idle, "idle"}, {Mode::Run, "run"}};
//       return t;
//   }
// EnumNames<E> then maps names to values (TryParse: optional; Parse: throws EnumError that
// lists the valid names) and values to names. Names are case-sensitive.
#include <concepts>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/reflect/type_name.h"

namespace eng::reflect {

class EnumError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

namespace detail {
// "A, B ,\n C" -> {"A", "B", "C"}.
std::vector<std::string> SplitEnumNames(std::string_view names);
[[noreturn]] void ThrowUnknownEnumName(const std::string& typeName, std::string_view name,
                                       const std::vector<std::string>& valid);
void CheckEnumTable(const std::string& typeName, const std::vector<std::string>& names,
                    size_t values);
}  // namespace detail

template <class E>
class EnumTable {
    static_assert(std::is_enum_v<E>, "EnumTable needs an enum type");

  public:
    EnumTable(std::initializer_list<std::pair<E, std::string_view>> entries,
              std::string typeName = TypeName<E>())
        : typeName_(std::move(typeName)) {
        for (auto& [value, name] : entries) Add(value, std::string(name));
    }
    // Names as one comma-separated text (as the macros stringize them), values in order.
    EnumTable(std::string_view names, std::initializer_list<E> values, std::string typeName)
        : typeName_(std::move(typeName)) {
        auto split = detail::SplitEnumNames(names);
        detail::CheckEnumTable(typeName_, split, values.size());
        size_t i = 0;
        for (E value : values) Add(value, std::move(split[i++]));
    }

    const std::string& typeName() const { return typeName_; }
    const std::vector<std::pair<E, std::string>>& entries() const { return entries_; }

    std::optional<E> Find(std::string_view name) const {
        for (auto& [value, n] : entries_)
            if (n == name) return value;
        return std::nullopt;
    }
    // The first name of the value.
    std::optional<std::string_view> NameOf(E value) const {
        for (auto& [v, n] : entries_)
            if (v == value) return std::string_view(n);
        return std::nullopt;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (auto& e : entries_) out.push_back(e.second);
        return out;
    }

  private:
    void Add(E value, std::string name) {
        if (Find(name)) throw std::logic_error("enum " + typeName_ + " names '" + name + "' twice");
        entries_.emplace_back(value, std::move(name));
    }

    std::string typeName_;
    std::vector<std::pair<E, std::string>> entries_;
};

template <class E>
concept HasEnumNames = std::is_enum_v<E> && requires(E e) {
    { EnumNamesOf(e) } -> std::convertible_to<const EnumTable<E>&>;
};

template <class E>
struct EnumNames {
    static_assert(HasEnumNames<E>,
                  "no EnumNamesOf(E) found for this enum: declare it with ENG_REFLECT_ENUM");

    static const EnumTable<E>& table() { return EnumNamesOf(E{}); }
    static std::optional<E> TryParse(std::string_view name) { return table().Find(name); }
    // Throws EnumError naming the enum and its valid names.
    static E Parse(std::string_view name) {
        if (auto v = table().Find(name)) return *v;
        detail::ThrowUnknownEnumName(table().typeName(), name, table().Names());
    }
    static std::optional<std::string_view> TryName(E value) { return table().NameOf(value); }
    // The value's name, or its number when it has none.
    static std::string Name(E value) {
        if (auto n = table().NameOf(value)) return std::string(*n);
        return std::to_string(
            static_cast<long long>(static_cast<std::underlying_type_t<E>>(value)));
    }
    static std::vector<std::string> Names() { return table().Names(); }
};

}  // namespace eng::reflect

#define ENG_REFLECT_ENUM_BODY_(E, ...)                                      \
    static const ::eng::reflect::EnumTable<E> table = [] {                  \
        using enum E;                                                       \
        return ::eng::reflect::EnumTable<E>(#__VA_ARGS__, {__VA_ARGS__},    \
                                            ::eng::reflect::TypeName<E>()); \
    }();                                                                    \
    return table;

// Names an enum's enumerators (listed by their plain names) at namespace scope.
#define ENG_REFLECT_ENUM(E, ...)                                                 \
    [[maybe_unused]] inline const ::eng::reflect::EnumTable<E>& EnumNamesOf(E) { \
        ENG_REFLECT_ENUM_BODY_(E, __VA_ARGS__)                                   \
    }
// The same inside the class that declares the enum.
#define ENG_REFLECT_ENUM_FRIEND(E, ...)                         \
    friend const ::eng::reflect::EnumTable<E>& EnumNamesOf(E) { \
        ENG_REFLECT_ENUM_BODY_(E, __VA_ARGS__)                  \
    }
