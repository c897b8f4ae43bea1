/*
 * Loads a JSON description of collections and tests source tables against it. Load turns the file
 * into enumerations and one rule per collection, and throws at the first thing wrong in the schema
 * itself. Check then works the other way: it appends a message for each fault found in a table and
 * goes on, so the caller can report them together. It relies on what Load has established, for
 * example that an enumeration named by a field exists. Keys are compared through the database's
 * own equality, and two collections have extra rules written directly into Check.
 */
#include "tools/mdb/schema.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <stdexcept>
#include <unordered_map>

#include "platform/docdb/equality_key.h"

namespace mdb {

namespace {

using nlohmann::json;

// This entry sits beside the collections at the top level of the file, so no collection can bear
// this name.
constexpr const char* kEnumsEntry = "$enums";

// Never returns, so code after a call can rely on the condition that was tested.
[[noreturn]] void Bad(const std::filesystem::path& file, const std::string& reason) {
    throw std::runtime_error(file.string() + ": bad schema: " + reason);
}

// "Field" or ["Field", ...]: a non-empty list of distinct field names.
std::optional<std::vector<std::string>> ReadKey(const json& value) {
    std::vector<std::string> names;
    if (value.is_string()) {
        names.push_back(value.get<std::string>());
    } else if (value.is_array() && !value.empty()) {
        for (const auto& name : value) {
            if (!name.is_string()) return std::nullopt;
            names.push_back(name.get<std::string>());
        }
    } else {
        return std::nullopt;
    }
    // A repeated name shrinks the set: ["Id", "Id"] gives 1 distinct name against 2 listed and is
    // refused.
    std::set<std::string> distinct(names.begin(), names.end());
    if (distinct.size() != names.size() || distinct.contains("")) return std::nullopt;
    return names;
}

}  // namespace

Schema Schema::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) Bad(file, "cannot read the file");
    std::stringstream text;
    text << in.rdbuf();
    json root;
    try {
        root = json::parse(text.str());
    } catch (const json::exception& e) {
        Bad(file, std::string("not valid JSON: ") + e.what());
    }
    if (!root.is_object()) Bad(file, "not a JSON object of collections");

    static const std::map<std::string, FieldType> kTypes = {
        {"int", FieldType::Int},       {"int64", FieldType::Int64}, {"float", FieldType::Float},
        {"string", FieldType::String}, {"bool", FieldType::Bool},   {"array", FieldType::Array},
        {"object", FieldType::Object},
    };
    Schema schema;

    // Read ahead of the collections, wherever the entry stands in the file, because a field's
    // "enum" option is checked against schema.enums_ as soon as it is met.
    if (auto enums = root.find(kEnumsEntry); enums != root.end()) {
        if (!enums->is_object()) Bad(file, "\"$enums\" is not an object of enumerations");
        for (const auto& [name, values] : enums->items()) {
            const std::string where = "enumeration '" + name + "': ";
            if (!values.is_array() || values.empty())
                Bad(file, where + "not a non-empty array of value names");
            std::vector<std::string> names;
            for (const auto& value : values) {
                // Refusing empty names here matters to Check: an empty text can then never pass as
                // a listed value and is accepted only through allowEmpty.
                if (!value.is_string() || value.get<std::string>().empty())
                    Bad(file, where + "a value name is not a non-empty text");
                if (std::find(names.begin(), names.end(), value.get<std::string>()) != names.end())
                    Bad(file, where + "value name '" + value.get<std::string>() + "' twice");
                names.push_back(value.get<std::string>());
            }
            schema.enums_.emplace(name, std::move(names));
        }
    }

    // References are checked once every collection is known.
    std::vector<std::pair<std::string, std::string>> refs;  // (where, "Collection.Field")
    for (const auto& [collection, spec] : root.items()) {
        if (collection == kEnumsEntry) continue;
        const std::string where = "collection '" + collection + "': ";
        if (!spec.is_object()) Bad(file, where + "not an object");
        TableRule rule;
        // Shared by both ways of writing "fields". It adds to the rule of the collection being
        // read; options is null when the entry has none.
        const auto addField = [&](const std::string& field, const json& type, const json* options) {
            // A type that is not a text takes the same path as an unknown type name, so both give
            // one message.
            auto it = type.is_string() ? kTypes.find(type.get<std::string>()) : kTypes.end();
            if (it == kTypes.end())
                Bad(file, where + "field '" + field +
                              "': type is not one of int, int64, float, string, bool, "
                              "array, object");
            FieldRule fieldRule;
            // Set before the options are read, since the "enum" option tests it.
            fieldRule.type = it->second;
            if (options) {
                const std::string at = where + "field '" + field + "': ";
                if (!options->is_object()) Bad(file, at + "options are not an object");
                for (const auto& [option, value] : options->items()) {
                    if (option == "enum") {
                        if (!value.is_string() || !schema.enums_.contains(value.get<std::string>()))
                            Bad(file, at + "\"enum\" names no enumeration of \"$enums\"");
                        if (fieldRule.type != FieldType::String)
                            Bad(file, at + "\"enum\" needs a string field");
                        fieldRule.enumName = value.get<std::string>();
                    } else if (option == "allowEmpty") {
                        if (!value.is_boolean())
                            Bad(file, at + "\"allowEmpty\" is not true or false");
                        fieldRule.allowEmpty = value.get<bool>();
                    } else if (option == "ref") {
                        if (!value.is_string()) Bad(file, at + "\"ref\" is not a text");
                        // The target may belong to a collection further on, so it is kept with the
                        // text for its error message. It is not put into the field's rule: Load
                        // checks that the target exists, and Check does not compare row values
                        // with it.
                        refs.emplace_back(at, value.get<std::string>());
                    } else {
                        Bad(file, at + "unknown option \"" + option + "\"");
                    }
                }
            }
            // Catches repeats in the array form. In the object form the JSON parser has already
            // merged equal names before this point.
            if (!rule.fields.emplace(field, fieldRule).second)
                Bad(file, where + "field '" + field + "' listed twice");
        };
        // The entries may come in any order, which is why the strict test waits until the loop has
        // seen them all. An unknown entry is an error, so a misspelt "strict" can't silently
        // switch a check off.
        for (const auto& [name, value] : spec.items()) {
            if (name == "key") {
                auto key = ReadKey(value);
                if (!key) Bad(file, where + "\"key\" is not a field name or a list of them");
                rule.key = std::move(*key);
            } else if (name == "unique") {
                if (!value.is_array()) Bad(file, where + "\"unique\" is not a list of keys");
                for (const auto& entry : value) {
                    auto key = ReadKey(entry);
                    if (!key) Bad(file, where + "\"unique\" holds an entry that is not a key");
                    rule.unique.push_back(std::move(*key));
                }
            } else if (name == "strict") {
                if (!value.is_boolean()) Bad(file, where + "\"strict\" is not true or false");
                rule.strict = value.get<bool>();
            } else if (name == "database") {
                if (!value.is_string() || (value.get<std::string>() != "masterdb" &&
                                           value.get<std::string>() != "localize"))
                    Bad(file, where + "\"database\" is not \"masterdb\" or \"localize\"");
                rule.database = value.get<std::string>();
            } else if (name == "namespace") {
                // Only checked for form; the value is not kept in the rule.
                if (!value.is_string() || value.get<std::string>().empty())
                    Bad(file, where + "\"namespace\" is not a name");
            } else if (name == "fields") {
                // Two forms are accepted: {"Id": "int"}, or [["Id", "int"], ["Kind", "string",
                // {"enum": "Kinds"}]]. Only the array form can carry options.
                if (value.is_object()) {
                    for (const auto& [field, type] : value.items()) addField(field, type, nullptr);
                } else if (value.is_array()) {
                    for (const auto& entry : value) {
                        // The size is tested before entry[0] and entry[1] are touched, because
                        // reading past the end of a const JSON array is undefined.
                        if (!entry.is_array() || entry.size() < 2 || entry.size() > 3 ||
                            !entry[0].is_string() || entry[0].get<std::string>().empty())
                            Bad(file, where +
                                          "\"fields\" entries are [\"Field\", \"type\"] or "
                                          "[\"Field\", \"type\", {options}]");
                        addField(entry[0].get<std::string>(), entry[1],
                                 entry.size() == 3 ? &entry[2] : nullptr);
                    }
                } else {
                    Bad(file, where + "\"fields\" is not an object or an array");
                }
            } else {
                Bad(file, where + "unknown entry \"" + name + "\"");
            }
        }
        // A strict table refuses unlisted fields, so no row could satisfy a required key on one:
        // with the field it would be unknown, without it the key would be missing. Tables that are
        // not strict may use key fields they don't list.
        if (rule.strict) {
            std::vector<Key> keys = rule.unique;
            if (rule.key) keys.push_back(*rule.key);
            for (const auto& key : keys)
                for (const auto& field : key)
                    if (!rule.fields.contains(field))
                        Bad(file,
                            where + "strict, but the key field '" + field + "' is not listed");
        }
        schema.tables_.emplace(collection, std::move(rule));
    }
    for (const auto& [where, target] : refs) {
        // Splits at the first dot: "Items.Id" looks for field Id in collection Items. Without a
        // dot the table becomes end(), and the test below stops there before it uses the
        // meaningless position.
        auto dot = target.find('.');
        auto table = dot == std::string::npos ? schema.tables_.end()
                                              : schema.tables_.find(target.substr(0, dot));
        if (table == schema.tables_.end() || !table->second.fields.contains(target.substr(dot + 1)))
            Bad(file, where + "\"ref\" " + target + " is not a field of the schema");
    }
    return schema;
}

