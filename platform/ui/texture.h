#pragma once
// Texture: placeholder art for raw images and sprites. A name, a size in pixels and one
// colour stand for the pixels (nothing is drawn headless).
#include <memory>
#include <string>

#include "platform/core/math.h"

namespace eng::ui {

struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    Color color = Color::white();
};

using TexturePtr = std::shared_ptr<const Texture>;

}  // namespace eng::ui
