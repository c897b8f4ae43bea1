/*
 * Turns layout changes into finished rectangles by collecting dirty layout roots and rebuilding
 * each subtree in a fixed order. A mark climbs from the changed rectangle to the topmost group
 * that affects it and queues that root. Two frame hooks, or an explicit request, then drain the
 * queue, parents before children, and repeat while rebuilds cause further marks, up to a fixed
 * number of rounds. To avoid repeated dynamic casts, what a component can do is worked out once
 * per type and shared by marking and rebuilding. The rebuilding_ flag keeps a pass from starting
 * inside another one. The last part registers the layout and scrolling types, with their
 * properties, for reflection.
 */
#include "platform/ui/layout_rebuilder.h"

#include <algorithm>
#include <typeinfo>
#include <utility>

#include "platform/core/game_object.h"
#include "platform/reflect/enum_names.h"
#include "platform/reflect/registry.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/content_size_fitter.h"
#include "platform/ui/event_field.h"
#include "platform/ui/graphic.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/horizontal_layout_group.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/list_view.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/ui_types.h"
#include "platform/ui/vertical_layout_group.h"

namespace eng::ui {

// ===== LayoutKind ===============================================================================

namespace {
// How to get from a Component pointer to one of the layout interfaces. Known base classes allow a
// static_cast; kDynamic is the fallback for a type that implements the interface some other way,
// and kNone means it does not implement it.
enum Path : unsigned char {
    kNone = 0,
    kViaElement = 1,
    kViaGroup = 2,
    kViaFitter = 3,
    kDynamic = 4
};
}  // namespace

// Runs the dynamic casts once for the component's real type, so that later conversions can follow
// the stored path. For a LayoutGroup both elementPath and controllerPath become kViaGroup, while
// ignorerPath stays unset unless the type also implements ILayoutIgnorer.
LayoutKind LayoutKind::Of(const Component& component) {
    // The const is dropped only so that one pointer type serves the casts below; the component is
    // not modified.
    auto* c = const_cast<Component*>(&component);
    LayoutKind k;
    k.behaviour = dynamic_cast<Behaviour*>(c) != nullptr;
    k.graphic = dynamic_cast<Graphic*>(c) != nullptr;
    const bool isElement = dynamic_cast<LayoutElement*>(c) != nullptr;
    const bool isGroup = dynamic_cast<LayoutGroup*>(c) != nullptr;
    const bool isFitter = dynamic_cast<ContentSizeFitter*>(c) != nullptr;
    k.element = dynamic_cast<ILayoutElement*>(c) != nullptr;
    k.controller = dynamic_cast<ILayoutController*>(c) != nullptr;
    k.selfController = dynamic_cast<ILayoutSelfController*>(c) != nullptr;
    k.group = dynamic_cast<ILayoutGroup*>(c) != nullptr;
    k.ignorer = dynamic_cast<ILayoutIgnorer*>(c) != nullptr;
    // A path is set only when the interface is present, so a path other than kNone implies that
    // the matching flag is true.
    if (k.element) k.elementPath = isElement ? kViaElement : isGroup ? kViaGroup : kDynamic;
    if (k.controller) k.controllerPath = isGroup ? kViaGroup : isFitter ? kViaFitter : kDynamic;
    if (k.ignorer) k.ignorerPath = isElement ? kViaElement : kDynamic;
    return k;
}

// Precondition: c has the same dynamic type as the component this kind was built from. The static
// casts check nothing, so a kind from another type would give a bad pointer. The implicit
// conversion to the interface on return also adjusts the address, which is why the cast must go
// through the concrete class first.
ILayoutElement* LayoutKind::AsElement(Component* c) const {
    switch (elementPath) {
        case kViaElement:
            return static_cast<LayoutElement*>(c);
        case kViaGroup:
            return static_cast<LayoutGroup*>(c);
        case kDynamic:
            return dynamic_cast<ILayoutElement*>(c);
        default:
            return nullptr;
    }
}

// Same precondition as AsElement. Returns null for a type that controls no layout, so callers can
// test the result instead of the flag.
ILayoutController* LayoutKind::AsController(Component* c) const {
    switch (controllerPath) {
        case kViaGroup:
            return static_cast<LayoutGroup*>(c);
        case kViaFitter:
            return static_cast<ContentSizeFitter*>(c);
        case kDynamic:
            return dynamic_cast<ILayoutController*>(c);
        default:
            return nullptr;
    }
}

// Same precondition as AsElement; null when the type has no ILayoutIgnorer.
ILayoutIgnorer* LayoutKind::AsIgnorer(Component* c) const {
    switch (ignorerPath) {
        case kViaElement:
            return static_cast<LayoutElement*>(c);
        case kDynamic:
            return dynamic_cast<ILayoutIgnorer*>(c);
        default:
            return nullptr;
    }
}

// A component that is not a Behaviour has no enabled state to ask for, so it counts as live. The
// behaviour flag also guards the static_cast.
bool LayoutKind::Live(Component* c) const {
    return !behaviour || static_cast<Behaviour*>(c)->isActiveAndEnabled();
}

// Finds the kind by the address of the dynamic type's type_info in a linear scan, and builds it on
// the first meeting with a type. The result depends on the type alone, so enabled state must never
// be stored in it; Live asks for that each time. Use the returned reference before calling Of
// again, because a new type appends to kinds_.
const LayoutKind& LayoutKinds::Of(const Component& c) {
    const void* type = &typeid(c);
    for (auto& [t, kind] : kinds_)
        if (t == type) return kind;
    kinds_.emplace_back(type, LayoutKind::Of(c));
    return kinds_.back().second;
}

// The cache belongs to the current rebuilder. Null when there is none, so callers must be ready to
// work without a cache.
LayoutKinds* LayoutKinds::Current() {
    LayoutRebuilder* lr = LayoutRebuilder::Find();
    return lr ? &lr->kinds() : nullptr;
}

// ===== The pass =================================================================================

namespace {

// True if the object has a live component whose kind satisfies pred. The kind is tested first, so
// the enabled state is read only for components that matter. The component at index 0 is not
// looked at, as in the walk of Rebuild.
template <class Pred>
bool AnyLive(const RectTransform& rt, LayoutKinds* cache, Pred pred) {
    const GameObject* go = rt.gameObject();
    if (!go) return false;
    LayoutKind scratch;
    for (int i = 1; i < go->componentCount(); ++i) {
        Component* c = go->GetComponentAt(i);
        const LayoutKind& k = LayoutKinds::Lookup(cache, *c, scratch);
        if (pred(k) && k.Live(c)) return true;
    }
    return false;
}

// Number of ancestors: 0 for a transform without a parent, 2 for a grandchild of one.
int Depth(const Transform& t) {
    int d = 0;
    for (Transform* p = t.parent(); p; p = p->parent()) ++d;
    return d;
}

// Limits how often one call of RebuildQueued looks for new work. Without a limit, two layouts that
// keep changing each other's inputs would loop forever; with it, roots still queued after the
// fourth round wait for the next call.
constexpr int kMaxRounds = 4;

}  // namespace

// The hooks capture this, so the rebuilder must stay at its address until the destructor has
// removed them.
LayoutRebuilder::LayoutRebuilder(Runtime& runtime) : runtime_(&runtime) {
    // Before LateUpdate (so late code reads settled rectangles) and before rendering.
    hookBeforeLate_ = runtime.AddFrameHook(FramePhase::Tweens, [this] { RebuildQueued(true); });
    hookEndOfFrame_ = runtime.AddFrameHook(FramePhase::EndOfFrame, [this] { RebuildQueued(true); });
}

// Needs the runtime to be still alive, since the hooks are removed through it.
LayoutRebuilder::~LayoutRebuilder() {
    runtime_->RemoveFrameHook(hookBeforeLate_);
    runtime_->RemoveFrameHook(hookEndOfFrame_);
}

// Null when no runtime is current or it has no rebuilder; the static entry points below check for
// this.
LayoutRebuilder* LayoutRebuilder::Find() {
    Runtime* r = Runtime::Current();
    return r ? r->FindService<LayoutRebuilder>() : nullptr;
}

// Climbs as long as the direct parent is a RectTransform with a live group, because such a parent
// places this child and may change size with it. For a label in a row in a column on a plain
// panel, the column is queued. One parent without a group ends the climb, even if a group sits
// further up.
void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    if (!rect || !rect->gameObject()) return;
    LayoutRebuilder* lr = Find();
    if (!lr) return;
    RectTransform* root = rect;
    for (;;) {
        Transform* p = root->parent();
        if (!p || !p->isRect()) break;
        auto* prt = static_cast<RectTransform*>(p);
        if (!AnyLive(*prt, &lr->kinds_, [](const LayoutKind& k) { return k.group; })) break;
        root = prt;
    }
    // No parent group was found, so the rectangle is worth queuing only if it has a live
    // controller itself. If the climb moved at all, root is known to carry a group and needs no
    // test.
    if (root == rect &&
        !AnyLive(*rect, &lr->kinds_, [](const LayoutKind& k) { return k.controller; }))
        return;
    lr->Queue(root);
}

