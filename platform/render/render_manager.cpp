/*
 * Keeps weak-style Refs to the registered renderers and runs one pass for the frame hook and for
 * direct visits alike. A pass resets the visibility flags, takes the cameras in draw order, and
 * for each one projects, filters and sorts the renderers before handing them to the visitors.
 * Visitors run arbitrary code, so cameras and renderers are checked through their Refs again
 * between calls. A visitor may start another pass from inside one, which then works on its own
 * camera lists.
 */
#include "platform/render/render_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/camera/camera.h"
#include "platform/camera/camera_registry.h"
#include "platform/core/game_object.h"
#include "platform/render/renderer.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/canvas_manager.h"

namespace eng::render {

namespace {

// The item holds a raw renderer pointer for visitors; the Ref beside it tells whether that
// renderer still exists when its turn comes. The index is its place in the registered list, used
// as the last sort key.
struct Placed {
    RenderItem item;
    Ref<Renderer> renderer;
    size_t index;
};

// Projects the box; false when no part of it is in the camera's view.
bool Place(const camera::Camera& cam, const Bounds& b, RenderItem& item) {
    Vector3 lo = b.min(), hi = b.max();
    // The ranges start inverted, at plus and minus infinity, so the first corner sets both ends.
    float x0 = std::numeric_limits<float>::infinity(), y0 = x0, z0 = x0;
    float x1 = -x0, y1 = -x0, z1 = -x0;
    bool behind = false;
    for (int i = 0; i < 8; ++i) {
        // The low three bits of i choose the corner: i = 5 (binary 101) takes hi.x, lo.y and hi.z.
        Vector3 corner{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
        Vector3 v = cam.WorldToViewportPoint(corner);
        if (!cam.orthographic() && v.z <= 1e-6f) behind = true;
        x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
        z0 = std::min(z0, v.z), z1 = std::max(z1, v.z);
    }
    // The depth test also holds for boxes that reach behind the camera; only the sideways test
    // below is skipped for them.
    if (z1 < cam.nearClipPlane() || z0 > cam.farClipPlane()) return false;
    // A box reaching behind a perspective camera projects badly: keep it, conservatively.
    if (!behind && (x1 < 0 || x0 > 1 || y1 < 0 || y0 > 1)) return false;
    Vector3 s0 = cam.ViewportToScreenPoint({x0, y0, 0}),
            s1 = cam.ViewportToScreenPoint({x1, y1, 0});
    item.screenRect = {s0.x, s0.y, s1.x - s0.x, s1.y - s0.y};
    item.distance = cam.WorldToViewportPoint(b.center).z;
    return true;
}

}  // namespace

struct RenderManager::Impl {
    Runtime* runtime = nullptr;
    int hook = 0;
    std::vector<Ref<Renderer>> renderers;
    struct VisitorEntry {
        int id;
        std::shared_ptr<RenderVisitor> visitor;
    };
    std::vector<VisitorEntry> visitors;
    int nextVisitor = 0;
    std::vector<camera::Camera*> cameraOrder;
    std::vector<Ref<camera::Camera>> cameraRefs;
    bool inPass = false;

    std::vector<Placed> Collect(const camera::Camera& cam) const {
        std::vector<Placed> out;
        for (size_t i = 0; i < renderers.size(); ++i) {
            Renderer* r = renderers[i].get();
            if (!r || !r->isActiveAndEnabled() || !r->drawsSomething()) continue;
            if (!cam.RendersLayer(r->gameObject()->layer())) continue;
            Placed p{{}, Ref<Renderer>(r), i};
            p.item.camera = &cam;
            p.item.renderer = r;
            p.item.bounds = r->bounds();
            if (!Place(cam, p.item.bounds, p.item)) continue;
            p.item.sortingLayerValue = r->sortingLayerValue();
            p.item.sortingOrder = r->sortingOrder();
            p.item.color = r->drawColor();
            out.push_back(std::move(p));
        }
        std::sort(out.begin(), out.end(), [](const Placed& a, const Placed& b) {
            if (a.item.sortingLayerValue != b.item.sortingLayerValue)
                return a.item.sortingLayerValue < b.item.sortingLayerValue;
            if (a.item.sortingOrder != b.item.sortingOrder)
                return a.item.sortingOrder < b.item.sortingOrder;
            // Comparing for inequality first lets equal distances fall through to the index, which
            // differs for each entry. That makes ties come out the same on each sort, though
            // std::sort is not stable.
            if (a.item.distance != b.item.distance) return a.item.distance > b.item.distance;
            return a.index < b.index;
        });
        return out;
    }

