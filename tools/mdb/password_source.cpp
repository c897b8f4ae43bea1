/*
 * Picks one password from an ordered chain of sources and returns it with a printable note of its
 * origin. The settings file is opened only when neither the option nor the environment variable is
 * given.
 */
#include "tools/mdb/password_source.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace mdb {

namespace {

// "docdb.password" as nested objects, or as one dotted key.
std::optional<std::string> FromSettings(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": cannot read the settings file");
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, bad JSON gives a discarded value. The parser's own message, which may
    // quote file text, is thus never printed.
    nlohmann::json root = nlohmann::json::parse(text.str(), nullptr, false);
    if (root.is_discarded() || !root.is_object())
        throw std::runtime_error(file.string() + ": the settings file is not a JSON object");
    const nlohmann::json* value = nullptr;
    // The nested form wins; the dotted key is looked up only if this finds nothing.
    if (auto docdb = root.find("docdb"); docdb != root.end() && docdb->is_object()) {
        if (auto it = docdb->find("password"); it != docdb->end()) value = &*it;
    }
    if (value == nullptr) {
        if (auto it = root.find("docdb.password"); it != root.end()) value = &*it;
    }
    // A missing key lets the caller go on to the default, while a null value is present and fails
    // the text test below.
    if (value == nullptr) return std::nullopt;
    if (!value->is_string())
        throw std::runtime_error(file.string() + ": docdb.password is not a text");
    return value->get<std::string>();
}

}  // namespace

PasswordChoice ResolvePassword(const std::optional<std::string>& option,
                               const std::optional<std::filesystem::path>& settingsFile) {
    PasswordChoice choice;
    if (option) {
        choice = {*option, "the --password option"};
    } else if (const char* env = std::getenv("BREVIK_DOCDB_PASSWORD"); env != nullptr) {
        // A variable that is set but empty is still chosen here and then refused below; it does
        // not fall through to the settings.
        choice = {env, "BREVIK_DOCDB_PASSWORD"};
    } else if (auto fromFile = settingsFile ? FromSettings(*settingsFile) : std::nullopt) {
        choice = {*fromFile, "docdb.password of " + settingsFile->string()};
    } else {
        choice = {kDefaultPassword, "the default of docdb.password"};
    }
    if (choice.password.empty())
        throw std::runtime_error("the password from " + choice.origin + " is empty");
    return choice;
}

}  // namespace mdb
