/*
 * Holds the registered canvases and turns them, for each raycast or visit, into buckets: a canvas
 * with the graphics drawn in it, in draw order. RaycastAll and Visit both size the root canvases,
 * call RebuildDrawOrder and then walk the buckets; a raycast returns its hits topmost first, a
 * visit hands out draw items from the bottom up. Two frame hooks drive the rest, one resizing
 * canvases after a screen change, the other running the visitors in the render phase. Canvases and
 * graphics are kept as Refs, since they may die between a build and its use.
 */
#include "platform/ui/canvas_manager.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/screen.h"
#include "platform/log/log.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_raycast_filter.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout_rebuilder.h"
#include "platform/ui/mask.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/rect_transform_utility.h"
#include "platform/ui/ui_shader_effect.h"

namespace eng::ui {

namespace {

// In use until SetCameraProjection supplies another, and again after it is given null: world x and
// y count as screen pixels, and z comes from the canvas.
class IdentityProjection final : public CanvasCameraProjection {
  public:
    std::optional<Vector3> ScreenToWorld(const Canvas& canvas, Vector2 sp) const override {
        return Vector3{sp.x, sp.y, canvas.transform()->position().z};
    }
    Vector2 WorldToScreen(const Canvas&, Vector3 w) const override { return {w.x, w.y}; }
};

// Hierarchy position of an object: scene rank, then sibling indices from the root.
std::vector<int> HierarchyKey(const GameObject& go) {
    // Filled from the object up, then reversed. Vectors compare element by element and a prefix
    // sorts first, so a parent {0, 2} comes before its child {0, 2, 1}, and both before the
    // sibling {0, 3}.
    std::vector<int> key;
    for (const GameObject* g = &go; g; g = g->parentObject())
        key.push_back(g->transform()->GetSiblingIndex());
    const GameObject* root = &go;
    while (root->parentObject()) root = root->parentObject();
    int sceneRank = 0;
    World& w = root->world();
    Scene s = root->scene();
    if (s == w.persistentScene()) {
        // Far above any index in loadedScenes, so at equal mode and order persistent canvases draw
        // over those of loaded scenes.
        sceneRank = 1 << 20;
    } else {
        auto scenes = w.loadedScenes();
        for (size_t i = 0; i < scenes.size(); ++i)
            if (scenes[i] == s) sceneRank = static_cast<int>(i);
    }
    key.push_back(sceneRank);
    std::reverse(key.begin(), key.end());
    return key;
}

// A nested canvas without overrideSorting gets no bucket; its graphics are gathered into the
// bucket of a canvas above it.
bool IsBucketCanvas(const Canvas& c) {
    return c.isActiveAndEnabled() && (c.overrideSorting() || c.isRootCanvas());
}

Canvas* BucketCanvasOn(const GameObject& go) {
    for (Canvas* c : go.GetComponents<Canvas>())
        if (IsBucketCanvas(*c)) return c;
    return nullptr;
}

// The engine's walk: filters from the graphic's object up; canvas groups above one with
// ignoreParentGroups are not asked; the walk ends after a canvas with overrideSorting.
bool PassesFilters(const Graphic& g, Vector2 sp) {
    bool ignoreParentGroups = false;
    for (GameObject* go = g.gameObject(); go; go = go->parentObject()) {
        bool stop = false;
        for (int i = 0; i < go->componentCount(); ++i) {
            Component* c = go->GetComponentAt(i);
            if (auto* canvas = dynamic_cast<Canvas*>(c);
                canvas && canvas->enabled() && canvas->overrideSorting())
                stop = true;
            auto* filter = dynamic_cast<ICanvasRaycastFilter*>(c);
            if (!filter) continue;
            bool valid = true;
            if (auto* group = dynamic_cast<CanvasGroup*>(c)) {
                if (!group->enabled()) continue;
                if (!ignoreParentGroups && group->ignoreParentGroups()) {
                    // The group that sets the flag is still asked itself. Canvas groups met after
                    // it are skipped, while filters of other kinds go on being asked all the way
                    // up.
                    ignoreParentGroups = true;
                    valid = filter->IsRaycastLocationValid(sp);
                } else if (!ignoreParentGroups) {
                    valid = filter->IsRaycastLocationValid(sp);
                }
            } else {
                valid = filter->IsRaycastLocationValid(sp);
            }
            if (!valid) return false;
        }
        // Checked after the component loop, so every filter on the overriding canvas's own object
        // has had its say.
        if (stop) break;
    }
    return true;
}

// Rectangles that don't meet give a zero size, not a negative one: x ranges 0 to 10 and 20 to 30
// give x0 = 20, x1 = 10 and width 0.
Rect Intersect(Rect a, Rect b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

// A canvas that sorts on its own, with its graphics listed bottom first.
struct CanvasManager::Bucket {
    Ref<Canvas> canvas;
    std::vector<Ref<Graphic>> graphics;
};

struct CanvasManager::Impl {
    Runtime* runtime = nullptr;
    int hook = 0;
    int screenHook = 0;
    // No real screen has this size, so the first input phase always runs UpdateCanvases.
    Vector2 screenSize{-1, -1};  // as the canvases were last sized
    std::vector<Ref<Canvas>> canvases;
    std::vector<Bucket> buckets;
    std::vector<Ref<Graphic>> numbered;  // graphics given a depth by the last build
    std::shared_ptr<CanvasCameraProjection> projection = std::make_shared<IdentityProjection>();
    struct VisitorEntry {
        int id;
        std::shared_ptr<CanvasVisitor> visitor;
    };
    std::vector<VisitorEntry> visitors;
    int nextVisitor = 0;
};

CanvasManager::CanvasManager(Runtime& runtime) : impl_(std::make_unique<Impl>()) {
    impl_->runtime = &runtime;
    impl_->hook = runtime.AddFrameHook(FramePhase::Render, [this] {
        if (impl_->visitors.empty()) return;
        // Looping over a copy lets a visitor add or remove visitors while it runs. The copied
        // shared_ptrs keep each one alive, so a visitor removed in mid-loop may still be called
        // this frame.
        auto visitors = impl_->visitors;
        for (auto& v : visitors) Visit(*v.visitor);
    });
    // A rotation or a new resolution reaches stretched panels the next frame, raycast or not.
    impl_->screenHook = runtime.AddFrameHook(FramePhase::Input, [this] {
        const Vector2 size = impl_->runtime->Service<input::Screen>().size();
        if (size == impl_->screenSize) return;
        impl_->screenSize = size;
        UpdateCanvases();
    });
}

CanvasManager::~CanvasManager() {
    // Both hooks capture this and use impl_, so they must be gone before either is destroyed. The
    // runtime must still exist here.
    impl_->runtime->RemoveFrameHook(impl_->hook);
    impl_->runtime->RemoveFrameHook(impl_->screenHook);
}

CanvasManager& CanvasManager::Current() {
    Runtime* rt = Runtime::Current();
    if (!rt) throw std::logic_error("CanvasManager::Current needs a Runtime on this thread");
    return rt->Service<CanvasManager>();
}

void CanvasManager::Register(Canvas& canvas) {
    // A second entry would give the canvas two buckets and list its graphics twice.
    for (auto& c : impl_->canvases)
        if (c.get() == &canvas) return;
    impl_->canvases.emplace_back(&canvas);
}

void CanvasManager::Unregister(Canvas& canvas) {
    // Also sweeps out entries whose canvas has already died.
    std::erase_if(impl_->canvases, [&](const Ref<Canvas>& c) { return !c || c.get() == &canvas; });
}

// The result is a snapshot, so canvases may register or unregister while a caller loops over it.
// The pointers are good only as long as the canvases live.
std::vector<Canvas*> CanvasManager::canvases() const {
    std::vector<Canvas*> out;
    for (auto& c : impl_->canvases)
        if (Canvas* p = c.get()) out.push_back(p);
    return out;
}

void CanvasManager::UpdateCanvases() {
    for (Canvas* c : canvases())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) c->UpdateRect();
}

void CanvasManager::RebuildDrawOrder() {
    // Depths are reset before the new build, so a graphic that is no longer drawn stays at -1,
    // which RaycastAll skips.
    for (auto& g : impl_->numbered)
        if (Graphic* p = g.get()) p->depth_ = -1;
    impl_->numbered.clear();
    impl_->buckets.clear();

    struct Keyed {
        Canvas* canvas;
        int modeRank;
        int order;
        std::vector<int> key;
    };
    std::vector<Keyed> keyed;
    for (Canvas* c : canvases()) {
        if (!IsBucketCanvas(*c)) continue;
        // The mode comes from the root but the order from the canvas itself, so an overriding
        // canvas nested under an overlay root ranks with the overlays whatever its own mode says.
        int modeRank = c->rootCanvas()->renderMode() == RenderMode::ScreenSpaceOverlay ? 1 : 0;
        keyed.push_back({c, modeRank, c->sortingOrder(), HierarchyKey(*c->gameObject())});
    }
    // Ascending, because later buckets draw on top. Mode outweighs order: a camera canvas with
    // order 50 still comes before an overlay with order 0.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.modeRank != b.modeRank) return a.modeRank < b.modeRank;
        if (a.order != b.order) return a.order < b.order;
        return a.key < b.key;
    });

