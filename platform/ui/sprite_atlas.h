#pragma once
// SpriteAtlas: a named set of sprites, looked up by sprite name. JSON form:
//   {"name": "atlas_common", "sprites": [ {sprite}, ... ]}
// (each entry as Sprite::FromJson). Parse errors throw std::invalid_argument with the
// atlas name and the failing entry; duplicate sprite names are an error.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/sprite.h"

namespace eng::ui {

class SpriteAtlas {
  public:
    SpriteAtlas() = default;
    explicit SpriteAtlas(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    int spriteCount() const { return static_cast<int>(sprites_.size()); }
    // The sprite, or null when the atlas has none by that name.
    SpritePtr GetSprite(std::string_view spriteName) const;
    std::vector<SpritePtr> GetSprites() const;
    // Adds or replaces.
    void Add(Sprite sprite);

    static SpriteAtlas Parse(std::string_view jsonText);

  private:
    std::string name_;
    std::map<std::string, SpritePtr, std::less<>> sprites_;
};

using SpriteAtlasPtr = std::shared_ptr<const SpriteAtlas>;

}  // namespace eng::ui