// The "$enums" entry was skipped in Load and is not among these names, so the caller's search for
// collections without content does not trip over it.
std::vector<std::string> Schema::Collections() const {
    std::vector<std::string> names;
    for (const auto& [name, rule] : tables_) names.push_back(name);
    return names;
}

// Decides by the kind of number the JSON library stored, without converting: 1.0 is stored as
// floating point and is no int, while 1 is accepted as a float. Null passes for string, array and
// object, but not for numbers or bool.
bool Schema::Matches(const json& value, FieldType type) {
    switch (type) {
        case FieldType::Int:
            // The parser stores non-negative integers as unsigned, and is_number_integer is true
            // for those too, so this case must come first. Read as signed, 18446744073709551615
            // would turn into -1 and pass. The bound admits 2147483647 and refuses 2147483648.
            if (value.is_number_unsigned())
                return value.get<std::uint64_t>() <=
                       static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
            if (value.is_number_integer()) {
                auto v = value.get<std::int64_t>();
                return v >= std::numeric_limits<std::int32_t>::min() &&
                       v <= std::numeric_limits<std::int32_t>::max();
            }
            return false;
        case FieldType::Int64:
            // Only unsigned values can be too large here, from 9223372036854775808 up. A signed
            // one already fits by its storage type.
            if (value.is_number_unsigned())
                return value.get<std::uint64_t>() <=
                       static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
            return value.is_number_integer();
        case FieldType::Float:
            return value.is_number();
        case FieldType::String:
            return value.is_string() || value.is_null();
        case FieldType::Bool:
            return value.is_boolean();
        case FieldType::Array:
            return value.is_array() || value.is_null();
        case FieldType::Object:
            return value.is_object() || value.is_null();
    }
    return false;
}

