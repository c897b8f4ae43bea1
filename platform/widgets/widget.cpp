/*
 * Gives panels a sorting canvas and widgets their size, aspect ratio, pixel alignment and depth
 * order. Size lives in the RectTransform, and the size setters funnel through SetSize, which also
 * marks the widget dirty. Depth works on two levels: a panel's becomes its canvas sorting order,
 * while a widget's decides its place among its siblings.
 */
#include "platform/widgets/widget.h"

#include <cmath>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/rect_transform.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas.h"

namespace eng::widgets {

void Panel::SetDepth(int depth) {
    depth_ = depth;
    Apply();
}

// Reuses the object's canvas when there is one, so repeated depth changes do not add more.
void Panel::Apply() {
    GameObject* go = gameObject();
    if (!go) return;
    auto* canvas = go->GetComponent<ui::Canvas>();
    if (!canvas) canvas = go->AddComponent<ui::Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(depth_);
}

float Widget::width() const {
    const RectTransform* rt = rectTransform();
    return rt ? rt->sizeDelta().x : 0;
}
float Widget::height() const {
    const RectTransform* rt = rectTransform();
    return rt ? rt->sizeDelta().y : 0;
}

void Widget::SetSize(Vector2 size) {
    if (RectTransform* rt = rectTransform()) {
        rt->SetSizeDelta(size);
        SetAllDirty();
    }
}

// Takes the size as given, then adopts its ratio unless the mode is Free; a zero height keeps the
// old ratio and avoids dividing by zero.
void Widget::SetNativeSize(Vector2 size) {
    SetSize(size);
    if (aspectMode_ != AspectMode::Free && size.y > 0) aspectRatio_ = size.x / size.y;
}

void Widget::SetWidth(float w) {
    float h = height();
    if (aspectMode_ == AspectMode::BasedOnWidth && aspectRatio_ > 0) h = w / aspectRatio_;
    SetSize({w, h});
}
void Widget::SetHeight(float h) {
    float w = width();
    if (aspectMode_ == AspectMode::BasedOnHeight) w = h * aspectRatio_;
    SetSize({w, h});
}
// Both values are stored first, then the driving side recomputes the other: with BasedOnWidth and
// ratio 2, (100, 80) ends as (100, 50).
void Widget::SetDimensions(float w, float h) {
    SetSize({w, h});
    if (aspectMode_ == AspectMode::BasedOnWidth)
        SetWidth(w);
    else if (aspectMode_ == AspectMode::BasedOnHeight)
        SetHeight(h);
}

void Widget::SetAspectMode(AspectMode mode) {
    aspectMode_ = mode;
    if (mode != AspectMode::Free && height() > 0) aspectRatio_ = width() / height();
}
void Widget::SetAspectRatio(float ratio) {
    // Written as a negation so that NaN is rejected along with zero and negatives.
    if (!(ratio > 0) || !std::isfinite(ratio)) return;
    aspectRatio_ = ratio;
    if (aspectMode_ == AspectMode::BasedOnWidth)
        SetWidth(width());
    else if (aspectMode_ == AspectMode::BasedOnHeight)
        SetHeight(height());
}

void Widget::MakePixelPerfect() {
    SetSize({std::round(width()), std::round(height())});
    if (Transform* t = transform()) {
        const Vector3 p = t->localPosition();
        t->SetLocalPosition({std::round(p.x), std::round(p.y), p.z});
    }
}

// The search starts at the widget's own object, so a panel there wins over one on a parent.
Panel* Widget::panel() const {
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* p = t->gameObject()->GetComponent<Panel>()) return p;
    return nullptr;
}

void Widget::SetDepth(int depth) {
    depth_ = depth;
    PlaceByDepth();
    SetAllDirty();
}

void Widget::PlaceByDepth() {
    // Later siblings draw on top: keep sibling widgets in ascending depth.
    Transform* self = transform();
    Transform* parent = self ? self->parent() : nullptr;
    if (!parent) return;
    const int at = self->GetSiblingIndex();
    const Widget* before = nullptr;
    const Widget* after = nullptr;
    for (int i = at - 1; i >= 0 && !before; --i)
        before = parent->GetChild(i)->gameObject()->GetComponent<Widget>();
    for (int i = at + 1; i < parent->childCount() && !after; ++i)
        after = parent->GetChild(i)->gameObject()->GetComponent<Widget>();
    // Already in order against the nearest widget on each side, so the sibling index is left
    // alone. Equal depths count as ordered.
    if ((!before || before->depth() <= depth_) && (!after || after->depth() >= depth_)) return;
    // The index is counted without this widget. With others at depths 1, 3, 5 and a new depth of
    // 4, the first deeper one is at 2, giving 1, 3, 4, 5. Equal depths stay before it, and with
    // none deeper it goes last.
    std::vector<Transform*> others;
    for (int i = 0; i < parent->childCount(); ++i)
        if (Transform* c = parent->GetChild(i); c != self) others.push_back(c);
    int index = static_cast<int>(others.size());
    for (int i = 0; i < static_cast<int>(others.size()); ++i) {
        const Widget* w = others[i]->gameObject()->GetComponent<Widget>();
        if (w && w->depth() > depth_) {
            index = i;
            break;
        }
    }
    self->SetSiblingIndex(index);
}

void Sprite::SetSprite(ui::SpritePtr sprite) {
    sprite_ = std::move(sprite);
    SetAllDirty();
}

void Sprite::MakePixelPerfect() {
    if (sprite_) {
        const Rect r = sprite_->rect();
        SetNativeSize({std::round(r.width), std::round(r.height)});
    }
    // Runs after the native size is set, to round the position too; without a sprite it just
    // rounds the current size.
    Widget::MakePixelPerfect();
}

void Texture::MakePixelPerfect() {
    if (texture_)
        SetNativeSize({static_cast<float>(texture_->width), static_cast<float>(texture_->height)});
    Widget::MakePixelPerfect();
}

}  // namespace eng::widgets