    // One pass over the cameras for all `targets` (none: visibility only).
    void Pass(const std::vector<RenderVisitor*>& targets) {
        // Gone renderers are dropped first, since the next loop dereferences each Ref without a
        // check.
        std::erase_if(renderers, [](const Ref<Renderer>& r) { return !r; });
        for (auto& r : renderers) r->visible_ = false;
        // The frame's pass reuses the buffers; a pass a visitor starts inside it gets its own.
        std::vector<camera::Camera*> localOrder;
        std::vector<Ref<camera::Camera>> localCameras;
        const bool outer = !inPass;
        std::vector<camera::Camera*>& order = outer ? cameraOrder : localOrder;
        std::vector<Ref<camera::Camera>>& cameras = outer ? cameraRefs : localCameras;
        // Its destructor runs on a normal return and when a visitor throws. Only the outermost
        // pass lowers the flag; if a nested pass did so, a second nested one would take over the
        // shared buffers while the outer loop still walks them.
        struct Leave {
            bool& flag;
            bool outer;
            std::vector<Ref<camera::Camera>>& refs;
            ~Leave() {
                refs.clear();
                if (outer) flag = false;
            }
        } leave{inPass, outer, cameras};
        inPass = true;
        cameras.clear();
        if (auto* reg = camera::CameraRegistry::Find()) {
            reg->CamerasInDrawOrder(order);
            // The raw pointers become Refs before any visitor runs, so a camera destroyed during
            // the pass reads as null.
            for (camera::Camera* c : order) cameras.emplace_back(c);
        }
        int rank = 0;
        for (auto& camRef : cameras) {
            // Counted before the null check, so a destroyed camera still uses up its rank: if the
            // second of three is gone, the others get 1 and 3.
            ++rank;
            const camera::Camera* cam = camRef.get();
            if (!cam) continue;
            // Collected once per camera, so the targets share one list, and the flags are set even
            // when there are no targets.
            auto placed = Collect(*cam);
            for (auto& p : placed) p.renderer->visible_ = true;
            for (RenderVisitor* v : targets) {
                // A camera destroyed by one visitor is not begun for the next, and the visitor
                // that was inside it gets no EndCamera.
                if (!camRef) break;
                v->BeginCamera(*cam, rank);
                for (auto& p : placed)
                    if (p.renderer && camRef)
                        v->VisitRenderer(p.item);  // a visitor may destroy things
                if (camRef) v->EndCamera(*cam);
            }
        }
    }
};

RenderManager::RenderManager(Runtime& runtime) : impl_(std::make_unique<Impl>()) {
    impl_->runtime = &runtime;
    impl_->hook = runtime.AddFrameHook(FramePhase::Render, [this] {
        // The copy also shares ownership, which keeps the raw pointers in targets valid until the
        // pass ends. A visitor added during the pass is first called in the next one.
        auto visitors = impl_->visitors;  // a visitor may remove itself
        std::vector<RenderVisitor*> targets;
        for (auto& v : visitors) targets.push_back(v.visitor.get());
        impl_->Pass(targets);
    });
}

RenderManager::~RenderManager() {
    // The hook captures this, so it must go before impl_ does. The Runtime must still be alive
    // here.
    impl_->runtime->RemoveFrameHook(impl_->hook);
}

RenderManager& RenderManager::Current() {
    Runtime* rt = Runtime::Current();
    if (!rt) throw std::logic_error("renderers need a Runtime on this thread");
    return rt->Service<RenderManager>();
}

RenderManager* RenderManager::Find() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->FindService<RenderManager>() : nullptr;
}

void RenderManager::Register(Renderer& r) {
    // A second call while registered neither lists the renderer twice nor moves it in the enable
    // order.
    if (r.registered_) return;
    r.registered_ = true;
    impl_->renderers.emplace_back(&r);
}

void RenderManager::Unregister(Renderer& r) {
    r.registered_ = false;
    // Erasing the entry means a renderer enabled again goes to the end of the list. Gone renderers
    // are swept out on the way.
    std::erase_if(impl_->renderers, [&](const Ref<Renderer>& x) { return !x || x.get() == &r; });
}

std::vector<Renderer*> RenderManager::renderers() const {
    std::vector<Renderer*> out;
    for (auto& r : impl_->renderers)
        if (Renderer* p = r.get(); p && p->isActiveAndEnabled()) out.push_back(p);
    return out;
}

std::vector<RenderItem> RenderManager::Collect(const camera::Camera& cam) const {
    std::vector<RenderItem> out;
    // The Ref is left behind here, so the returned items are good only while their camera and
    // renderers live.
    for (auto& p : impl_->Collect(cam)) out.push_back(p.item);
    return out;
}

void RenderManager::Visit(RenderVisitor& visitor) {
    // Only this visitor is called; those added with AddVisitor wait for the frame hook.
    impl_->Pass({&visitor});
}

void RenderManager::VisitFrame(RenderVisitor& world, ui::CanvasVisitor& canvases) {
    Visit(world);
    ui::CanvasManager::Current().Visit(canvases);
}

int RenderManager::AddVisitor(std::shared_ptr<RenderVisitor> visitor) {
    if (!visitor) throw std::invalid_argument("RenderManager::AddVisitor needs a visitor");
    // Incremented before use, so the first id is 1, and removing a visitor does not free its id
    // for another.
    int id = ++impl_->nextVisitor;
    impl_->visitors.push_back({id, std::move(visitor)});
    return id;
}

void RenderManager::RemoveVisitor(int id) {
    std::erase_if(impl_->visitors, [&](const Impl::VisitorEntry& e) { return e.id == id; });
}

}  // namespace eng::render
