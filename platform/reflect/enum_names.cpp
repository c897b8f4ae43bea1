/*
 * Turns the text that the enum macros stringize into separate names, checks them against the
 * values, and builds the error for a name that is not found. The EnumTable constructor that takes
 * one text calls SplitEnumNames, then CheckEnumTable, and only then pairs names with values by
 * position.
 */
#include "platform/reflect/enum_names.h"

#include <cctype>

namespace eng::reflect::detail {

std::vector<std::string> SplitEnumNames(std::string_view names) {
    std::vector<std::string> out;
    auto trim = [](std::string_view s) {
        while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
            s.remove_prefix(1);
        while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
        return s;
    };
    // Each comma ends a piece, so a trailing comma or an empty text yields an empty name: "" gives
    // one piece, not none.
    while (true) {
        size_t comma = names.find(',');
        out.emplace_back(trim(names.substr(0, comma)));
        if (comma == std::string_view::npos) break;
        names.remove_prefix(comma + 1);
    }
    return out;
}

void ThrowUnknownEnumName(const std::string& typeName, std::string_view name,
                          const std::vector<std::string>& valid) {
    std::string list;
    for (auto& v : valid) list += (list.empty() ? "" : ", ") + v;
    throw EnumError("unknown " + typeName + " name '" + std::string(name) +
                    "' (expected one of: " + list + ")");
}

void CheckEnumTable(const std::string& typeName, const std::vector<std::string>& names,
                    size_t values) {
    // The counts must match, because the constructor indexes the names once per value.
    if (names.size() != values)
        throw std::logic_error("enum table of " + typeName + " has " +
                               std::to_string(names.size()) + " names for " +
                               std::to_string(values) + " values");
    // Without this, an entry such as "Run = 2" would become a name as a whole.
    for (auto& n : names)
        if (n.empty() || n.find('=') != std::string::npos)
            throw std::logic_error("enum table of " + typeName +
                                   " lists an enumerator by something other than its name");
}

}  // namespace eng::reflect::detail
