/*
 * Keeps a texture and its UV rectangle, marks the graphic dirty only when one really changes, and
 * derives the preferred size from both.
 */
#include "platform/ui/raw_image.h"

namespace eng::ui {

void RawImage::SetTexture(TexturePtr t) {
    if (t == texture_) return;
    texture_ = std::move(t);
    SetAllDirty();
}

void RawImage::SetUvRect(Rect r) {
    if (r == uvRect_) return;
    uvRect_ = r;
    SetAllDirty();
}

void RawImage::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!texture_ || !rt) return;
    // With both anchors at one point the size delta is the whole size. A 512 wide texture with UV
    // width 0.5 gives 256.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta({preferredWidth(), preferredHeight()});
    SetAllDirty();
}

float RawImage::preferredWidth() const {
    return texture_ ? static_cast<float>(texture_->width) * uvRect_.width : 0;
}

float RawImage::preferredHeight() const {
    return texture_ ? static_cast<float>(texture_->height) * uvRect_.height : 0;
}

}  // namespace eng::ui
