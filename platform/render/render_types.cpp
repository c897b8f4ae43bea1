/*
 * Describes the renderer classes to the reflection registry as named getter and setter pairs, so a
 * property set by name goes through the same setter as a direct call. The concrete kinds name
 * Renderer as their base and so share its sorting properties.
 */
#include "platform/render/render_types.h"

#include "platform/reflect/reflect.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"

namespace eng::render {

ENG_REFLECT_ENUM(SpriteDrawMode, Simple, Sliced, Tiled)
ENG_REFLECT_ENUM(TextAlignment, Left, Center, Right)

void RegisterTypes() {
    using reflect::Registry;
    using reflect::TypeBuilder;
    // Renderer is abstract and serves here as the base of the others. A sortingOrder of 40000 set
    // by name is stored as 32767, because SetSortingOrder clamps it.
    Registry::Register<Renderer>("Renderer", [](TypeBuilder<Renderer>& t) {
        t.Property("sortingLayerName", &Renderer::sortingLayerName, &Renderer::SetSortingLayerName)
            .Property("sortingOrder", &Renderer::sortingOrder, &Renderer::SetSortingOrder);
    });
    // The quoted names are what templates refer to, so changing one breaks the templates that use
    // it, even if the methods stay the same.
    Registry::Register<SpriteRenderer>("SpriteRenderer", [](TypeBuilder<SpriteRenderer>& t) {
        t.Base<Renderer>()
            .Property("sprite", &SpriteRenderer::sprite, &SpriteRenderer::SetSprite)
            .Property("color", &SpriteRenderer::color, &SpriteRenderer::SetColor)
            .Property("flipX", &SpriteRenderer::flipX, &SpriteRenderer::SetFlipX)
            .Property("flipY", &SpriteRenderer::flipY, &SpriteRenderer::SetFlipY)
            .Property("drawMode", &SpriteRenderer::drawMode, &SpriteRenderer::SetDrawMode)
            .Property("size", &SpriteRenderer::size, &SpriteRenderer::SetSize);
    });
    Registry::Register<TextMesh>("TextMesh", [](TypeBuilder<TextMesh>& t) {
        t.Base<Renderer>()
            .Property("text", &TextMesh::text, &TextMesh::SetText)
            .Property("fontSize", &TextMesh::fontSize, &TextMesh::SetFontSize)
            .Property("characterSize", &TextMesh::characterSize, &TextMesh::SetCharacterSize)
            .Property("lineSpacing", &TextMesh::lineSpacing, &TextMesh::SetLineSpacing)
            .Property("richText", &TextMesh::richText, &TextMesh::SetRichText)
            .Property("alignment", &TextMesh::alignment, &TextMesh::SetAlignment)
            .Property("color", &TextMesh::color, &TextMesh::SetColor);
    });
    // Adds no property of its own: the local bounds come from the component that builds the
    // geometry.
    Registry::Register<MeshRenderer>("MeshRenderer",
                                     [](TypeBuilder<MeshRenderer>& t) { t.Base<Renderer>(); });
}

}  // namespace eng::render