// Rebuilds from rect itself, without climbing to a layout root and without touching the queue, so
// an entry already queued for it is still processed later.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (!rect || !rect->gameObject()) return;
    LayoutRebuilder* lr = Find();
    if (lr && !lr->rebuilding_) {
        lr->rebuilding_ = true;
        // Clears the flag on every way out, an exception included. A flag left set would make
        // RebuildQueued return at once from then on.
        struct Leave {
            bool& flag;
            ~Leave() { flag = false; }
        } leave{lr->rebuilding_};
        Rebuild(*rect, lr->kinds_, lr->scratch_);
        return;
    }
    // Reached without a rebuilder or from inside a running pass. The local scratch matters in the
    // second case: Rebuild clears its lists at the start, and the outer call is still iterating
    // over the shared ones.
    LayoutKinds kinds;
    Scratch scratch;
    Rebuild(*rect, kinds, scratch);
}

// Does nothing during a pass or with an empty queue. The first round does not poll, so a change
// that only polling would notice does not trigger a rebuild here by itself.
void LayoutRebuilder::EnsureLayoutHasRebuilt() {
    if (LayoutRebuilder* lr = Find(); lr && !lr->rebuilding_ && !lr->queue_.empty())
        lr->RebuildQueued(false);
}

// Null and duplicates are ignored. A watched object is called on each polling round, so it must be
// unwatched before it is destroyed.
void LayoutRebuilder::Watch(ILayoutWatched* w) {
    if (w && std::find(watched_.begin(), watched_.end(), w) == watched_.end())
        watched_.push_back(w);
}

