/*
 * Implements null-tolerant helpers for scene objects, and a mapping between rects that goes from
 * world position through screen point to the target's local point. The mapping uses the canvas
 * search to decide how the world position becomes a screen point.
 */
#include "foundation/util/scene_object_util.h"

#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform_utility.h"

namespace Brevik::Util {

namespace {

// The pivot's place in the rect's own coordinates: width 100, x -50 and pivot 0.5 give 0.
eng::Vector2 PivotOffset(const eng::RectTransform& rect) {
    const eng::Rect r = rect.rect();
    const eng::Vector2 pivot = rect.pivot();
    return {r.width * pivot.x + r.x, r.height * pivot.y + r.y};
}

}  // namespace

void ActiveStateUtil::SetActive(eng::GameObject* go, bool active) {
    if (go != nullptr) go->SetActive(active);
}

bool ActiveStateUtil::IsActive(const eng::GameObject* go) {
    return go != nullptr && go->activeInHierarchy();
}

eng::GameObject* InstantiateUtil::Clone(const eng::GameObject* go) {
    return go != nullptr ? eng::Object::Instantiate(go) : nullptr;
}

eng::ui::Canvas* CanvasFinder::FindCanvas(const eng::RectTransform* rect) {
    if (rect == nullptr) return nullptr;
    // The walk starts at the rect's own object and goes upwards, so the first canvas met is the
    // nearest.
    for (const eng::GameObject* go = rect->gameObject(); go != nullptr; go = go->parentObject()) {
        if (auto* canvas = go->GetComponent<eng::ui::Canvas>()) return canvas;
    }
    return nullptr;
}

void PlayableTimeUtil::SetTime(eng::anim::Playable& playable, double time) {
    playable.SetTime(time);
    playable.SetTime(time);
}

eng::Vector2 RectPositionMapper::Map(const eng::RectTransform& source,
                                     const eng::RectTransform& target) {
    const eng::Vector3 world = source.position();
    // On an overlay canvas world space is screen pixels.
    eng::Vector2 screen{world.x, world.y};
    if (const eng::ui::Canvas* canvas = CanvasFinder::FindCanvas(&source)) {
        screen = eng::ui::RectTransformUtility::WorldToScreenPoint(*canvas, world);
    }
    screen += PivotOffset(source);
    eng::Vector2 local{0, 0};
    eng::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(target, screen, local);
    // The local point is a distance from where the target is now, so it is added to the current
    // anchored position; the target's own pivot offset is then taken off.
    return target.anchoredPosition() + local - PivotOffset(target);
}

}  // namespace Brevik::Util