    for (auto& k : keyed) {
        Bucket b;
        b.canvas = k.canvas;
        struct Walk {
            static void Go(GameObject& go, const Canvas* self, Bucket& b) {
                // An inactive object cuts off its whole subtree.
                if (!go.activeInHierarchy()) return;
                if (Canvas* other = BucketCanvasOn(go); other && other != self)
                    return;  // draws in its own bucket
                // An object's own graphics go in before those of its children, and children in
                // sibling order, so later entries lie on top.
                for (Graphic* g : go.GetComponents<Graphic>())
                    if (g->enabled()) b.graphics.emplace_back(g);
                for (int i = 0; i < go.childCount(); ++i) Go(*go.GetChildObject(i), self, b);
            }
        };
        Walk::Go(*k.canvas->gameObject(), k.canvas, b);
        int depth = 0;
        for (auto& g : b.graphics) {
            // Depth restarts at 0 in each bucket, so two depths can be compared only within the
            // same canvas.
            g->depth_ = depth++;
            impl_->numbered.push_back(g);
        }
        impl_->buckets.push_back(std::move(b));
    }
}

std::vector<RaycastResult> CanvasManager::RaycastAll(Vector2 sp) {
    // Canvas rectangles are set before the layout runs, since stretched panels below take their
    // size from them.
    UpdateCanvases();
    // Rectangles of a dialog built this frame are only right once its layout has run.
    LayoutRebuilder::EnsureLayoutHasRebuilt();
    RebuildDrawOrder();
    std::vector<RaycastResult> hits;
    int rank = 0;
    for (auto& b : impl_->buckets) {
        Canvas* canvas = b.canvas.get();
        // Counted even for a canvas that has died, so the rank remains the bucket's position in
        // draw order.
        ++rank;
        if (!canvas) continue;
        for (auto& ref : b.graphics) {
            Graphic* g = ref.get();
            // The cheap tests come first; Raycast and the climb through the parents in
            // PassesFilters run only for graphics that could be hit.
            if (!g || !g->raycastTarget() || !g->isActiveAndEnabled() || g->depth() < 0) continue;
            RectTransform* rt = g->rectTransform();
            if (!rt) continue;
            Rect r = rt->rect();
            if (r.width <= 0 || r.height <= 0) continue;
            if (!g->Raycast(sp) || !PassesFilters(*g, sp)) continue;
            RaycastResult hit;
            hit.gameObject = g->gameObject();
            hit.graphic = g;
            hit.sortingOrder = canvas->sortingOrder();
            hit.canvasRank = rank;
            hit.depth = g->depth();
            hit.screenPosition = sp;
            // When the projection has no answer, the hit is kept and worldPosition stays at its
            // default.
            if (auto w = ScreenToWorld(*canvas->rootCanvas(), sp)) hit.worldPosition = *w;
            hits.push_back(hit);
        }
    }
    // The reverse of draw order, canvas before depth: a hit with rank 2 and depth 0 comes before
    // one with rank 1 and depth 9.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.canvasRank != b.canvasRank) return a.canvasRank > b.canvasRank;
        return a.depth > b.depth;
    });
    return hits;
}

