/*
 * Reads typed members from a JSON object and reports a bad one by throwing std::invalid_argument
 * that starts with the caller's `where`. The typed readers all go through Member, so an absent key
 * and an explicit null count as the same thing: the Opt readers return their fallback and the
 * Require readers throw. A member that is present with the wrong type is an error even when there
 * is a fallback. Loading a whole file is left to the codec reader, which has its own errors.
 */
#include "platform/anim/json_fields.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "platform/codec/json_limits.h"

namespace eng::anim::detail {

namespace {
// Built by appending: g++ 12 at -O3 misreads `"literal" + std::string` (-Wrestrict).
std::string Quoted(std::string_view key) {
    std::string s;
    s.reserve(key.size() + 2);
    s += '"';
    s.append(key);
    s += '"';
    return s;
}
}  // namespace

void Fail(const std::string& where, const std::string& what) {
    throw std::invalid_argument(where + ": " + what);
}

const Json* Member(const Json& j, std::string_view key, const std::string& where) {
    if (!j.is_object()) Fail(where, "expects an object, got " + std::string(j.type_name()));
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return nullptr;
    // Points into `j`, so it is good only while `j` lives and is not changed. RequireArray hands
    // out a reference on the same terms.
    return &*it;
}

std::string RequireString(const Json& j, std::string_view key, const std::string& where) {
    const Json* m = Member(j, key, where);
    if (!m) Fail(where, Quoted(key) + " is missing");
    if (!m->is_string()) Fail(where, Quoted(key) + " must be a string");
    return m->get<std::string>();
}

std::string OptString(const Json& j, std::string_view key, const std::string& where,
                      std::string fallback) {
    const Json* m = Member(j, key, where);
    if (!m) return fallback;
    if (!m->is_string()) Fail(where, Quoted(key) + " must be a string");
    return m->get<std::string>();
}

double OptNumber(const Json& j, std::string_view key, const std::string& where, double fallback) {
    const Json* m = Member(j, key, where);
    if (!m) return fallback;
    if (!m->is_number()) Fail(where, Quoted(key) + " must be a number");
    double v = m->get<double>();
    // A Json value built in code can hold NaN or infinity, though JSON text has no way to write
    // them.
    if (!std::isfinite(v)) Fail(where, Quoted(key) + " must be finite");
    return v;
}

double RequireNumber(const Json& j, std::string_view key, const std::string& where) {
    // Tested first because OptNumber would turn a missing member into 0 without complaint.
    if (!Member(j, key, where)) Fail(where, Quoted(key) + " is missing");
    return OptNumber(j, key, where, 0);
}

int OptInt(const Json& j, std::string_view key, const std::string& where, int fallback) {
    const Json* m = Member(j, key, where);
    if (!m) return fallback;
    // 2 passes, but 2.0 is stored as floating point and is refused.
    if (!m->is_number_integer()) Fail(where, Quoted(key) + " must be a whole number");
    auto v = m->get<long long>();
    // Compared while still wide: 3000000000 fails here instead of being changed by the cast to
    // int.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        Fail(where, Quoted(key) + " is out of range");
    return static_cast<int>(v);
}

bool OptBool(const Json& j, std::string_view key, const std::string& where, bool fallback) {
    const Json* m = Member(j, key, where);
    if (!m) return fallback;
    if (!m->is_boolean()) Fail(where, Quoted(key) + " must be true or false");
    return m->get<bool>();
}

const Json& RequireArray(const Json& j, std::string_view key, const std::string& where) {
    const Json* m = Member(j, key, where);
    if (!m) Fail(where, Quoted(key) + " is missing");
    if (!m->is_array()) Fail(where, Quoted(key) + " must be an array");
    return *m;
}

Json ReadJsonFile(const std::filesystem::path& path) {
    // The checked reader: depth and size limits, and errors that name the file and the
    // position but never quote the text.
    return codec::ReadJsonFile(path, {.ignoreComments = true});
}

std::string AssetNameOf(const std::filesystem::path& path, std::string_view extension) {
    std::string file = path.filename().string();
    // With ".controller.json", "walk.controller.json" gives "walk", where stem() alone would leave
    // "walk.controller". A file named exactly like the extension falls through to stem(), so the
    // result is not empty.
    if (file.size() > extension.size() &&
        file.compare(file.size() - extension.size(), extension.size(), extension) == 0)
        return file.substr(0, file.size() - extension.size());
    return path.stem().string();
}

}  // namespace eng::anim::detail
