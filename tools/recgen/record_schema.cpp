#include "tools/recgen/record_schema.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>

namespace recgen {

namespace {

// File order matters: the structs follow the schema.
using Json = nlohmann::ordered_json;

[[noreturn]] void Bad(const std::filesystem::path& file, const std::string& reason) {
    throw std::runtime_error(file.string() + ": " + reason);
}

bool IsIdentifier(const std::string& name) {
    if (name.empty()) return false;
    const auto alpha = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    };
    if (!alpha(name.front())) return false;
    return std::all_of(name.begin(), name.end(),
                       [&](char c) { return alpha(c) || (c >= '0' && c <= '9'); });
}

bool IsQualifiedName(const std::string& name) {
    std::size_t start = 0;
    while (true) {
        auto end = name.find("::", start);
        if (!IsIdentifier(name.substr(start, end - start))) return false;
        if (end == std::string::npos) return true;
        start = end + 2;
    }
}

// Names a member cannot take as they are: keywords, alternative tokens and the macros
// the standard headers may define.
bool IsReserved(const std::string& name) {
    static const std::set<std::string> kReserved = {
        "alignas",       "alignof",     "and",
        "and_eq",        "asm",         "auto",
        "bitand",        "bitor",       "bool",
        "break",         "case",        "catch",
        "char",          "char8_t",     "char16_t",
        "char32_t",      "class",       "compl",
        "concept",       "const",       "consteval",
        "constexpr",     "constinit",   "const_cast",
        "continue",      "co_await",    "co_return",
        "co_yield",      "decltype",    "default",
        "delete",        "do",          "double",
        "dynamic_cast",  "else",        "enum",
        "explicit",      "export",      "extern",
        "false",         "float",       "for",
        "friend",        "goto",        "if",
        "inline",        "int",         "long",
        "mutable",       "namespace",   "new",
        "noexcept",      "not",         "not_eq",
        "nullptr",       "operator",    "or",
        "or_eq",         "private",     "protected",
        "public",        "register",    "reinterpret_cast",
        "requires",      "return",      "short",
        "signed",        "sizeof",      "static",
        "static_assert", "static_cast", "struct",
        "switch",        "template",    "this",
        "thread_local",  "throw",       "true",
        "try",           "typedef",     "typeid",
        "typename",      "union",       "unsigned",
        "using",         "virtual",     "void",
        "volatile",      "wchar_t",     "while",
        "xor",           "xor_eq",      "assert",
        "errno",         "major",       "minor",
        "EOF",           "NULL",        "stdin",
        "stdout",        "stderr",      "offsetof"};
    return kReserved.contains(name);
}

// Members every generated struct has besides its fields.
bool IsGeneratedMember(const std::string& name) {
    return name == "kCollection" || name == "kFields" || name == "kKey" || name == "FromJson" ||
           name == "ToJson";
}

}  // namespace