const char* Schema::Name(FieldType type) {
    switch (type) {
        case FieldType::Int:
            return "int";
        case FieldType::Int64:
            return "int64";
        case FieldType::Float:
            return "float";
        case FieldType::String:
            return "string";
        case FieldType::Bool:
            return "bool";
        case FieldType::Array:
            return "array";
        case FieldType::Object:
            return "object";
    }
    return "?";
}

// Serves both kinds of key. With required set, a row that lacks a key field or holds another type
// in it is an error; without it, such a row is just left out of the comparison. Rows are counted
// from 0 in the messages.
void Schema::CheckKey(const SourceTable& table, const Key& key, bool required,
                      std::vector<std::string>& errors) {
    // Keys meet as the database compares them: 1 and 1.0 are the same key.
    std::unordered_map<std::string, std::size_t> seen;
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        const json& row = table.rows[i];
        const std::string where = table.file.string() + ": row " + std::to_string(i) + ": ";
        // The first text is for comparing, the second for the message. With lengths in front, the
        // parts a and bc join to 1:a2:bc, while ab and c join to 2:ab1:c.
        std::string combined;
        std::string shown;
        bool complete = true;
        for (const auto& field : key) {
            auto it = row.find(field);
            if (it == row.end()) {
                if (required) errors.push_back(where + "no key field '" + field + "'");
                complete = false;
                // Stops at the first missing field, so a row gives at most one message per key and
                // a partial tuple is never compared.
                break;
            }
            // Bool, null, arrays and objects never reach EqualityKey; they count as having no key,
            // just like a value for which it returns nothing.
            auto equality =
                (it->is_string() || it->is_number()) ? eng::docdb::EqualityKey(*it) : std::nullopt;
            if (!equality) {
                if (required)
                    errors.push_back(where + "key field '" + field + "' is not a text or number");
                complete = false;
                break;
            }
            // Length-prefixed, so that no two tuples join to the same text.
            combined += std::to_string(equality->size()) + ':' + *equality;
            shown += (shown.empty() ? "" : ", ") + field + " = " + it->dump();
        }
        if (!complete) continue;
        // emplace leaves an existing entry alone, so the stored row stays the first one: if rows
        // 2, 5 and 9 share a key, 5 and 9 are reported, each pointing to row 2.
        auto [at, fresh] = seen.emplace(combined, i);
        if (!fresh)
            errors.push_back(where + (required ? "duplicate key " : "duplicate ") + shown +
                             " (first in row " + std::to_string(at->second) + ")");
    }
}

