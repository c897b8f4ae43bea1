/*
 * Builds sprites from JSON and colours from hex text, rejecting bad input with
 * std::invalid_argument. Parse turns text into a JSON value and hands it to FromJson, which checks
 * each field through the small readers below before returning the finished sprite. Error messages
 * carry a prefix that starts with the atlas, if there is one, and gains the sprite's name once
 * that is known.
 */
#include "platform/ui/sprite.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/codec/json_limits.h"

namespace eng::ui {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Only an absent key gives the fallback; a key that is present with null or a string throws.
float Number(const nlohmann::json& j, const char* key, float fallback, const std::string& who) {
    if (!j.contains(key)) return fallback;
    const auto& v = j.at(key);
    if (!v.is_number()) throw std::invalid_argument(who + ": \"" + key + "\" must be a number");
    return v.get<float>();
}

std::vector<float> Numbers(const nlohmann::json& j, const char* key, size_t count,
                           const std::string& who) {
    // The key must exist, as at() throws nlohmann's own exception otherwise; callers test contains
    // first.
    const auto& v = j.at(key);
    if (!v.is_array() || v.size() != count)
        throw std::invalid_argument(who + ": \"" + key + "\" must be an array of " +
                                    std::to_string(count) + " numbers");
    std::vector<float> out;
    for (const auto& e : v) {
        if (!e.is_number())
            throw std::invalid_argument(who + ": \"" + key + "\" must hold numbers");
        out.push_back(e.get<float>());
    }
    return out;
}

}  // namespace

Color ParseHtmlColor(std::string_view text) {
    std::string_view t = text;
    if (!t.empty() && t.front() == '#') t.remove_prefix(1);
    if (t.size() != 6 && t.size() != 8)
        throw std::invalid_argument("colour \"" + std::string(text) +
                                    "\" is not #RRGGBB or #RRGGBBAA");
    // Alpha starts at 1, so six digits give an opaque colour.
    float parts[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < t.size() / 2; ++i) {
        int hi = HexDigit(t[2 * i]), lo = HexDigit(t[2 * i + 1]);
        if (hi < 0 || lo < 0)
            throw std::invalid_argument("colour \"" + std::string(text) + "\" has a non-hex digit");
        // Two digits make one channel: in FF8800 the 88 is 8 * 16 + 8 = 136, and 136 / 255 is
        // about 0.533.
        parts[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return {parts[0], parts[1], parts[2], parts[3]};
}

// Stores its arguments unchecked and leaves the pivot and pixels per unit at their defaults; the
// limits on size and border are applied in FromJson.
Sprite::Sprite(std::string name, Vector2 size, Vector4 border, Color color)
    : name_(std::move(name)), size_(size), border_(border), color_(color) {}

Sprite Sprite::FromJson(const nlohmann::json& j, std::string atlasName) {
    std::string who = atlasName.empty() ? "sprite" : "sprite in atlas \"" + atlasName + "\"";
    if (!j.is_object()) throw std::invalid_argument(who + " must be a JSON object");
    if (!j.contains("name") || !j.at("name").is_string() || j.at("name").get<std::string>().empty())
        throw std::invalid_argument(who + " needs a non-empty \"name\"");
    Sprite s;
    s.name_ = j.at("name").get<std::string>();
    who = who + " \"" + s.name_ + "\"";
    s.size_ = {Number(j, "width", 0, who), Number(j, "height", 0, who)};
    if (s.size_.x < 0 || s.size_.y < 0) throw std::invalid_argument(who + " has a negative size");
    if (j.contains("border")) {
        auto b = Numbers(j, "border", 4, who);
        s.border_ = {b[0], b[1], b[2], b[3]};
        // Opposite borders may meet but not overlap: at width 64, left 40 with right 24 passes and
        // right 30 throws. A sprite without a width or height has size 0 there, so a positive
        // border on that axis is rejected.
        if (b[0] < 0 || b[1] < 0 || b[2] < 0 || b[3] < 0 || b[0] + b[2] > s.size_.x ||
            b[1] + b[3] > s.size_.y)
            throw std::invalid_argument(who + " has a border outside its size");
    }
    if (j.contains("pivot")) {
        auto p = Numbers(j, "pivot", 2, who);
        s.pivot_ = {p[0], p[1]};
    }
    s.pixelsPerUnit_ = Number(j, "pixelsPerUnit", 100, who);
    if (s.pixelsPerUnit_ <= 0) throw std::invalid_argument(who + " needs a positive pixelsPerUnit");
    if (j.contains("color")) {
        if (!j.at("color").is_string())
            throw std::invalid_argument(who + ": \"color\" must be a string");
        try {
            s.color_ = ParseHtmlColor(j.at("color").get<std::string>());
        } catch (const std::invalid_argument& e) {
            // Rethrown to put the sprite's name in front, since ParseHtmlColor knows only the
            // colour text.
            throw std::invalid_argument(who + ": " + e.what());
        }
    }
    // Moved last, after the error prefix has been built from it.
    s.atlasName_ = std::move(atlasName);
    return s;
}

Sprite Sprite::Parse(std::string_view jsonText) {
    nlohmann::json j = codec::ParseJsonOrDiscarded(jsonText);
    // A syntax error arrives as a discarded value, which is turned into the same exception type as
    // the field checks.
    if (j.is_discarded()) throw std::invalid_argument("sprite: not valid JSON");
    return FromJson(j);
}

}  // namespace eng::ui
