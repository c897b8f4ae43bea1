/*
 * Holds shared, immutable sprites in a map keyed by name and fills that map from JSON. Parse
 * validates the outer object, builds each entry with Sprite::FromJson and stores it through Add,
 * so one bad entry throws and no partial atlas is returned.
 */
#include "platform/ui/sprite_atlas.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/codec/json_limits.h"

namespace eng::ui {

SpritePtr SpriteAtlas::GetSprite(std::string_view spriteName) const {
    auto it = sprites_.find(spriteName);
    return it == sprites_.end() ? nullptr : it->second;
}

std::vector<SpritePtr> SpriteAtlas::GetSprites() const {
    std::vector<SpritePtr> out;
    out.reserve(sprites_.size());
    // The map is ordered, so the sprites come out sorted by name, not in the order they were
    // added.
    for (auto& [name, s] : sprites_) out.push_back(s);
    return out;
}

void SpriteAtlas::Add(Sprite sprite) {
    // The key is copied before the sprite is moved from. Replacing an entry leaves the old sprite
    // alive for whoever still holds its pointer.
    std::string key = sprite.name();
    sprites_[key] = std::make_shared<const Sprite>(std::move(sprite));
}

SpriteAtlas SpriteAtlas::Parse(std::string_view jsonText) {
    nlohmann::json j = codec::ParseJsonOrDiscarded(jsonText);
    if (j.is_discarded()) throw std::invalid_argument("sprite atlas: not valid JSON");
    if (!j.is_object() || !j.contains("name") || !j.at("name").is_string())
        throw std::invalid_argument("sprite atlas: needs a \"name\" string");
    SpriteAtlas atlas(j.at("name").get<std::string>());
    if (!j.contains("sprites") || !j.at("sprites").is_array())
        throw std::invalid_argument("sprite atlas \"" + atlas.name_ +
                                    "\": needs a \"sprites\" array");
    int index = 0;
    for (const auto& e : j.at("sprites")) {
        Sprite s;
        try {
            s = Sprite::FromJson(e, atlas.name_);
        } catch (const std::invalid_argument& err) {
            // Entries count from 0, so a fault in the third one reads "(entry 2)".
            throw std::invalid_argument(std::string(err.what()) + " (entry " +
                                        std::to_string(index) + ")");
        }
        // Tested before Add, which would silently replace the earlier sprite.
        if (atlas.sprites_.count(s.name()))
            throw std::invalid_argument("sprite atlas \"" + atlas.name_ + "\": sprite \"" +
                                        s.name() + "\" appears twice");
        atlas.Add(std::move(s));
        ++index;
    }
    return atlas;
}

}  // namespace eng::ui