std::optional<Vector3> CanvasManager::ScreenToWorld(const Canvas& canvas, Vector2 sp) const {
    // The root decides, so the render mode of a nested canvas has no effect here.
    const Canvas* root = canvas.rootCanvas();
    if (root->renderMode() == RenderMode::ScreenSpaceOverlay)
        return Vector3{sp.x, sp.y, root->transform()->position().z};
    return impl_->projection->ScreenToWorld(*root, sp);
}

Vector2 CanvasManager::WorldToScreen(const Canvas& canvas, Vector3 w) const {
    const Canvas* root = canvas.rootCanvas();
    if (root->renderMode() == RenderMode::ScreenSpaceOverlay) return {w.x, w.y};
    return impl_->projection->WorldToScreen(*root, w);
}

void CanvasManager::SetCameraProjection(std::shared_ptr<CanvasCameraProjection> projection) {
    // Null brings the identity projection back, so the pointer is never empty and the two
    // conversions above use it unchecked.
    impl_->projection = projection ? std::move(projection) : std::make_shared<IdentityProjection>();
}

int CanvasManager::AddVisitor(std::shared_ptr<CanvasVisitor> visitor) {
    if (!visitor) throw std::invalid_argument("CanvasManager::AddVisitor needs a visitor");
    // Ids count up from 1 and aren't reused after a removal, so an old id can't remove a newer
    // visitor.
    int id = ++impl_->nextVisitor;
    impl_->visitors.push_back({id, std::move(visitor)});
    return id;
}

