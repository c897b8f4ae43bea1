#include "platform/cloud/access_rules.h"

#include <stdexcept>

#include "platform/cloud/path.h"

namespace eng::cloud {

using nlohmann::json;

namespace {

std::vector<std::string> StringList(const json& j, const char* name) {
    std::vector<std::string> out;
    if (!j.contains(name)) return out;
    const json& list = j.at(name);
    if (!list.is_array())
        throw std::invalid_argument(std::string("rules: '") + name + "' must be a list");
    for (const auto& e : list) {
        if (!e.is_string()) {
            throw std::invalid_argument(std::string("rules: '") + name + "' must hold texts");
        }
        out.push_back(e.get<std::string>());
    }
    return out;
}

std::vector<FieldRule> FieldList(const json& j, const char* name) {
    std::vector<FieldRule> out;
    if (!j.contains(name)) return out;
    const json& list = j.at(name);
    if (!list.is_array())
        throw std::invalid_argument(std::string("rules: '") + name + "' must be a list");
    for (const auto& e : list) {
        if (!e.is_object() || !e.contains("path") || !e.contains("field") ||
            !e.at("path").is_string() || !e.at("field").is_string()) {
            throw std::invalid_argument(std::string("rules: each entry of '") + name +
                                        "' needs texts 'path' and 'field'");
        }
        out.push_back({e.at("path").get<std::string>(), e.at("field").get<std::string>()});
    }
    return out;
}

std::string CheckPattern(const std::string& pattern, bool ownerPattern) {
    if (pattern.empty()) return "empty pattern";
    int owners = 0;
    std::size_t start = 0;
    while (start <= pattern.size()) {
        std::size_t end = pattern.find('/', start);
        if (end == std::string::npos) end = pattern.size();
        const std::string seg = pattern.substr(start, end - start);
        if (seg.empty()) return "empty segment in '" + pattern + "'";
        if (seg == "$owner") {
            ++owners;
        } else if (seg != "*" && !Path::IsValidKey(seg)) {
            return "bad segment '" + seg + "' in '" + pattern + "'";
        }
        start = end + 1;
    }
    if (ownerPattern && owners != 1) return "'" + pattern + "' needs exactly one $owner segment";
    if (!ownerPattern && owners != 0) return "'" + pattern + "' may not hold $owner";
    return {};
}

}  // namespace

AccessRules AccessRules::FromJson(const json& j) {
    if (!j.is_object()) throw std::invalid_argument("rules: expected a JSON object");
    AccessRules rules;
    if (j.contains("signedInToWrite")) {
        if (!j.at("signedInToWrite").is_boolean()) {
            throw std::invalid_argument("rules: 'signedInToWrite' must be a bool");
        }
        rules.signedInToWrite = j.at("signedInToWrite").get<bool>();
    }
    rules.owner = StringList(j, "owner");
    rules.ownerField = FieldList(j, "ownerField");
    rules.writable = StringList(j, "writable");
    rules.readOnly = StringList(j, "readOnly");
    rules.handover = FieldList(j, "handover");
    rules.reserved = StringList(j, "reserved");
    if (std::string why = rules.Validate(); !why.empty())
        throw std::invalid_argument("rules: " + why);
    return rules;
}

json AccessRules::ToJson() const {
    json j = json::object();
    j["signedInToWrite"] = signedInToWrite;
    j["owner"] = owner;
    j["readOnly"] = readOnly;
    j["writable"] = writable;
    auto fields = [](const std::vector<FieldRule>& list) {
        json a = json::array();
        for (const auto& f : list) a.push_back({{"path", f.path}, {"field", f.field}});
        return a;
    };
    j["ownerField"] = fields(ownerField);
    j["handover"] = fields(handover);
    j["reserved"] = reserved;
    return j;
}

std::string AccessRules::Validate() const {
    for (const auto& p : owner) {
        if (auto why = CheckPattern(p, true); !why.empty()) return why;
    }
    for (const auto* list : {&readOnly, &writable}) {
        for (const auto& p : *list) {
            if (auto why = CheckPattern(p, false); !why.empty()) return why;
        }
    }
    for (const auto& key : reserved) {
        if (!Path::IsValidKey(key)) return "bad reserved key '" + key + "'";
    }
    for (const auto* list : {&ownerField, &handover}) {
        for (const auto& f : *list) {
            if (auto why = CheckPattern(f.path, false); !why.empty()) return why;
            auto field = Path::Parse(f.field);
            if (!field || field->isRoot()) return "bad field '" + f.field + "'";
        }
    }
    return {};
}

}  // namespace eng::cloud
