#pragma once
// Material: what a renderer draws with, headless: a name, a shader name and a colour.
// Shared and changeable (sharedMaterial): a change shows on every renderer using it.
#include <memory>
#include <string>

#include "platform/core/math.h"

namespace eng::render {

struct Material {
    std::string name;
    std::string shaderName;
    Color color = Color::white();
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace eng::render