// Fills the gap with the last entry instead of shifting the rest, so the order of the list is not
// kept. An unknown pointer is ignored.
void LayoutRebuilder::Unwatch(ILayoutWatched* w) {
    auto it = std::find(watched_.begin(), watched_.end(), w);
    if (it == watched_.end()) return;
    *it = watched_.back();
    watched_.pop_back();
}

// Keeps each root once, in the order of the first mark, so many changes under one group cost one
// rebuild per round.
void LayoutRebuilder::Queue(RectTransform* root) {
    for (auto& q : queue_)
        if (q.get() == root) return;
    queue_.emplace_back(root);
}

// With poll set, the first round also asks the watched layouts for changes that no setter
// reported. Marks made while rebuilding land in queue_ and are handled by the next round.
void LayoutRebuilder::RebuildQueued(bool poll) {
    if (rebuilding_) return;
    rebuilding_ = true;
    struct Leave {
        bool& flag;
        ~Leave() { flag = false; }
    } leave{rebuilding_};

    for (int round = 0; round < kMaxRounds; ++round) {
        if (poll)
            for (size_t i = 0; i < watched_.size(); ++i)
                if (watched_[i]->LayoutInputsChanged())
                    MarkLayoutForRebuild(watched_[i]->layoutRect());
        // The usual end: nothing was marked since the last round.
        if (queue_.empty()) return;
        // The swap separates this round's roots from new marks; iterating over queue_ directly
        // would break when a rebuild appends to it.
        working_.swap(queue_);
        queue_.clear();
        order_.clear();
        for (auto& r : working_) {
            RectTransform* rt = r.get();
            // Roots that died, are being destroyed or are inactive are dropped, not kept for
            // later, so they need a new mark to be laid out.
            if (!rt || rt->isBeingDestroyed() || !rt->gameObject()->activeInHierarchy()) continue;
            // Depth, then queue order (std::sort: stable_sort would allocate each frame).
            order_.emplace_back(Depth(*rt) * 65536LL + static_cast<long long>(order_.size()), rt);
        }
        working_.clear();
        // Shallow roots go first, so that an outer layout has sized a nested root before that one
        // lays out its own children. The key packs both parts: depth 1 at index 5 gives 65541 and
        // precedes depth 2 at index 2 with 131074. The index must stay below 65536 for depth to
        // dominate.
        std::sort(order_.begin(), order_.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [depth, rt] : order_) {
            Rebuild(*rt, kinds_, scratch_);
            ++rebuildCount_;
        }
        // A rebuild can change the inputs of other layouts (a nested fitter, a resized
        // parent): look again.
        poll = true;
    }
}

