#pragma once
// Rules for content tables, from a JSON file (the same file the record-type generator
// reads). The root object maps each collection to its rule; the entry "$enums" holds the
// enumerations that text fields name, each as its value names in number order:
//   {"$enums": {"<Enum>": ["<Name0>", "<Name1>", ...]},
//    "<Collection>": {"database": "masterdb|localize", "namespace": "<C++ namespace>",
//                     "key": "<Field>" | ["<Field>", ...], "unique": [<key>, ...],
//                     "strict": false, "fields": <fields>}}
// <fields> is either an object {"<Field>": "<type>"} or, keeping the stored field order,
// an array of ["<Field>", "<type>"] or ["<Field>", "<type>", {<options>}] entries.
// Types: int|int64|float|string|bool|array|object. Options: "enum": "<Enum>" (a text
// field holds a value name of that enumeration), "allowEmpty": true (it may also be empty),
// "ref": "<Collection>.<Field>" (a value points at that field of another table; checked
// by the game's data tests, here only its target is checked to be in the schema).
// "key": every row has the fields, each a text or number, and no two rows share their
// values. "unique": further keys; rows lacking one of its fields are not compared.
// "fields": a listed field, when present, has the type ("int" is 32-bit; "float" takes any
// number; null passes only for string, array and object). "strict": rows hold no other
// fields than those listed. "database": the content folder the table must come from.
// "namespace" is for the generator. Collections the schema does not name pass unchecked.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/mdb/source_table.h"

namespace mdb {

class Schema {
  public:
    // Throws std::runtime_error naming the file and the fault.
    static Schema Load(const std::filesystem::path& file);

    // Adds "<file>: row <index>: <reason>" lines to `errors`.
    void Check(const SourceTable& table, std::vector<std::string>& errors) const;
    std::vector<std::string> Collections() const;

  private:
    enum class FieldType { Int, Int64, Float, String, Bool, Array, Object };
    struct FieldRule {
        FieldType type = FieldType::String;
        std::string enumName;  // empty: no enumeration
        bool allowEmpty = false;
    };
    using Key = std::vector<std::string>;
    struct TableRule {
        std::optional<Key> key;
        std::vector<Key> unique;
        std::map<std::string, FieldRule> fields;
        std::optional<std::string> database;
        bool strict = false;
    };
    static bool Matches(const nlohmann::json& value, FieldType type);
    static const char* Name(FieldType type);
    static void CheckKey(const SourceTable& table, const Key& key, bool required,
                         std::vector<std::string>& errors);

    std::map<std::string, std::vector<std::string>> enums_;
    std::map<std::string, TableRule> tables_;
};

}  // namespace mdb
