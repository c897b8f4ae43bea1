/*
 * Reads access rules from JSON, checks them and writes them back out. AccessRules::FromJson hands
 * each part to a small reader that checks its shape and throws std::invalid_argument at the first
 * mismatch, then calls Validate for what shape alone can't show: patterns, keys and field paths.
 * Validate returns its finding as text, empty when there is none, so it can also be used on rules
 * filled in by code. ToJson writes the layout that FromJson reads. A `where` text passed down
 * through the readers lets a nested error name the rule it belongs to.
 */
#include "platform/cloud/access_rules.h"

#include <algorithm>
#include <stdexcept>

#include "platform/cloud/path.h"

namespace eng::cloud {

using nlohmann::json;

namespace {

// An absent list reads as empty, while a present one of the wrong type throws, null included.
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

// Absent means empty here too. Only the types of the two texts are looked at; what they say waits
// for Validate.
std::vector<FieldRule> FieldList(const json& j, const char* name) {
    std::vector<FieldRule> out;
    if (!j.contains(name)) return out;
    const json& list = j.at(name);
    if (!list.is_array())
        throw std::invalid_argument(std::string("rules: '") + name + "' must be a list");
    for (const auto& e : list) {
        // contains comes before at for both names, because at throws the library's own exception
        // on a missing name and the caller would get something other than std::invalid_argument.
        if (!e.is_object() || !e.contains("path") || !e.contains("field") ||
            !e.at("path").is_string() || !e.at("field").is_string()) {
            throw std::invalid_argument(std::string("rules: each entry of '") + name +
                                        "' needs texts 'path' and 'field'");
        }
        out.push_back({e.at("path").get<std::string>(), e.at("field").get<std::string>()});
    }
    return out;
}

// Returns the first problem found, or empty text. `ownerPattern` picks between two demands:
// exactly one $owner segment, or none at all.
std::string CheckPattern(const std::string& pattern, bool ownerPattern) {
    if (pattern.empty()) return "empty pattern";
    int owners = 0;
    std::size_t start = 0;
    // The bound is <= so that a trailing slash yields a last, empty segment: in "a/" start moves
    // from 0 to 2, which is the size, and the segment read there is refused. In "a/b" start goes
    // 0, 2, 4 and the loop ends.
    while (start <= pattern.size()) {
        std::size_t end = pattern.find('/', start);
        if (end == std::string::npos) end = pattern.size();
        const std::string seg = pattern.substr(start, end - start);
        if (seg.empty()) return "empty segment in '" + pattern + "'";
        if (seg == "$owner") {
            // Only a whole segment counts as the owner place; text that merely contains $owner
            // goes to the key check below.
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

// Absent gives nullopt rather than 0, so "min": 0 stays a real bound, distinct from no bound.
// Whole numbers come back as double too.
std::optional<double> Number(const json& j, const char* name, const std::string& where) {
    if (!j.contains(name)) return std::nullopt;
    if (!j.at(name).is_number())
        throw std::invalid_argument("rules: '" + std::string(name) + "' of " + where +
                                    " must be a number");
    return j.at(name).get<double>();
}

// Absent reads as false, which is why ValueRuleToJson can leave false flags out.
bool Flag(const json& j, const char* name, const std::string& where) {
    if (!j.contains(name)) return false;
    if (!j.at(name).is_boolean())
        throw std::invalid_argument("rules: '" + std::string(name) + "' of " + where +
                                    " must be a bool");
    return j.at(name).get<bool>();
}

// Returns the very object passed in, not a copy, so the reference lasts only as long as the
// document it came from.
const json& ObjectAt(const json& j, const std::string& where) {
    if (!j.is_object()) throw std::invalid_argument("rules: " + where + " must be an object");
    return j;
}

FieldCheck ReadFieldCheck(const json& j, const std::string& where) {
    ObjectAt(j, where);
    FieldCheck f;
    if (j.contains("type")) {
        // The empty text is accepted and equals leaving 'type' out, since FieldCheck::type starts
        // empty.
        static const std::vector<std::string> kinds{"",       "integer", "number", "text",
                                                    "bool",   "object",  "array"};
        if (!j.at("type").is_string() ||
            std::find(kinds.begin(), kinds.end(), j.at("type").get<std::string>()) == kinds.end())
            throw std::invalid_argument("rules: 'type' of " + where + " names no type");
        f.type = j.at("type").get<std::string>();
    }
    f.min = Number(j, "min", where);
    f.max = Number(j, "max", where);
    if (auto n = Number(j, "maxLength", where)) {
        // Refused before the cast, because converting a double such as -1 to an unsigned type is
        // undefined. The cast drops a fraction: 20.9 becomes 20.
        if (*n < 0) throw std::invalid_argument("rules: 'maxLength' of " + where + " is negative");
        f.maxLength = static_cast<std::size_t>(*n);
    }
    f.equalsOwner = Flag(j, "equalsOwner", where);
    f.required = Flag(j, "required", where);
    return f;
}

ChangeCheck ReadChangeCheck(const json& j, const std::string& where) {
    ObjectAt(j, where);
    ChangeCheck c;
    if (j.contains("growth")) {
        const json& g = j.at("growth");
        // Size and types are settled before the numbers are compared, so both elements exist by
        // then. Equal ends are allowed: [1, 1] asks for growth by exactly 1, as from 4 to 5.
        if (!g.is_array() || g.size() != 2 || !g[0].is_number() || !g[1].is_number() ||
            g[0].get<double>() > g[1].get<double>())
            throw std::invalid_argument("rules: 'growth' of " + where +
                                        " must be [least, most]");
        c.growth = std::make_pair(g[0].get<double>(), g[1].get<double>());
    }
    c.same = Flag(j, "same", where);
    if (j.contains("oneWay")) {
        // A single value would leave no move to describe. The elements may be of any JSON type and
        // are kept in the order given, which is the order of the allowed moves.
        if (!j.at("oneWay").is_array() || j.at("oneWay").size() < 2)
            throw std::invalid_argument("rules: 'oneWay' of " + where +
                                        " must list at least two values");
        for (const auto& v : j.at("oneWay")) c.oneWay.push_back(v);
    }
    return c;
}

// `othersSame` doubles as a permission: a change set passes a pointer to its flag, while 'always'
// passes nullptr and has "*" refused. The flag is only ever set to true here, so it must start as
// false, as it does in ChangeSet.
std::map<std::string, ChangeCheck> ReadChanges(const json& j, const std::string& where,
                                               bool* othersSame) {
    ObjectAt(j, where);
    std::map<std::string, ChangeCheck> out;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "*") {
            if (!othersSame || it.value() != "same")
                throw std::invalid_argument("rules: in " + where +
                                            " only a change set may say \"*\": \"same\"");
            *othersSame = true;
            // "*" becomes the flag and not a map entry, so the map holds field names alone and
            // Validate can check each one as a path.
            continue;
        }
        out[it.key()] = ReadChangeCheck(it.value(), where + " '" + it.key() + "'");
    }
    return out;
}

ValueRule ReadValueRule(const json& j) {
    if (!j.is_object() || !j.contains("path") || !j.at("path").is_string())
        throw std::invalid_argument("rules: each entry of 'values' needs a text 'path'");
    ValueRule r;
    r.path = j.at("path").get<std::string>();
    // Built as soon as the path is known, so that later messages can say which rule they are
    // about, such as value rule 'scores/$owner'.
    const std::string where = "value rule '" + r.path + "'";
    if (auto n = Number(j, "maxBytes", where)) {
        if (*n < 0) throw std::invalid_argument("rules: 'maxBytes' of " + where + " is negative");
        r.maxBytes = static_cast<std::size_t>(*n);
    }
    if (j.contains("fields")) {
        const json& fields = ObjectAt(j.at("fields"), "'fields' of " + where);
        for (auto it = fields.begin(); it != fields.end(); ++it)
            r.fields[it.key()] = ReadFieldCheck(it.value(), where + " field '" + it.key() + "'");
    }
    if (j.contains("sums")) {
        if (!j.at("sums").is_array())
            throw std::invalid_argument("rules: 'sums' of " + where + " must be a list");
        for (const auto& s : j.at("sums")) {
            if (!s.is_object() || !s.contains("fields") || !s.at("fields").is_array() ||
                !s.contains("equals") || !s.at("equals").is_string())
                throw std::invalid_argument("rules: each sum of " + where +
                                            " needs 'fields' (texts) and 'equals' (a text)");
            // For example, fields "won" and "lost" with equals "played" describe a value where 3
            // won and 2 lost go with 5 played.
            SumRule sum;
            for (const auto& f : s.at("fields")) {
                if (!f.is_string())
                    throw std::invalid_argument("rules: the fields of a sum of " + where +
                                                " must be texts");
                sum.fields.push_back(f.get<std::string>());
            }
            sum.equals = s.at("equals").get<std::string>();
            r.sums.push_back(std::move(sum));
        }
    }
    if (j.contains("always")) r.always = ReadChanges(j.at("always"), "'always' of " + where, nullptr);
    if (j.contains("anyOf")) {
        // A write must pass at least one set, so an empty list could never be met. A rule without
        // such a demand leaves 'anyOf' out.
        if (!j.at("anyOf").is_array() || j.at("anyOf").empty())
            throw std::invalid_argument("rules: 'anyOf' of " + where + " must be a non-empty list");
        for (const auto& set : j.at("anyOf")) {
            ChangeSet c;
            c.fields = ReadChanges(set, "a change set of " + where, &c.othersSame);
            r.anyOf.push_back(std::move(c));
        }
    }
    r.noDelete = Flag(j, "noDelete", where);
    if (j.contains("key")) {
        const json& key = ObjectAt(j.at("key"), "'key' of " + where);
        r.keyTicksWithinSeconds = Number(key, "ticksWithinSeconds", where);
        // A 'key' object without the limit would ask for nothing, so it is refused. The optional
        // is tested before it is read, and 0 is a valid limit.
        if (!r.keyTicksWithinSeconds || *r.keyTicksWithinSeconds < 0)
            throw std::invalid_argument("rules: 'key' of " + where +
                                        " needs a 'ticksWithinSeconds' of 0 or more");
    }
    return r;
}

// Counterpart of ReadChanges: the flag turns back into the "*" entry, with the exact text "same"
// that the reader compares against.
json ChangesToJson(const std::map<std::string, ChangeCheck>& changes, bool othersSame) {
    json out = json::object();
    for (const auto& [name, c] : changes) {
        json j = json::object();
        // Two numbers in braces make a JSON array, the [least, most] form that ReadChangeCheck
        // expects.
        if (c.growth) j["growth"] = {c.growth->first, c.growth->second};
        if (c.same) j["same"] = true;
        if (!c.oneWay.empty()) j["oneWay"] = c.oneWay;
        out[name] = std::move(j);
    }
    if (othersSame) out["*"] = "same";
    return out;
}

// Unset optionals, false flags and empty lists are left out, and ReadValueRule gives them back as
// the same defaults. An optional holding 0 is still written, since the test is for presence and
// not for the value.
json ValueRuleToJson(const ValueRule& r) {
    json j{{"path", r.path}};
    if (r.maxBytes) j["maxBytes"] = *r.maxBytes;
    if (!r.fields.empty()) {
        json fields = json::object();
        for (const auto& [name, f] : r.fields) {
            json c = json::object();
            if (!f.type.empty()) c["type"] = f.type;
            if (f.min) c["min"] = *f.min;
            if (f.max) c["max"] = *f.max;
            if (f.maxLength) c["maxLength"] = *f.maxLength;
            if (f.equalsOwner) c["equalsOwner"] = true;
            if (f.required) c["required"] = true;
            fields[name] = std::move(c);
        }
        j["fields"] = std::move(fields);
    }
    if (!r.sums.empty()) {
        json sums = json::array();
        for (const auto& s : r.sums) sums.push_back({{"fields", s.fields}, {"equals", s.equals}});
        j["sums"] = std::move(sums);
    }
    if (!r.always.empty()) j["always"] = ChangesToJson(r.always, false);
    if (!r.anyOf.empty()) {
        json sets = json::array();
        for (const auto& c : r.anyOf) sets.push_back(ChangesToJson(c.fields, c.othersSame));
        j["anyOf"] = std::move(sets);
    }
    if (r.noDelete) j["noDelete"] = true;
    if (r.keyTicksWithinSeconds) j["key"] = {{"ticksWithinSeconds", *r.keyTicksWithinSeconds}};
    return j;
}

// A field must lie inside the value, so a name that parses to the root, meaning the whole value,
// is refused like one that does not parse.
std::string CheckFieldName(const std::string& name, const std::string& where) {
    auto field = Path::Parse(name);
    if (!field || field->isRoot()) return "bad field '" + name + "' in " + where;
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
        // When the entry is absent the default of true stands, so rules that don't mention it ask
        // for a signed-in user.
        rules.signedInToWrite = j.at("signedInToWrite").get<bool>();
    }
    rules.owner = StringList(j, "owner");
    rules.ownerField = FieldList(j, "ownerField");
    rules.writable = StringList(j, "writable");
    rules.readOnly = StringList(j, "readOnly");
    rules.handover = FieldList(j, "handover");
    rules.reserved = StringList(j, "reserved");
    if (j.contains("values")) {
        if (!j.at("values").is_array())
            throw std::invalid_argument("rules: 'values' must be a list");
        for (const auto& v : j.at("values")) rules.values.push_back(ReadValueRule(v));
    }
    // Runs last because it needs the lists filled. Its text carries no prefix, so the one used by
    // the readers is added here.
    if (std::string why = rules.Validate(); !why.empty())
        throw std::invalid_argument("rules: " + why);
    return rules;
}

// The top-level lists are written even when empty, except `values`; FromJson reads an empty list
// and an absent one alike.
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
    if (!values.empty()) {
        json list = json::array();
        for (const auto& v : values) list.push_back(ValueRuleToJson(v));
        j["values"] = std::move(list);
    }
    return j;
}

// Stops at the first problem, so mending one entry may bring up the next.
std::string AccessRules::Validate() const {
    for (const auto& p : owner) {
        if (auto why = CheckPattern(p, true); !why.empty()) return why;
    }
    for (const auto* list : {&readOnly, &writable}) {
        for (const auto& p : *list) {
            if (auto why = CheckPattern(p, false); !why.empty()) return why;
        }
    }
    // Reserved entries are single keys, not patterns, so they skip CheckPattern.
    for (const auto& key : reserved) {
        if (!Path::IsValidKey(key)) return "bad reserved key '" + key + "'";
    }
    for (const auto* list : {&ownerField, &handover}) {
        for (const auto& f : *list) {
            // The owner is named by a field of the value here, so the path itself may not hold
            // $owner.
            if (auto why = CheckPattern(f.path, false); !why.empty()) return why;
            auto field = Path::Parse(f.field);
            if (!field || field->isRoot()) return "bad field '" + f.field + "'";
        }
    }
    for (const auto& v : values) {
        // A value rule may name its owner key, but need not.
        std::string pattern = v.path;
        if (auto at = pattern.find("$owner"); at != std::string::npos) {
            pattern.replace(at, 6, "*");
            if (pattern.find("$owner") != std::string::npos)
                return "'" + v.path + "' may hold at most one $owner";
        }
        if (auto why = CheckPattern(pattern, false); !why.empty()) return why;
        const std::string where = "value rule '" + v.path + "'";
        for (const auto& [name, f] : v.fields) {
            if (auto why = CheckFieldName(name, where); !why.empty()) return why;
            // Looks at v.path and not at the copy, which has lost its $owner by now.
            if (f.equalsOwner && v.path.find("$owner") == std::string::npos)
                return "'" + name + "' of " + where + " equals an owner the path does not name";
        }
        for (const auto& s : v.sums) {
            for (const auto& name : s.fields)
                if (auto why = CheckFieldName(name, where); !why.empty()) return why;
            if (auto why = CheckFieldName(s.equals, where); !why.empty()) return why;
        }
        for (const auto& [name, c] : v.always)
            if (auto why = CheckFieldName(name, where); !why.empty()) return why;
        for (const auto& set : v.anyOf)
            for (const auto& [name, c] : set.fields)
                if (auto why = CheckFieldName(name, where); !why.empty()) return why;
    }
    return {};
}

}  // namespace eng::cloud
