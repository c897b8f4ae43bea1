/*
 * Keeps a JSON object as a map from key to the exact text of each value, so values pass between
 * memory and file without being rebuilt. Load checks the whole file once and cuts it into members
 * with a small scanner; Put, SetRaw and SetChecked add single values, and Save joins the texts
 * again. The scanner does no validation of its own and relies on the check made before it. mutex_
 * guards the map and blocked_, which is set when an unreadable file could not be moved aside and
 * makes Save throw until a later Load reads the file or moves it.
 */
#include "platform/storage/save_store.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <optional>
#include <stdexcept>

#include "platform/codec/json_limits.h"
#include "platform/log/log.h"
#include "platform/storage/atomic_file.h"

namespace eng::storage {

using nlohmann::json;

namespace {

// The name becomes a file name, so '/' and '.' must stay out: a name can then neither leave the
// folder nor equal "player.prefs".
bool IsNameChar(char c) noexcept {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

// The name as it can be shown in a message: printable ASCII kept, the rest escaped.
std::string Printable(std::string_view text) {
    std::string out;
    // The limit counts input bytes, not output characters: 80 line feeds become 320 characters of
    // "\x0a", and the dots are added only when input was cut off.
    for (const char c : text.substr(0, 80)) {
        // Where char is signed, a byte such as 0xe9 would be negative and print as ffffffe9,
        // overrunning the four characters expected from the format.
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7f && c != '"' && c != '\\') {
            out += c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", u);
            out += escaped;
        }
    }
    if (text.size() > 80) out += "...";
    return out;
}

bool IsSpace(char c) noexcept {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::size_t SkipSpace(std::string_view text, std::size_t i) noexcept {
    while (i < text.size() && IsSpace(text[i])) ++i;
    return i;
}

// Where the JSON starts: past a byte-order mark, which the parser skips as well.
std::size_t TextStart(std::string_view text) noexcept {
    return SkipSpace(text, text.starts_with("\xEF\xBB\xBF") ? 3 : 0);
}

// One past the closing quote of the string that opens at text[i].
std::size_t StringEnd(std::string_view text, std::size_t i) noexcept {
    for (++i; i < text.size(); ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == '"')
            return i + 1;
    }
    return text.size();
}

// One past the end of the value that starts at text[i].
std::size_t ValueEnd(std::string_view text, std::size_t i) noexcept {
    if (text[i] == '"') return StringEnd(text, i);
    if (text[i] == '{' || text[i] == '[') {
        // One counter serves braces and brackets, since checked text is known to pair them
        // properly. Strings are jumped over so that brackets inside them do not count: in
        // {"a":"}"} the brace at 6 is skipped and the one at 8 ends the value, giving 9.
        std::size_t depth = 0;
        while (i < text.size()) {
            const char c = text[i];
            if (c == '"') {
                i = StringEnd(text, i);
                continue;
            }
            if (c == '{' || c == '[') ++depth;
            if ((c == '}' || c == ']') && --depth == 0) return i + 1;
            ++i;
        }
        return text.size();
    }
    // Numbers, true, false and null contain none of these characters, so the first one found ends
    // the value.
    while (i < text.size() && text[i] != ',' && text[i] != '}' && text[i] != ']' &&
           !IsSpace(text[i]))
        ++i;
    return i;
}

// The members of a JSON object text that has been checked already, each value as its exact
// text. A key given twice keeps its last value, as a parse does.
std::map<std::string, std::string, std::less<>> MembersOf(std::string_view text) {
    std::map<std::string, std::string, std::less<>> members;
    // Requires a text whose first non-space character is '{'. For {"a": 1, "b":[2]} the key spans
    // 1 to 4, the colon is at 4, the value "1" spans 6 to 7, and the next round starts at the
    // comma.
    std::size_t i = TextStart(text) + 1;  // past '{'
    while (true) {
        i = SkipSpace(text, i);
        if (i >= text.size() || text[i] == '}') break;
        if (text[i] == ',') {
            ++i;
            continue;
        }
        const std::size_t keyEnd = StringEnd(text, i);
        const std::string_view token = text.substr(i, keyEnd - i);
        std::string key = token.find('\\') == std::string_view::npos
                              ? std::string(token.substr(1, token.size() - 2))
                              : json::parse(token).get<std::string>();
        i = SkipSpace(text, keyEnd) + 1;  // past ':'
        i = SkipSpace(text, i);
        const std::size_t valueEnd = ValueEnd(text, i);
        members.insert_or_assign(std::move(key), std::string(text.substr(i, valueEnd - i)));
        i = valueEnd;
    }
    return members;
}

// Checks a JSON text without building it: nesting first (cheap, and before anything
// recursive), then one pass of the parser. The reason names the byte, never the content.
std::optional<std::string> TextProblem(std::string_view text, std::size_t maxDepth) {
    if (codec::JsonTextDepth(text, maxDepth) > maxDepth)
        return "nested deeper than " + std::to_string(maxDepth) + " levels";
    // accept() validates without building values but gives no reason, so a rejected text goes
    // through the throwing parser to get its message.
    if (json::accept(text)) return std::nullopt;
    try {
        (void)codec::ParseJsonChecked(text, {.maxDepth = maxDepth});
    } catch (const codec::JsonTextError& e) {
        return std::string(e.what());
    }
    return "not valid JSON";
}

}  // namespace

namespace {

// Returns the reason without a prefix, as CheckValue and SetRaw each put their own in front;
// nullopt means the pair is acceptable.
std::optional<std::string> ValueProblem(std::string_view key, std::string_view jsonText) {
    if (!codec::IsValidUtf8(key)) return "key \"" + Printable(key) + "\" is not valid UTF-8";
    // One level less than the limit: the file adds the store's object around the value.
    if (auto problem = TextProblem(jsonText, codec::kMaxJsonDepth - 1))
        return "value for key \"" + Printable(key) + "\" is " + *problem;
    return std::nullopt;
}

}  // namespace

// Uses no store state and takes no lock, so the scan of a large text can be done before
// SetChecked, which then only moves the result into the map.
SaveStore::CheckedValue SaveStore::CheckValue(std::string_view key, std::string jsonText) {
    if (auto problem = ValueProblem(key, jsonText))
        throw std::invalid_argument("save store: " + *problem);
    return CheckedValue(std::move(jsonText));
}

bool SaveStore::IsValidName(std::string_view name) noexcept {
    if (name.empty() || name.size() > kMaxNameLength) return false;
    for (const char c : name) {
        if (!IsNameChar(c)) return false;
    }
    return true;
}

void SaveStore::ValidateName(std::string_view name) {
    if (IsValidName(name)) return;
    // The conditions run from empty to too long, so the character message remains for names of an
    // allowed length.
    std::string reason = name.empty() ? "it is empty"
                         : name.size() > kMaxNameLength
                             ? "it is longer than " + std::to_string(kMaxNameLength) + " characters"
                             : "use letters, digits, '_' and '-' only";
    throw std::invalid_argument("save store name \"" + Printable(name) +
                                "\" is not allowed: " + reason);
}

// The comma expression validates the name before it is moved and before a path is built from it.
// path_ reads name_, because the parameter is already moved from, so name_ must be declared before
// path_ in the class.
SaveStore::SaveStore(std::filesystem::path folder, std::string name, StorageOptions options)
    : name_((ValidateName(name), std::move(name))),
      path_(std::move(folder) / (name_ + ".json")),
      options_(std::move(options)) {}

bool SaveStore::Exists() const {
    struct stat info {};
    if (::stat(path_.c_str(), &info) == 0) return true;
    // ENOTDIR means that a file stands where a folder should be, so nothing can exist at the path.
    // Other errors, such as a denied permission, leave the answer unknown and throw rather than
    // claim absence.
    if (errno == ENOENT || errno == ENOTDIR) return false;
    throw StorageError("cannot check", path_, std::error_code(errno, std::generic_category()));
}

// Has four outcomes: Loaded, Missing, CorruptStoreError when the bad file was moved aside and the
// store is usable but empty, and StorageError when it could not be moved and saving is blocked.
LoadResult SaveStore::Load() {
    std::lock_guard lock(mutex_);
    std::string problem;
    try {
        RemoveStaleTemporaries(path_);
        const auto text = ReadFile(path_, codec::kMaxJsonBytes);
        if (!text) return LoadResult::Missing;
        // Its message never quotes the content, which may hold anything.
        if (auto bad = TextProblem(*text, codec::kMaxJsonDepth)) {
            problem = *bad;
        } else {
            const std::size_t start = TextStart(*text);
            // Valid JSON may also be an array or a single value, such as [1], which has no members
            // to cut out.
            if (start < text->size() && (*text)[start] == '{') {
                // Replaces the whole map, so entries set but not saved before this call are gone.
                entries_ = MembersOf(*text);
                blocked_ = false;
                return LoadResult::Loaded;
            }
            problem = "not a JSON object";
        }
    } catch (const StorageError& e) {
        problem = e.what();
    }

    // Cleared before the move is tried, so both failure paths leave an empty store and not the
    // entries from before.
    entries_.clear();
    const auto now = options_.utcNow ? options_.utcNow() : std::chrono::system_clock::now();
    std::filesystem::path kept;
    try {
        kept = KeepAside(path_, now);
    } catch (const StorageError& e) {
        blocked_ = true;
        const std::string message = "save store '" + name_ + "': file '" + path_.string() +
                                    "' could not be read (" + problem + ") nor kept aside (" +
                                    e.what() + "); it will not be overwritten";
        log::Get("Storage")->error("{}", message);
        throw StorageError(message, path_);
    }
    // The bad file no longer occupies the path, so a block left by an earlier Load can be lifted.
    blocked_ = false;
    const std::string message = "save store '" + name_ + "': file '" + path_.string() +
                                "' could not be read (" + problem + "); kept aside as '" +
                                kept.string() + "', the store starts empty";
    log::Get("Storage")->error("{}", message);
    throw CorruptStoreError(message, path_, kept);
}

// There is no record of changes here: each call that is not blocked writes the complete file, even
// when nothing differs.
void SaveStore::Save() {
    std::lock_guard lock(mutex_);
    if (blocked_) {
        throw StorageError("save store '" + name_ + "' not saved: '" + path_.string() +
                               "' could not be read nor kept aside, and is not overwritten",
                           path_);
    }
    // The checked texts as they are: no parse, no dump of the values.
    std::size_t size = 2;
    // Only a size to reserve: two braces, and per entry two quotes, a colon and a comma.
    // {"a":1,"b":2} gives 2 + 6 + 6 = 14 for 13 characters. Keys that need escapes can exceed it,
    // and the string then grows.
    for (const auto& [key, value] : entries_) size += key.size() + value.size() + 4;
    std::string text;
    text.reserve(size);
    text += '{';
    for (const auto& [key, value] : entries_) {
        if (text.size() > 1) text += ',';
        // Keys are stored decoded, so they need quotes and escapes again; the values are already
        // JSON text and go in unchanged.
        text += json(key).dump();
        text += ':';
        text += value;
    }
    text += '}';
    EnsureFolder(path_.parent_path());
    if (options_.faults)
        WriteFileAtomic(path_, text, *options_.faults);
    else
        WriteFileAtomic(path_, text);
}

bool SaveStore::Contains(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return entries_.find(key) != entries_.end();
}

// A copy in the map's sorted order; later changes to the store do not show in it.
std::vector<std::string> SaveStore::Keys() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> keys;
    keys.reserve(entries_.size());
    for (const auto& [key, value] : entries_) keys.push_back(key);
    return keys;
}

