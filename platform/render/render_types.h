#pragma once
// Registers the kit's renderers with the reflection registry ("SpriteRenderer",
// "TextMesh", "MeshRenderer", and their base "Renderer"), so object templates can make
// and set them. Idempotent.
namespace eng::render {

void RegisterTypes();

}  // namespace eng::render
