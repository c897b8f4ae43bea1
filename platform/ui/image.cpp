/*
 * Holds what an image shows and how it is filled, and works out the sizes it asks of layout. The
 * setters here end in SetAllDirty; those for sprites, fill method and fill amount return early
 * when the value is unchanged. Sizes come from the active sprite through pixelsPerUnit: Simple and
 * Filled images prefer the sprite's size, Sliced and Tiled ones just the room for their borders.
 */
#include "platform/ui/image.h"

#include <algorithm>

#include "platform/ui/canvas.h"

namespace eng::ui {

void Image::SetSprite(SpritePtr s) {
    if (s == sprite_) return;
    sprite_ = std::move(s);
    SetAllDirty();
}

void Image::SetOverrideSprite(SpritePtr s) {
    if (s == overrideSprite_) return;
    overrideSprite_ = std::move(s);
    SetAllDirty();
}

void Image::SetType(Type t) {
    type_ = t;
    SetAllDirty();
}

bool Image::hasBorder() const {
    return activeSprite() && activeSprite()->hasBorder();
}

void Image::SetFillMethod(FillMethod m) {
    if (m == fillMethod_) return;
    fillMethod_ = m;
    // An origin number names a different edge or corner under each method, and 3 is out of range
    // for the straight fills, so it starts again at 0.
    fillOrigin_ = 0;
    SetAllDirty();
}

void Image::SetFillAmount(float v) {
    v = Mathf::Clamp01(v);
    if (v == fillAmount_) return;
    fillAmount_ = v;
    SetAllDirty();
}

void Image::SetFillOrigin(int o) {
    int max = fillMethod_ == FillMethod::Horizontal || fillMethod_ == FillMethod::Vertical ? 1 : 3;
    fillOrigin_ = std::clamp(o, 0, max);
    SetAllDirty();
}

void Image::SetFillClockwise(bool v) {
    fillClockwise_ = v;
    SetAllDirty();
}

void Image::SetFillCenter(bool v) {
    fillCenter_ = v;
    SetAllDirty();
}

void Image::SetPreserveAspect(bool v) {
    preserveAspect_ = v;
    SetAllDirty();
}

// A sprite at 200 pixels per unit on a canvas with reference 100 gives 2, so 400 sprite pixels
// take 200 canvas units.
float Image::pixelsPerUnit() const {
    float spritePpu = activeSprite() ? activeSprite()->pixelsPerUnit() : 100.0f;
    const Canvas* c = canvas();
    float ref = c ? c->referencePixelsPerUnit() : 100.0f;
    return spritePpu / ref;
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!activeSprite() || !rt) return;
    float ppu = pixelsPerUnit();
    // With both anchors at one point sizeDelta is the size itself, not an offset from the parent's
    // size.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(activeSprite()->size() / ppu);
    SetAllDirty();
}

float Image::preferredWidth() const {
    if (!activeSprite()) return 0;
    if (type_ == Type::Sliced || type_ == Type::Tiled) return minWidth();
    return activeSprite()->size().x / pixelsPerUnit();
}

float Image::preferredHeight() const {
    if (!activeSprite()) return 0;
    if (type_ == Type::Sliced || type_ == Type::Tiled) return minHeight();
    return activeSprite()->size().y / pixelsPerUnit();
}

float Image::minWidth() const {
    if (!activeSprite() || (type_ != Type::Sliced && type_ != Type::Tiled)) return 0;
    Vector4 b = activeSprite()->border();
    return (b.x + b.z) / pixelsPerUnit();
}

float Image::minHeight() const {
    if (!activeSprite() || (type_ != Type::Sliced && type_ != Type::Tiled)) return 0;
    Vector4 b = activeSprite()->border();
    return (b.y + b.w) / pixelsPerUnit();
}

}  // namespace eng::ui
