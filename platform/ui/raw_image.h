#pragma once
// RawImage: draws a texture (placeholder art) through a UV rectangle.
#include "platform/ui/graphic.h"
#include "platform/ui/texture.h"

namespace eng::ui {

class RawImage : public Graphic {
  public:
    RawImage() = default;
    RawImage(const RawImage&) = default;

    const TexturePtr& texture() const { return texture_; }
    void SetTexture(TexturePtr t);
    Rect uvRect() const { return uvRect_; }
    void SetUvRect(Rect r);

    // Texture size times the UV rectangle's size.
    void SetNativeSize() override;
    float preferredWidth() const override;
    float preferredHeight() const override;

  private:
    TexturePtr texture_;
    Rect uvRect_{0, 0, 1, 1};
};

}  // namespace eng::ui