void Schema::Check(const SourceTable& table, std::vector<std::string>& errors) const {
    auto found = tables_.find(table.collection);
    // A collection the schema doesn't name passes without any check. That includes the SoulMaster
    // and RandomBox rules below, which run only if the schema lists those collections.
    if (found == tables_.end()) return;
    const TableRule& rule = found->second;
    // Compares just the folder that directly holds the file: for content/masterdb/Items.json that
    // is masterdb.
    if (rule.database && table.file.parent_path().filename() != *rule.database)
        errors.push_back(table.file.string() + ": the schema places " + table.collection + " in " +
                         *rule.database + "/");
    if (rule.key) CheckKey(table, *rule.key, true, errors);
    for (const auto& key : rule.unique) CheckKey(table, key, false, errors);
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        const json& row = table.rows[i];
        const std::string where = table.file.string() + ": row " + std::to_string(i) + ": ";
        // Walks the fields the row has, not those the rule lists. A listed field missing from a
        // row is therefore no error here; only a required key insists on presence.
        for (const auto& [field, value] : row.items()) {
            auto it = rule.fields.find(field);
            if (it == rule.fields.end()) {
                if (rule.strict)
                    errors.push_back(where + "field '" + field + "' is not in the schema");
                // Outside strict tables an unlisted field is accepted with whatever value it has.
                continue;
            }
            const FieldRule& fieldRule = it->second;
            if (!Matches(value, fieldRule.type)) {
                errors.push_back(where + "field '" + field + "' is not of type " +
                                 Name(fieldRule.type) + " (found " + value.dump() + ")");
                // Skips the enumeration test, which would report the same value a second time.
                continue;
            }
            if (fieldRule.enumName.empty()) continue;
            // Null is a valid string for Matches, so it can arrive here; it is treated as an empty
            // text.
            const std::string text = value.is_string() ? value.get<std::string>() : std::string();
            if (text.empty() && fieldRule.allowEmpty) continue;
            // The lookup can't fail, because Load accepts an "enum" option only if the enumeration
            // exists.
            const auto& names = enums_.at(fieldRule.enumName);
            if (std::find(names.begin(), names.end(), text) == names.end())
                errors.push_back(where + "field '" + field + "' is not a value of " +
                                 fieldRule.enumName + " (found " + value.dump() + ")");
        }
    }
    // The soul gauge reads a row of every kind (Max, Recovery, Cost): a table without one
    // would leave a battle with no gauge.
    if (table.collection == "SoulMaster" && enums_.count("SoulStatKind")) {
        // The kinds come from the schema's enumeration, so a kind added there at once demands a
        // row here. An empty table gives one error for each kind.
        for (const auto& kind : enums_.at("SoulStatKind")) {
            const bool present =
                std::any_of(table.rows.begin(), table.rows.end(), [&](const json& row) {
                    auto it = row.find("Type");
                    // A row without Type, or with a Type that is not text, counts as no match
                    // instead of throwing.
                    return it != row.end() && it->is_string() && it->get<std::string>() == kind;
                });
            if (!present)
                errors.push_back(table.file.string() + ": no row of Type \"" + kind + "\"");
        }
    }
    // The equipment box draws a piece for the row marked PLAYER_EQUIP_LIST and grants it as
    // PLAYER_EQUIP: a row with one of the two and not the other would grant the wrong thing.
    if (table.collection == "RandomBox") {
        for (std::size_t i = 0; i < table.rows.size(); ++i) {
            const json& row = table.rows[i];
            // A missing or non-text field reads as empty, so a row without RandomCategory falls
            // under the first error below.
            const auto text = [&row](const char* field) {
                auto it = row.find(field);
                return it != row.end() && it->is_string() ? it->get<std::string>() : std::string();
            };
            const std::string where = table.file.string() + ": row " + std::to_string(i) + ": ";
            const std::string marker = text("RandomCategory");
            // The marker must be a known one before the pairing is tested, so a row gets at most
            // one of the two messages. The pairing compares two truths: NORMAL with PLAYER_EQUIP
            // is false against true and is refused, while NORMAL with another ItemCategory is
            // false on both sides and passes.
            if (marker != "PLAYER_EQUIP_LIST" && marker != "NORMAL")
                errors.push_back(where + "RandomCategory is neither PLAYER_EQUIP_LIST nor NORMAL");
            else if ((marker == "PLAYER_EQUIP_LIST") != (text("ItemCategory") == "PLAYER_EQUIP"))
                errors.push_back(where +
                                 "ItemCategory PLAYER_EQUIP and RandomCategory PLAYER_EQUIP_LIST "
                                 "go together");
        }
    }
}

}  // namespace mdb
