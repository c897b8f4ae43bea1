#include "tools/mdb/schema.h"

#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <unordered_map>

#include "platform/docdb/equality_key.h"

namespace mdb {

namespace {

using nlohmann::json;

[[noreturn]] void Bad(const std::filesystem::path& file, const std::string& reason) {
    throw std::runtime_error(file.string() + ": bad schema: " + reason);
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
    for (const auto& [collection, spec] : root.items()) {
        const std::string where = "collection '" + collection + "': ";
        if (!spec.is_object()) Bad(file, where + "not an object");
        TableRule rule;
        for (const auto& [name, value] : spec.items()) {
            if (name == "key") {
                if (!value.is_string() || value.get<std::string>().empty())
                    Bad(file, where + "\"key\" is not a field name");
                rule.key = value.get<std::string>();
            } else if (name == "strict") {
                if (!value.is_boolean()) Bad(file, where + "\"strict\" is not true or false");
                rule.strict = value.get<bool>();
            } else if (name == "fields") {
                if (!value.is_object()) Bad(file, where + "\"fields\" is not an object");
                for (const auto& [field, type] : value.items()) {
                    auto it =
                        type.is_string() ? kTypes.find(type.get<std::string>()) : kTypes.end();
                    if (it == kTypes.end())
                        Bad(file, where + "field '" + field +
                                      "': type is not one of int, int64, float, string, bool, "
                                      "array, object");
                    rule.fields.emplace(field, it->second);
                }
            } else {
                Bad(file, where + "unknown entry \"" + name + "\"");
            }
        }
        if (rule.strict && rule.key && !rule.fields.contains(*rule.key))
            Bad(file, where + "strict, but the key field is not listed");
        schema.tables_.emplace(collection, std::move(rule));
    }
    return schema;
}

std::vector<std::string> Schema::Collections() const {
    std::vector<std::string> names;
    for (const auto& [name, rule] : tables_) names.push_back(name);
    return names;
}

bool Schema::Matches(const json& value, FieldType type) {
    switch (type) {
        case FieldType::Int:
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

void Schema::Check(const SourceTable& table, std::vector<std::string>& errors) const {
    auto found = tables_.find(table.collection);
    if (found == tables_.end()) return;
    const TableRule& rule = found->second;
    // Keys meet as the database compares them: 1 and 1.0 are the same key.
    std::unordered_map<std::string, std::size_t> seen;
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        const json& row = table.rows[i];
        const std::string where = table.file.string() + ": row " + std::to_string(i) + ": ";
        if (rule.key) {
            auto it = row.find(*rule.key);
            if (it == row.end()) {
                errors.push_back(where + "no key field '" + *rule.key + "'");
            } else if (!it->is_string() && !it->is_number()) {
                errors.push_back(where + "key field '" + *rule.key + "' is not a text or number");
            } else if (auto key = eng::docdb::EqualityKey(*it)) {
                auto [at, fresh] = seen.emplace(*key, i);
                if (!fresh)
                    errors.push_back(where + "duplicate key " + *rule.key + " = " + it->dump() +
                                     " (first in row " + std::to_string(at->second) + ")");
            }
        }
        for (const auto& [field, value] : row.items()) {
            auto type = rule.fields.find(field);
            if (type == rule.fields.end()) {
                if (rule.strict)
                    errors.push_back(where + "field '" + field + "' is not in the schema");
                continue;
            }
            if (!Matches(value, type->second))
                errors.push_back(where + "field '" + field + "' is not of type " +
                                 Name(type->second) + " (found " + value.dump() + ")");
        }
    }
}

}  // namespace mdb
