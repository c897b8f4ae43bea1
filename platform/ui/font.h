#pragma once
// Font: a text face for the measuring stand-in. Glyph advances come from the script of
// each character (see TextGenerator), scaled by `widthScale`; line height is
// `lineHeight` em. JSON form: {"name": "NotoSans", "widthScale": 1.0, "lineHeight": 1.2}.
#include <memory>
#include <string>
#include <string_view>

namespace eng::ui {

struct Font {
    std::string name = "Default";
    float widthScale = 1.0f;
    float lineHeight = 1.2f;

    // Throws std::invalid_argument on bad JSON or non-positive metrics.
    static Font Parse(std::string_view jsonText);
};

using FontPtr = std::shared_ptr<const Font>;

}  // namespace eng::ui
