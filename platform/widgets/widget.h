#pragma once
// The older widget kit (namespace eng::widgets): depth-ordered panels of widgets, drawn
// and hit through the canvas kit, so taps reach them through the ordinary event system.
//  - Panel: a draw layer with a depth; panels sort by depth (higher on top). It keeps an
//    overriding Canvas on its object whose sorting order is the depth.
//  - Widget: a drawn rectangle (colour from the canvas kit's Graphic) with a size, a depth
//    among its sibling widgets (higher on top: setting it moves the object among its
//    siblings; a template's own order is left as it stands) and an aspect mode that ties height to
//    width or width to height. MakePixelPerfect rounds the size (sprites and textures take their
//    pixel size, and a tied aspect its ratio).
//  - Label (text), Sprite (a sprite by name or value), Texture (a whole texture).
// Sizes live in the RectTransform's sizeDelta (a widget's anchors coincide); a widget on
// an object without a RectTransform has size 0 and ignores size setters. Frame-loop only.
#include <string>

#include "platform/core/math.h"
#include "platform/reflect/enum_names.h"
#include "platform/ui/graphic.h"
#include "platform/ui/sprite.h"
#include "platform/ui/texture.h"

namespace eng::ui {
class Canvas;
}

namespace eng::widgets {

class Panel : public Behaviour {
  public:
    Panel() = default;
    Panel(const Panel&) = default;

    int depth() const { return depth_; }
    void SetDepth(int depth);

    void Awake() override { Apply(); }

  private:
    void Apply();
    int depth_ = 0;
};

class Widget : public ui::Graphic {
  public:
    using ui::Graphic::SetNativeSize;
    enum class AspectMode { Free, BasedOnWidth, BasedOnHeight };
    ENG_REFLECT_ENUM_FRIEND(AspectMode, Free, BasedOnWidth, BasedOnHeight)

    float width() const;
    float height() const;
    void SetWidth(float w);
    void SetHeight(float h);
    void SetDimensions(float w, float h);

    int depth() const { return depth_; }
    void SetDepth(int depth);

    AspectMode aspectMode() const { return aspectMode_; }
    void SetAspectMode(AspectMode mode);
    // width / height; kept when the mode ties one side to the other.
    float aspectRatio() const { return aspectRatio_; }
    void SetAspectRatio(float ratio);

    virtual void MakePixelPerfect();

    // The panel that draws it: the nearest Panel on this object or above, or null.
    Panel* panel() const;

  protected:
    Widget() = default;
    Widget(const Widget&) = default;
    void SetSize(Vector2 size);
    // The content's own size; a tied aspect takes its ratio from it.
    void SetNativeSize(Vector2 size);

  private:
    void PlaceByDepth();
    int depth_ = 0;
    AspectMode aspectMode_ = AspectMode::Free;
    float aspectRatio_ = 1;
};

class Label : public Widget {
  public:
    Label() = default;
    Label(const Label&) = default;

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size; }

  private:
    std::string text_;
    int fontSize_ = 24;
};

class Sprite : public Widget {
  public:
    Sprite() = default;
    Sprite(const Sprite&) = default;

    const std::string& spriteName() const { return spriteName_; }
    void SetSpriteName(std::string name) { spriteName_ = std::move(name); }
    const ui::SpritePtr& sprite() const { return sprite_; }
    void SetSprite(ui::SpritePtr sprite);

    // The sprite's pixel size, rounded; without a sprite the size is only rounded.
    void MakePixelPerfect() override;

  private:
    std::string spriteName_;
    ui::SpritePtr sprite_;
};

class Texture : public Widget {
  public:
    Texture() = default;
    Texture(const Texture&) = default;

    const ui::TexturePtr& mainTexture() const { return texture_; }
    void SetMainTexture(ui::TexturePtr texture) { texture_ = std::move(texture); }

    // The texture's pixel size; without a texture the size is only rounded.
    void MakePixelPerfect() override;

  private:
    ui::TexturePtr texture_;
};

}  // namespace eng::widgets
