/*
 * Reads UI asset files and turns their JSON into shared, immutable objects. Each loader hands
 * Guard a lambda that parses the text; Guard reads the file, runs the lambda and rethrows a
 * std::invalid_argument as a std::runtime_error with the path in front. Font::Parse and
 * ParseTexture also work on text alone, and report a wrong shape or type as std::invalid_argument,
 * the one type Guard translates.
 */
#include "platform/ui/ui_assets.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "platform/codec/json_limits.h"

namespace eng::ui {

namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open UI asset " + path.string());
    std::ostringstream ss;
    ss << in.rdbuf();
    // An empty file is no error here: it yields an empty string, which is left to the parser.
    if (in.bad()) throw std::runtime_error("cannot read UI asset " + path.string());
    return ss.str();
}

template <class Fn>
auto Guard(const std::filesystem::path& path, Fn fn) {
    try {
        return fn(ReadAll(path));
    } catch (const std::invalid_argument& e) {
        // Gives, for example, "bg.json: texture: not a JSON object". Errors from ReadAll already
        // name the path and, being std::runtime_error, pass by this handler.
        throw std::runtime_error(path.string() + ": " + e.what());
    }
}

}  // namespace

Font Font::Parse(std::string_view jsonText) {
    nlohmann::json j = codec::ParseJsonOrDiscarded(jsonText);
    if (j.is_discarded() || !j.is_object()) throw std::invalid_argument("font: not a JSON object");
    Font f;
    if (j.contains("name")) {
        if (!j.at("name").is_string())
            throw std::invalid_argument("font: \"name\" must be a string");
        f.name = j.at("name").get<std::string>();
    }
    // Each pair ties a key to the member it fills; an absent key keeps the member's default.
    for (auto [key, field] :
         {std::pair{"widthScale", &f.widthScale}, std::pair{"lineHeight", &f.lineHeight}}) {
        if (!j.contains(key)) continue;
        // The type is tested first because get<float> on a string throws a json exception, which
        // Guard does not catch. Zero, negative values and null are refused.
        if (!j.at(key).is_number() || j.at(key).get<float>() <= 0)
            throw std::invalid_argument(std::string("font: \"") + key +
                                        "\" must be a positive number");
        *field = j.at(key).get<float>();
    }
    return f;
}

Texture ParseTexture(std::string_view jsonText) {
    nlohmann::json j = codec::ParseJsonOrDiscarded(jsonText);
    if (j.is_discarded() || !j.is_object())
        throw std::invalid_argument("texture: not a JSON object");
    Texture t;
    if (!j.contains("name") || !j.at("name").is_string())
        throw std::invalid_argument("texture: needs a \"name\" string");
    // Read before the other keys, as their messages quote it.
    t.name = j.at("name").get<std::string>();
    for (auto [key, field] : {std::pair{"width", &t.width}, std::pair{"height", &t.height}}) {
        if (!j.contains(key)) continue;
        // 1920.0 is refused, since it parses as floating point, while 0 passes.
        if (!j.at(key).is_number_integer() || j.at(key).get<int>() < 0)
            throw std::invalid_argument("texture \"" + t.name + "\": \"" + key +
                                        "\" must be a whole number >= 0");
        *field = j.at(key).get<int>();
    }
    // Without this key the texture stays white.
    if (j.contains("color")) {
        if (!j.at("color").is_string())
            throw std::invalid_argument("texture \"" + t.name + "\": \"color\" must be a string");
        t.color = ParseHtmlColor(j.at("color").get<std::string>());
    }
    return t;
}

SpritePtr LoadSpriteFile(const std::filesystem::path& path) {
    return Guard(path, [](const std::string& s) {
        return std::make_shared<const Sprite>(Sprite::Parse(s));
    });
}

SpriteAtlasPtr LoadSpriteAtlasFile(const std::filesystem::path& path) {
    return Guard(path, [](const std::string& s) {
        return std::make_shared<const SpriteAtlas>(SpriteAtlas::Parse(s));
    });
}

FontPtr LoadFontFile(const std::filesystem::path& path) {
    return Guard(path,
                 [](const std::string& s) { return std::make_shared<const Font>(Font::Parse(s)); });
}

TexturePtr LoadTextureFile(const std::filesystem::path& path) {
    return Guard(path, [](const std::string& s) {
        return std::make_shared<const Texture>(ParseTexture(s));
    });
}

}  // namespace eng::ui
