#pragma once
// Loading UI assets from files: sprites, sprite atlases, fonts and textures (JSON, see
// their headers). Errors throw std::runtime_error naming the file and the problem.
#include <filesystem>

#include "platform/ui/font.h"
#include "platform/ui/sprite.h"
#include "platform/ui/sprite_atlas.h"
#include "platform/ui/texture.h"

namespace eng::ui {

SpritePtr LoadSpriteFile(const std::filesystem::path& path);
SpriteAtlasPtr LoadSpriteAtlasFile(const std::filesystem::path& path);
FontPtr LoadFontFile(const std::filesystem::path& path);
// {"name": "bg", "width": 1920, "height": 1080, "color": "#000000FF"}
TexturePtr LoadTextureFile(const std::filesystem::path& path);
Texture ParseTexture(std::string_view jsonText);

}  // namespace eng::ui
