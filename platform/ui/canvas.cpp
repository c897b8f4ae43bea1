/*
 * Keeps a canvas registered with the CanvasManager while it is enabled, and works out its root,
 * sorting and scale by walking the parents anew on each call, with nothing cached. UpdateRect
 * joins those answers with the screen size and writes them into the RectTransform of a root
 * canvas. The detail helpers fall back to neutral values when no Runtime is current.
 */
#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/input/screen.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/canvas_manager.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_internal.h"

namespace eng::ui {

namespace detail {

std::int64_t FrameCount() {
    Runtime* r = Runtime::Current();
    return r ? r->time().frameCount() : 0;
}

float UnscaledDeltaTime() {
    Runtime* r = Runtime::Current();
    return r ? r->time().unscaledDeltaTime() : 0.0f;
}

ScreenInfo CurrentScreen() {
    ScreenInfo info;
    if (Runtime* rt = Runtime::Current()) {
        auto& s = rt->Service<input::Screen>();
        info.size = s.size();
        info.dpi = s.dpi();
    }
    return info;
}

// With create false the manager is only looked up, so a canvas going away doesn't start the
// service just to leave it.
CanvasManager* CanvasManagerIfRuntime(bool create) {
    Runtime* rt = Runtime::Current();
    if (!rt) return nullptr;
    return create ? &rt->Service<CanvasManager>() : rt->FindService<CanvasManager>();
}

}  // namespace detail

Canvas::~Canvas() {
    if (auto* m = detail::CanvasManagerIfRuntime(false)) m->Unregister(*this);
}

void Canvas::OnEnable() {
    // A canvas on screen takes input: make sure the event system runs.
    if (Runtime* rt = Runtime::Current()) rt->Service<EventSystem>();
    if (auto* m = detail::CanvasManagerIfRuntime(true)) m->Register(*this);
    // Sized at once, because the manager's input hook resizes canvases only after the screen size
    // changes.
    UpdateRect();
}

void Canvas::OnDisable() {
    if (auto* m = detail::CanvasManagerIfRuntime(false)) m->Unregister(*this);
}

namespace {
Canvas* EnabledCanvasOn(const GameObject* go) {
    for (Canvas* c : go->GetComponents<Canvas>())
        if (c->enabled()) return c;
    return nullptr;
}
}  // namespace

bool Canvas::isRootCanvas() const {
    if (!gameObject()) return true;
    for (GameObject* go = gameObject()->parentObject(); go; go = go->parentObject())
        if (EnabledCanvasOn(go)) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    Canvas* top = const_cast<Canvas*>(this);
    if (!gameObject()) return top;
    for (GameObject* go = gameObject()->parentObject(); go; go = go->parentObject())
        if (Canvas* c = EnabledCanvasOn(go)) top = c;
    // The walk doesn't stop at the first canvas found, so the last one kept is the highest.
    return top;
}

const Canvas* Canvas::sortingCanvas() const {
    const Canvas* c = this;
    // While isRootCanvas is false, c has a game object and an enabled canvas above it, so each
    // turn climbs one canvas.
    while (c && !c->overrideSorting_ && !c->isRootCanvas()) {
        const Canvas* up = nullptr;
        for (GameObject* go = c->gameObject()->parentObject(); go && !up; go = go->parentObject())
            up = EnabledCanvasOn(go);
        c = up;
    }
    return c ? c : this;
}

int Canvas::renderOrder() const {
    return sortingCanvas()->sortingOrder_;
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode_ == RenderMode::WorldSpace) return 1;
    auto* scaler = root->GetComponent<CanvasScaler>();
    if (!scaler || !scaler->enabled()) return 1;
    auto screen = detail::CurrentScreen();
    float f = scaler->ComputeScaleFactor(screen.size, screen.dpi);
    // UpdateRect divides by this factor, so zero, negative and non-finite results become 1.
    return f > 0 && std::isfinite(f) ? f : 1;
}

RectTransform* Canvas::rectTransform() const {
    return gameObject() ? gameObject()->rectTransform() : nullptr;
}

void Canvas::UpdateRect() {
    if (!isRootCanvas() || renderMode_ == RenderMode::WorldSpace) return;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    auto screen = detail::CurrentScreen();
    float f = scaleFactor();
    rt->SetSizeDelta(screen.size / f);
    rt->SetLocalScale({f, f, 1});
    rt->SetRotation(Quaternion{});
    Vector2 pivot = rt->pivot();
    // Puts the pivot where the lower-left corner lands on the origin: a 1920x1080 screen with
    // factor 2 gives size 960x540, and pivot (0.5, 0.5) goes to (960, 540).
    rt->SetPosition({pivot.x * screen.size.x, pivot.y * screen.size.y, rt->position().z});
}

}  // namespace eng::ui