void CanvasManager::RemoveVisitor(int id) {
    std::erase_if(impl_->visitors, [&](const Impl::VisitorEntry& e) { return e.id == id; });
}

void CanvasManager::Visit(CanvasVisitor& visitor) {
    UpdateCanvases();
    RebuildDrawOrder();
    auto buckets = impl_->buckets;  // a visitor may change the tree
    int rank = 0;
    for (auto& b : buckets) {
        ++rank;
        Canvas* canvas = b.canvas.get();
        if (!canvas) continue;
        // Called for every live bucket canvas, even one with no graphics to show, and paired with
        // EndCanvas below.
        visitor.BeginCanvas(*canvas, rank);
        for (auto& ref : b.graphics) {
            Graphic* g = ref.get();
            // Tested again for each graphic, because an earlier visitor call may have destroyed or
            // disabled it since the build.
            if (!g || !g->isActiveAndEnabled() || !g->rectTransform()) continue;
            // A mask's own graphic shows only with showMaskGraphic.
            if (auto* m = g->GetComponent<Mask>();
                m && m->MaskEnabled() && m->graphic() == g && !m->showMaskGraphic())
                continue;
            DrawItem item;
            item.canvas = canvas;
            item.graphic = g;
            item.depth = g->depth();
            item.screenRect = RectTransformUtility::ScreenRectOf(*g->rectTransform());
            Color c = g->drawColor();
            c.a *= CanvasGroup::CombinedAlpha(*g->gameObject());
            // Effects run after the group alpha is multiplied in, each taking the colour left by
            // the one before.
            for (UIShaderEffect* e : g->GetComponents<UIShaderEffect>()) c = e->Apply(c);
            item.color = c;
            if (g->maskable()) {
                // The climb starts at the graphic's own object, so a RectMask2D beside the graphic
                // clips it too, whereas a Mask never clips the graphic it uses as its shape.
                for (GameObject* go = g->gameObject(); go; go = go->parentObject()) {
                    std::optional<Rect> clip;
                    if (auto* rm = go->GetComponent<RectMask2D>(); rm && rm->isActiveAndEnabled())
                        clip = rm->screenClipRect();
                    if (auto* m = go->GetComponent<Mask>();
                        m && m->MaskEnabled() && m->graphic() != g && go->rectTransform())
                        clip = RectTransformUtility::ScreenRectOf(*go->rectTransform());
                    if (clip)
                        item.clipRect = item.clipRect ? Intersect(*item.clipRect, *clip) : *clip;
                    // Breaks only after the canvas's own object has been asked. Masks above an
                    // overriding canvas therefore don't clip what it draws.
                    if (go == canvas->gameObject()) break;
                }
            }
            // Culled items are still handed over, only flagged, and the visitor decides what to do
            // with them. Without a clip rectangle the flag is false.
            item.culled = item.clipRect && !item.clipRect->Overlaps(item.screenRect);
            visitor.VisitGraphic(item);
        }
        visitor.EndCanvas(*canvas);
    }
}

}  // namespace eng::ui