// Returns a copy, so Find can parse and GetChecked can wrap it after the lock is released.
std::optional<std::string> SaveStore::GetRaw(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    return it->second;
}

// Wraps the text without another check, since the map holds texts that were checked on entry.
std::optional<SaveStore::CheckedValue> SaveStore::GetChecked(std::string_view key) const {
    auto text = GetRaw(key);
    if (!text) return std::nullopt;
    return CheckedValue(std::move(*text));
}

std::optional<json> SaveStore::Find(std::string_view key) const {
    auto text = GetRaw(key);
    if (!text) return std::nullopt;
    // Checked on the way in: it parses.
    return json::parse(*text);
}

// All checks and the dump come before the lock: a rejected value leaves the old entry in place,
// and other threads do not wait for the serialization.
void SaveStore::Put(std::string_view key, json value) {
    // One level less than the limit: the file adds the store's object around the value.
    if (codec::JsonDepth(value, codec::kMaxJsonDepth - 1) > codec::kMaxJsonDepth - 1) {
        throw std::invalid_argument("save store '" + name_ + "': value for key \"" +
                                    Printable(key) + "\" nests deeper than " +
                                    std::to_string(codec::kMaxJsonDepth - 1) + " levels");
    }
    // Fails now, not at Save(), on text that is not UTF-8.
    const auto notUtf8 = [&] {
        return std::invalid_argument("save store '" + name_ + "': key \"" + Printable(key) +
                                     "\" or its value is not valid UTF-8");
    };
    // The dump below covers the strings inside the value but not the key, which therefore needs a
    // check of its own.
    if (!codec::IsValidUtf8(key)) throw notUtf8();
    std::string text;
    try {
        text = value.dump();
    } catch (const json::type_error&) {
        throw notUtf8();
    }
    std::lock_guard lock(mutex_);
    entries_.insert_or_assign(std::string(key), std::move(text));
}

