#pragma once
// Sprite: an image asset. A name, a size in pixels, a border (left, bottom, right, top in
// pixels, for sliced drawing), a pivot, pixels per unit and a placeholder colour. Shared
// and immutable once made; held by SpritePtr. JSON form (see FromJson):
//   {"name": "btn", "width": 64, "height": 32, "border": [8, 8, 8, 8],
//    "pivot": [0.5, 0.5], "pixelsPerUnit": 100, "color": "#FF8800FF"}
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace eng::ui {

class Sprite {
  public:
    Sprite() = default;
    Sprite(std::string name, Vector2 size, Vector4 border = {}, Color color = Color::white());

    const std::string& name() const { return name_; }
    // Width and height in pixels.
    Vector2 size() const { return size_; }
    Rect rect() const { return {0, 0, size_.x, size_.y}; }
    // Left, bottom, right, top, in pixels.
    Vector4 border() const { return border_; }
    bool hasBorder() const {
        return border_.x > 0 || border_.y > 0 || border_.z > 0 || border_.w > 0;
    }
    Vector2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    Color color() const { return color_; }
    // Name of the atlas it came from, empty for a loose sprite.
    const std::string& atlasName() const { return atlasName_; }

    // Throws std::invalid_argument naming the problem (missing name, negative size, bad
    // border or colour).
    static Sprite FromJson(const nlohmann::json& j, std::string atlasName = {});
    static Sprite Parse(std::string_view jsonText);

  private:
    std::string name_;
    Vector2 size_;
    Vector4 border_;
    Vector2 pivot_{0.5f, 0.5f};
    float pixelsPerUnit_ = 100;
    Color color_ = Color::white();
    std::string atlasName_;
};

using SpritePtr = std::shared_ptr<const Sprite>;

// "#RRGGBB" or "#RRGGBBAA" (also without '#'); throws std::invalid_argument otherwise.
Color ParseHtmlColor(std::string_view text);

}  // namespace eng::ui
