#pragma once
// Optional rules for content tables, from a JSON file:
//   {"<Collection>": {"key": "<Field>", "strict": false,
//                     "fields": {"<Field>": "int|int64|float|string|bool|array|object"}}}
// "key": every row has the field, a text or number, and no two rows share its value.
// "fields": a listed field, when present, has the type ("int" is 32-bit; "float" takes any
// number; null passes only for string, array and object). "strict": rows hold no other
// fields than those listed. Collections the schema does not name pass unchecked.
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
    struct TableRule {
        std::optional<std::string> key;
        std::map<std::string, FieldType> fields;
        bool strict = false;
    };
    static bool Matches(const nlohmann::json& value, FieldType type);
    static const char* Name(FieldType type);

    std::map<std::string, TableRule> tables_;
};

}  // namespace mdb