// Flattens the subtree into three lists, then runs the two axes over them. Each Node owns a
// half-open range in elements and in controllers, so the passes need no further component lookups.
// The lists in s are cleared and refilled, so one Scratch cannot serve two rebuilds at once.
void LayoutRebuilder::Rebuild(RectTransform& root, LayoutKinds& kinds, Scratch& s) {
    s.nodes.clear();
    s.elements.clear();
    s.controllers.clear();
    // Gather the subtree once, in pre-order. Inputs reach below an object only through
    // layout elements (groups, LayoutElements, graphics); rectangles only through
    // controllers. Deeper controllers are roots of their own.
    struct Walk {
        LayoutKinds& kinds;
        Scratch& s;
        // calculate says that the object's inputs matter to an ancestor, control that its
        // controllers run in this rebuild. Both start true at the root and can only be turned off
        // on the way down.
        void Go(RectTransform& rt, bool calculate, bool control) {
            GameObject* go = rt.gameObject();
            // The two end indices are unknown until the components have been read; the zeros are
            // placeholders filled in below.
            Node node{&rt,    static_cast<int>(s.elements.size()),
                      0,      static_cast<int>(s.controllers.size()),
                      0,      calculate,
                      control};
            bool hasElement = false;
            // Self controllers run before the groups of the same object.
            ILayoutController* groups[8];
            int groupCount = 0;
            for (int i = 1; i < go->componentCount(); ++i) {
                Component* c = go->GetComponentAt(i);
                const LayoutKind& k = kinds.Of(*c);
                if (!(k.element || k.graphic || k.controller) || !k.Live(c)) continue;
                // A Graphic lets the input calculation go on to the children even if it is no
                // layout element itself.
                hasElement = hasElement || k.element || k.graphic;
                if (ILayoutElement* e = k.AsElement(c)) s.elements.push_back(e);
                if (ILayoutController* ctl = k.AsController(c)) {
                    // Groups are held back so that a self controller found later in component
                    // order still runs before them. The array holds eight; a further group goes
                    // straight into the list instead of overflowing it.
                    if (k.selfController || groupCount == 8)
                        s.controllers.push_back(ctl);
                    else
                        groups[groupCount++] = ctl;
                }
            }
            s.controllers.insert(s.controllers.end(), groups, groups + groupCount);
            node.elementsEnd = static_cast<int>(s.elements.size());
            node.controllersEnd = static_cast<int>(s.controllers.size());
            const bool hasController = node.controllersEnd > node.controllersBegin;
            s.nodes.push_back(node);
            // Example: the root has a group, its child only a Graphic, and that child holds a
            // label. The child gets both flags from the root. The label gets calculate but not
            // control, because the child has no controller; its inputs are computed, but its own
            // controllers are left alone.
            const bool childCalculate = calculate && hasElement;
            const bool childControl = control && hasController;
            if (!childCalculate && !childControl) return;
            // Inactive children and children without a RectTransform are skipped together with
            // what lies below them.
            for (int i = 0; i < go->childCount(); ++i)
                if (RectTransform* child = go->GetChildObject(i)->rectTransform();
                    child && go->GetChildObject(i)->activeInHierarchy())
                    Go(*child, childCalculate, childControl);
        }
    };
    if (!root.gameObject()->activeInHierarchy()) return;
    Walk{kinds, s}.Go(root, true, true);

    // The horizontal axis is finished, rectangles included, before the vertical one starts, so a
    // height calculation can rely on the width just set, as wrapped text must.
    for (int axis = 0; axis < 2; ++axis) {
        // Inputs children first (reverse pre-order), then rectangles parents first.
        for (size_t i = s.nodes.size(); i-- > 0;) {
            // In pre-order an object precedes its descendants, so walking backwards meets the
            // children first. A group therefore adds up child inputs that are already current.
            const Node& n = s.nodes[i];
            if (!n.calculate) continue;
            for (int e = n.elementsBegin; e < n.elementsEnd; ++e) {
                if (axis == 0)
                    s.elements[static_cast<size_t>(e)]->CalculateLayoutInputHorizontal();
                else
                    s.elements[static_cast<size_t>(e)]->CalculateLayoutInputVertical();
            }
        }
        // Walking forwards lets a parent set a child's rectangle before the child's own
        // controllers divide that space among their children.
        for (const Node& n : s.nodes) {
            if (!n.control) continue;
            for (int c = n.controllersBegin; c < n.controllersEnd; ++c) {
                if (axis == 0)
                    s.controllers[static_cast<size_t>(c)]->SetLayoutHorizontal();
                else
                    s.controllers[static_cast<size_t>(c)]->SetLayoutVertical();
            }
        }
    }
}