RecordSchema RecordSchema::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) Bad(file, "cannot read the file");
    std::stringstream text;
    text << in.rdbuf();
    Json root;
    try {
        root = Json::parse(text.str());
    } catch (const Json::exception& e) {
        Bad(file, std::string("not valid JSON: ") + e.what());
    }
    if (!root.is_object()) Bad(file, "not a JSON object of collections");

    std::set<std::string> enums;
    if (auto it = root.find("$enums"); it != root.end() && it->is_object())
        for (const auto& [name, values] : it->items()) enums.insert(name);

    RecordSchema schema;
    for (const auto& item : root.items()) {
        // Named, not bound: a lambda below takes them by reference.
        const std::string& collection = item.key();
        const auto& def = item.value();
        if (collection == "$enums") continue;
        const std::string where = "collection '" + collection + "': ";
        if (!IsIdentifier(collection)) Bad(file, where + "not a C++ name");
        if (!def.is_object()) Bad(file, where + "not an object");
        RecordSpec record;
        record.collection = collection;

        auto text = [&](const char* entry) -> std::string {
            auto it = def.find(entry);
            if (it == def.end() || !it->is_string() || it->get<std::string>().empty())
                Bad(file, where + "needs \"" + entry + "\" as a text");
            return it->get<std::string>();
        };
        record.database = text("database");
        if (record.database != "masterdb" && record.database != "localize")
            Bad(file, where + "\"database\" is not \"masterdb\" or \"localize\"");
        record.ns = text("namespace");
        if (!IsQualifiedName(record.ns)) Bad(file, where + "\"namespace\" is not a C++ name");

        if (auto key = def.find("key"); key != def.end()) {
            if (key->is_string()) {
                record.key.push_back(key->get<std::string>());
            } else if (key->is_array()) {
                for (const auto& name : *key) {
                    if (!name.is_string()) Bad(file, where + "\"key\" holds a non-text");
                    record.key.push_back(name.get<std::string>());
                }
            } else {
                Bad(file, where + "\"key\" is not a field name or a list of them");
            }
        }

        auto fields = def.find("fields");
        if (fields == def.end() || !fields->is_array())
            Bad(file, where + "\"fields\" must be a list of [\"Field\", \"type\", {options}]");
        std::set<std::string> names;
        std::set<std::string> members;
        for (const auto& entry : *fields) {
            if (!entry.is_array() || entry.size() < 2 || entry.size() > 3 ||
                !entry[0].is_string() || !entry[1].is_string())
                Bad(file, where + "a field entry is not [\"Field\", \"type\", {options}]");
            FieldSpec field;
            field.name = entry[0].get<std::string>();
            const std::string at = where + "field '" + field.name + "': ";
            if (!IsIdentifier(field.name)) Bad(file, at + "not a C++ name");
            if (!names.insert(field.name).second) Bad(file, at + "listed twice");
            const std::string type = entry[1].get<std::string>();
            if (type == "int") {
                field.kind = FieldKind::Int;
            } else if (type == "float") {
                field.kind = FieldKind::Float;
            } else if (type == "string") {
                field.kind = FieldKind::Text;
            } else {
                Bad(file, at + "type '" + type +
                              "' has no record form (record fields are int, float or string)");
            }
            if (entry.size() == 3) {
                const auto& options = entry[2];
                if (!options.is_object()) Bad(file, at + "options are not an object");
                if (auto e = options.find("enum"); e != options.end()) {
                    if (!e->is_string() || !enums.contains(e->get<std::string>()))
                        Bad(file, at + "\"enum\" names no enumeration of \"$enums\"");
                    field.enumName = e->get<std::string>();
                }
                if (auto r = options.find("ref"); r != options.end()) {
                    if (!r->is_string()) Bad(file, at + "\"ref\" is not a text");
                    field.ref = r->get<std::string>();
                }
            }
            field.member = IsReserved(field.name) ? field.name + "_" : field.name;
            if (field.member == collection || IsGeneratedMember(field.member))
                Bad(file, at + "clashes with a member of the generated struct");
            if (!members.insert(field.member).second)
                Bad(file, at + "its C++ member name '" + field.member + "' is taken");
            record.fields.push_back(std::move(field));
        }
        for (const auto& key : record.key)
            if (!names.contains(key)) Bad(file, where + "key field '" + key + "' is not listed");
        schema.records.push_back(std::move(record));
    }
    for (const auto& record : schema.records) {
        for (const auto& field : record.fields) {
            if (field.ref.empty()) continue;
            auto dot = field.ref.find('.');
            auto target = std::find_if(
                schema.records.begin(), schema.records.end(),
                [&](const RecordSpec& r) { return r.collection == field.ref.substr(0, dot); });
            bool found =
                dot != std::string::npos && target != schema.records.end() &&
                std::any_of(target->fields.begin(), target->fields.end(), [&](const FieldSpec& f) {
                    return f.name == field.ref.substr(dot + 1);
                });
            if (!found)
                Bad(file, "collection '" + record.collection + "': field '" + field.name +
                              "': \"ref\" " + field.ref + " is not a field of the schema");
        }
    }
    if (schema.records.empty()) Bad(file, "describes no collection");
    return schema;
}

std::vector<std::string> RecordSchema::Namespaces() const {
    std::vector<std::string> names;
    for (const auto& record : records)
        if (std::find(names.begin(), names.end(), record.ns) == names.end())
            names.push_back(record.ns);
    return names;
}

}  // namespace recgen
