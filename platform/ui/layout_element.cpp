/*
 * Stores per-object layout overrides and combines the size wishes of an object's components into
 * one answer per axis. LayoutElement marks the layout for rebuild when a value really changes; the
 * new values are read later, when GetSizes goes through the components. Each property is settled
 * on its own, so min may come from one component and preferred from another.
 */
#include "platform/ui/layout_element.h"

#include <algorithm>
#include <climits>

#include "platform/core/game_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout_rebuilder.h"

namespace eng::ui {

// Shared by the six size setters. Setting an equal value returns early, so code may repeat it each
// frame without causing a rebuild.
void LayoutElement::Set(float& field, float v) {
    if (field == v) return;
    field = v;
    SetDirty();
}

void LayoutElement::SetIgnoreLayout(bool v) {
    if (ignoreLayout_ == v) return;
    ignoreLayout_ = v;
    SetDirty();
}
void LayoutElement::SetMinWidth(float v) {
    Set(minWidth_, v);
}
void LayoutElement::SetMinHeight(float v) {
    Set(minHeight_, v);
}
void LayoutElement::SetPreferredWidth(float v) {
    Set(preferredWidth_, v);
}
void LayoutElement::SetPreferredHeight(float v) {
    Set(preferredHeight_, v);
}
void LayoutElement::SetFlexibleWidth(float v) {
    Set(flexibleWidth_, v);
}
void LayoutElement::SetFlexibleHeight(float v) {
    Set(flexibleHeight_, v);
}
void LayoutElement::SetLayoutPriority(int v) {
    if (layoutPriority_ == v) return;
    layoutPriority_ = v;
    SetDirty();
}

void LayoutElement::SetDirty() {
    // Values can be set before the element sits on an object; there is no layout to mark then.
    if (!gameObject()) return;
    if (RectTransform* rt = gameObject()->rectTransform())
        LayoutRebuilder::MarkLayoutForRebuild(rt);
}

LayoutUtility::Sizes LayoutUtility::GetSizes(const RectTransform& rect, int axis,
                                             LayoutKinds* cache) {
    // Per property: the highest priority with a value >= 0 wins; ties take the largest.
    float value[3] = {0, 0, 0};
    // Starting at INT_MIN lets a component with a negative priority still count. Example: a
    // LayoutElement of priority 1 with just preferred 80, beside a graphic with min 0 and
    // preferred 120, gives min 0 from the graphic and preferred 80 from the element.
    int best[3] = {INT_MIN, INT_MIN, INT_MIN};
    const GameObject* go = rect.gameObject();
    if (go) {
        if (!cache) cache = LayoutKinds::Current();
        LayoutKind scratch;
        for (int i = 1; i < go->componentCount(); ++i) {
            Component* c = go->GetComponentAt(i);
            const LayoutKind& k = LayoutKinds::Lookup(cache, *c, scratch);
            if (!(k.element || k.graphic) || !k.Live(c)) continue;
            float v[3];
            int priority;
            // A component that is both an element and a graphic is read as an element, with its
            // own priority and flexible size.
            if (ILayoutElement* e = k.AsElement(c)) {
                priority = e->layoutPriority();
                v[0] = axis == 0 ? e->minWidth() : e->minHeight();
                v[1] = axis == 0 ? e->preferredWidth() : e->preferredHeight();
                v[2] = axis == 0 ? e->flexibleWidth() : e->flexibleHeight();
            } else {
                const auto* g = static_cast<const Graphic*>(c);
                priority = 0;
                v[0] = axis == 0 ? g->minWidth() : g->minHeight();
                v[1] = axis == 0 ? g->preferredWidth() : g->preferredHeight();
                v[2] = -1;  // graphics never ask for leftover space
            }
            for (int p = 0; p < 3; ++p) {
                if (priority < best[p] || !(v[p] >= 0)) continue;  // negative or NaN: no opinion
                if (priority > best[p]) {
                    value[p] = v[p];
                    best[p] = priority;
                } else if (v[p] > value[p]) {
                    value[p] = v[p];
                }
            }
        }
    }
    // Raised here because the two may have different sources: min 100 from one component and
    // preferred 60 from another give preferred 100.
    return {value[0], std::max(value[0], value[1]), value[2]};
}

// This and the two getters below each run the whole of GetSizes, so call that directly when more
// than one value is needed.
float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    return GetSizes(rect, axis).min;
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    return GetSizes(rect, axis).preferred;
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return GetSizes(rect, axis).flexible;
}

bool LayoutUtility::IgnoresLayout(const GameObject& go, LayoutKinds* cache) {
    if (!cache) cache = LayoutKinds::Current();
    LayoutKind scratch;
    for (int i = 1; i < go.componentCount(); ++i) {
        Component* c = go.GetComponentAt(i);
        const LayoutKind& k = LayoutKinds::Lookup(cache, *c, scratch);
        if (!k.ignorer || !k.Live(c)) continue;
        // One live ignorer that says yes is enough; the others cannot overrule it.
        if (ILayoutIgnorer* ig = k.AsIgnorer(c); ig && ig->ignoreLayout()) return true;
    }
    return false;
}

}  // namespace eng::ui