void SaveStore::SetRaw(std::string_view key, std::string_view jsonText) {
    if (auto problem = ValueProblem(key, jsonText))
        throw std::invalid_argument("save store '" + name_ + "': " + *problem);
    SetChecked(key, CheckedValue(std::string(jsonText)));
}

void SaveStore::SetChecked(std::string_view key, CheckedValue value) {
    std::lock_guard lock(mutex_);
    entries_.insert_or_assign(std::string(key), std::move(value.text_));
}

// Changes memory only; the entry stays in the file until the next successful Save. The result
// tells whether the key was there.
bool SaveStore::Delete(std::string_view key) {
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(key);
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
}

// Leaves blocked_ as it is, so emptying the store does not permit Save to replace an unreadable
// file.
void SaveStore::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

void SaveStore::WarnWrongType(std::string_view key) const {
    log::Get("Storage")->warn(
        "save store '{}': key '{}' holds a value of another type; using the default", name_,
        Printable(key));
}

// The JSON library writes NaN and infinity as null, so without this check the number would be lost
// silently.
void SaveStore::RequireFinite(std::string_view key, double value) {
    if (!std::isfinite(value)) {
        throw std::invalid_argument("save store: value for key \"" + Printable(key) +
                                    "\" is not a finite number");
    }
}

}  // namespace eng::storage