// ===== Reflection ===============================================================================

ENG_REFLECT_ENUM(GridLayoutGroup::Corner, UpperLeft, UpperRight, LowerLeft, LowerRight)
ENG_REFLECT_ENUM(GridLayoutGroup::Axis, Horizontal, Vertical)
ENG_REFLECT_ENUM(GridLayoutGroup::Constraint, Flexible, FixedColumnCount, FixedRowCount)
ENG_REFLECT_ENUM(ContentSizeFitter::FitMode, Unconstrained, MinSize, PreferredSize)
ENG_REFLECT_ENUM(ScrollRect::MovementType, Unrestricted, Elastic, Clamped)
ENG_REFLECT_ENUM(ListView::ScrollDirection, Vertical, Horizontal)

void LayoutRebuilder::RegisterTypes() {
    using reflect::Registry;
    using reflect::TypeBuilder;
    // Plain fields without setters: writing one marks no layout. Since LayoutGroup::padding
    // returns a copy, a changed offset has to be written back whole through SetPadding to take
    // effect.
    Registry::Register<RectOffset>("RectOffset", [](TypeBuilder<RectOffset>& t) {
        t.Field("left", &RectOffset::left)
            .Field("right", &RectOffset::right)
            .Field("top", &RectOffset::top)
            .Field("bottom", &RectOffset::bottom);
    });
    // Properties pair a getter with a setter, so a write by name takes the same path as a call
    // from code. The strings are the names reflection uses and are independent of the C++ names;
    // changing one breaks lookups by the old name.
    Registry::Register<LayoutElement>("LayoutElement", [](TypeBuilder<LayoutElement>& t) {
        t.Property("ignoreLayout", &LayoutElement::ignoreLayout, &LayoutElement::SetIgnoreLayout)
            .Property("minWidth", &LayoutElement::minWidth, &LayoutElement::SetMinWidth)
            .Property("minHeight", &LayoutElement::minHeight, &LayoutElement::SetMinHeight)
            .Property("preferredWidth", &LayoutElement::preferredWidth,
                      &LayoutElement::SetPreferredWidth)
            .Property("preferredHeight", &LayoutElement::preferredHeight,
                      &LayoutElement::SetPreferredHeight)
            .Property("flexibleWidth", &LayoutElement::flexibleWidth,
                      &LayoutElement::SetFlexibleWidth)
            .Property("flexibleHeight", &LayoutElement::flexibleHeight,
                      &LayoutElement::SetFlexibleHeight)
            .Property("layoutPriority", &LayoutElement::layoutPriority,
                      &LayoutElement::SetLayoutPriority);
    });
    // An abstract class, registered for the settings its subclasses share through Base. The
    // computed totals are left out because each input calculation overwrites them.
    Registry::Register<LayoutGroup>("LayoutGroup", [](TypeBuilder<LayoutGroup>& t) {
        t.Property("padding", &LayoutGroup::padding, &LayoutGroup::SetPadding)
            .Property("childAlignment", &LayoutGroup::childAlignment,
                      &LayoutGroup::SetChildAlignment);
    });
    using HV = HorizontalOrVerticalLayoutGroup;
    // The Width and Height properties of a pair are the two slots of one array, index 0 for the
    // horizontal axis and 1 for the vertical.
    Registry::Register<HV>("HorizontalOrVerticalLayoutGroup", [](TypeBuilder<HV>& t) {
        t.Base<LayoutGroup>()
            .Property("spacing", &HV::spacing, &HV::SetSpacing)
            .Property("childForceExpandWidth", &HV::childForceExpandWidth,
                      &HV::SetChildForceExpandWidth)
            .Property("childForceExpandHeight", &HV::childForceExpandHeight,
                      &HV::SetChildForceExpandHeight)
            .Property("childControlWidth", &HV::childControlWidth, &HV::SetChildControlWidth)
            .Property("childControlHeight", &HV::childControlHeight, &HV::SetChildControlHeight)
            .Property("childScaleWidth", &HV::childScaleWidth, &HV::SetChildScaleWidth)
            .Property("childScaleHeight", &HV::childScaleHeight, &HV::SetChildScaleHeight)
            .Property("reverseArrangement", &HV::reverseArrangement, &HV::SetReverseArrangement);
    });
    // Adds no properties of its own, like the vertical group below; both take their settings from
    // the shared base.
    Registry::Register<HorizontalLayoutGroup>(
        "HorizontalLayoutGroup", [](TypeBuilder<HorizontalLayoutGroup>& t) { t.Base<HV>(); });
    Registry::Register<VerticalLayoutGroup>(
        "VerticalLayoutGroup", [](TypeBuilder<VerticalLayoutGroup>& t) { t.Base<HV>(); });
    // Based on LayoutGroup directly, so its spacing is a separate property from the one of the row
    // and column groups.
    Registry::Register<GridLayoutGroup>("GridLayoutGroup", [](TypeBuilder<GridLayoutGroup>& t) {
        t.Base<LayoutGroup>()
            .Property("cellSize", &GridLayoutGroup::cellSize, &GridLayoutGroup::SetCellSize)
            .Property("spacing", &GridLayoutGroup::spacing, &GridLayoutGroup::SetSpacing)
            .Property("startCorner", &GridLayoutGroup::startCorner,
                      &GridLayoutGroup::SetStartCorner)
            .Property("startAxis", &GridLayoutGroup::startAxis, &GridLayoutGroup::SetStartAxis)
            .Property("constraint", &GridLayoutGroup::constraint, &GridLayoutGroup::SetConstraint)
            .Property("constraintCount", &GridLayoutGroup::constraintCount,
                      &GridLayoutGroup::SetConstraintCount);
    });
    Registry::Register<ContentSizeFitter>(
        "ContentSizeFitter", [](TypeBuilder<ContentSizeFitter>& t) {
            t.Property("horizontalFit", &ContentSizeFitter::horizontalFit,
                       &ContentSizeFitter::SetHorizontalFit)
                .Property("verticalFit", &ContentSizeFitter::verticalFit,
                          &ContentSizeFitter::SetVerticalFit);
        });
    // onValueChanged is the one entry given without a setter, so ScrollRect's setters play no part
    // when it is reached by name.
    Registry::Register<ScrollRect>("ScrollRect", [](TypeBuilder<ScrollRect>& t) {
        t.Property("content", &ScrollRect::content, &ScrollRect::SetContent)
            .Property("viewport", &ScrollRect::viewport, &ScrollRect::SetViewport)
            .Property("horizontal", &ScrollRect::horizontal, &ScrollRect::SetHorizontal)
            .Property("vertical", &ScrollRect::vertical, &ScrollRect::SetVertical)
            .Property("movementType", &ScrollRect::movementType, &ScrollRect::SetMovementType)
            .Property("elasticity", &ScrollRect::elasticity, &ScrollRect::SetElasticity)
            .Property("inertia", &ScrollRect::inertia, &ScrollRect::SetInertia)
            .Property("decelerationRate", &ScrollRect::decelerationRate,
                      &ScrollRect::SetDecelerationRate)
            .Property("scrollSensitivity", &ScrollRect::scrollSensitivity,
                      &ScrollRect::SetScrollSensitivity)
            .Property("horizontalScrollbar", &ScrollRect::horizontalScrollbar,
                      &ScrollRect::SetHorizontalScrollbar)
            .Property("verticalScrollbar", &ScrollRect::verticalScrollbar,
                      &ScrollRect::SetVerticalScrollbar)
            .FieldAt("onValueChanged", &ScrollRect::onValueChanged);
    });
    Registry::Register<ListViewCell>("ListViewCell", [](TypeBuilder<ListViewCell>& t) {
        t.Property("cellIdentifier", &ListViewCell::cellIdentifier,
                   &ListViewCell::SetCellIdentifier);
    });
    Registry::Register<ListView>("ListView", [](TypeBuilder<ListView>& t) {
        t.Property("scrollDirection", &ListView::scrollDirection, &ListView::SetScrollDirection)
            .Property("spacing", &ListView::spacing, &ListView::SetSpacing)
            .Property("padding", &ListView::padding, &ListView::SetPadding)
            .Property("loop", &ListView::loop, &ListView::SetLoop)
            .Property("lookAheadBefore", &ListView::lookAheadBefore, &ListView::SetLookAheadBefore)
            .Property("lookAheadAfter", &ListView::lookAheadAfter, &ListView::SetLookAheadAfter)
            .Property("snapping", &ListView::snapping, &ListView::SetSnapping)
            .Property("snapVelocityThreshold", &ListView::snapVelocityThreshold,
                      &ListView::SetSnapVelocityThreshold)
            .Property("snapWatchOffset", &ListView::snapWatchOffset, &ListView::SetSnapWatchOffset)
            .Property("snapJumpToOffset", &ListView::snapJumpToOffset,
                      &ListView::SetSnapJumpToOffset)
            .Property("snapCellCenterOffset", &ListView::snapCellCenterOffset,
                      &ListView::SetSnapCellCenterOffset)
            .Property("snapDuration", &ListView::snapDuration, &ListView::SetSnapDuration);
    });
}

}  // namespace eng::ui
