#pragma once
// LayoutRebuilder: the layout pass (a Runtime service). Contract:
//  - MarkLayoutForRebuild(rect) queues the layout root of rect: the topmost parent reached
//    through parents that carry an enabled layout group, or rect itself when it has a
//    layout controller (group or ContentSizeFitter). Setters of layout components mark.
//  - Enabled groups and fitters are also watched: a change of their children (added,
//    removed, re-ordered, activated), of a child's size or graphic, or of their own rect
//    size marks them without any call.
//  - Queued roots are rebuilt shallowest first, twice a frame: in the Tweens phase (so
//    LateUpdate reads settled rectangles) and in EndOfFrame (so rendering does);
//    ForceRebuildLayoutImmediate rebuilds a subtree at once. A rebuild computes the
//    inputs children first and sets rectangles parents first, all horizontal work before
//    vertical, and repeats (a few times at most) while it keeps changing its own inputs.
//  - Without a Runtime nothing is queued; ForceRebuildLayoutImmediate still works.
// Frame-loop only.
#include <deque>
#include <utility>
#include <vector>

#include "platform/core/rect_transform.h"
#include "platform/core/ref.h"

namespace eng {
class Runtime;
}

namespace eng::ui {

class Graphic;
class ILayoutElement;
class ILayoutController;
class ILayoutIgnorer;

// What a component type is to the layout, found once per type (dynamic_cast is costly
// on hot paths, so the pass looks components up here by their type).
struct LayoutKind {
    bool behaviour = false;
    bool element = false;         // ILayoutElement
    bool graphic = false;         // Graphic (an element with no flexible size)
    bool controller = false;      // ILayoutController
    bool selfController = false;  // ILayoutSelfController
    bool group = false;           // ILayoutGroup
    bool ignorer = false;         // ILayoutIgnorer
    // How to reach the interfaces from the component: 0 none, 1 LayoutElement,
    // 2 LayoutGroup, 3 ContentSizeFitter, 4 dynamic_cast.
    unsigned char elementPath = 0, controllerPath = 0, ignorerPath = 0;

    static LayoutKind Of(const Component& c);
    // The interfaces of a component of this kind (null when it has none).
    ILayoutElement* AsElement(Component* c) const;
    ILayoutController* AsController(Component* c) const;
    ILayoutIgnorer* AsIgnorer(Component* c) const;
    // Whether the component takes part: not a behaviour, or enabled on an active object.
    bool Live(Component* c) const;
};

// Kinds by type: the Runtime's rebuilder keeps one; without a Runtime they are worked out
// on each use.
class LayoutKinds {
  public:
    const LayoutKind& Of(const Component& c);
    // The rebuilder's cache, or null without a Runtime.
    static LayoutKinds* Current();
    // From `cache` when given, else worked out into `scratch`.
    static const LayoutKind& Lookup(LayoutKinds* cache, const Component& c, LayoutKind& scratch) {
        if (cache) return cache->Of(c);
        scratch = LayoutKind::Of(c);
        return scratch;
    }

  private:
    std::deque<std::pair<const void*, LayoutKind>> kinds_;  // stable references
};

// A layout controller that can tell when it must be laid out again.
class ILayoutWatched {
  public:
    virtual ~ILayoutWatched() = default;
    virtual bool LayoutInputsChanged() const = 0;
    virtual RectTransform* layoutRect() const = 0;
};

class LayoutRebuilder {
  public:
    // Registers the layout, scroll and list components (LayoutElement, the groups,
    // ContentSizeFitter, ScrollRect, ListView, ListViewCell) and RectOffset with reflection,
    // by class name, so templates can name them. Idempotent; the kit's RegisterTypes calls it.
    static void RegisterTypes();

    explicit LayoutRebuilder(Runtime& runtime);
    ~LayoutRebuilder();
    LayoutRebuilder(const LayoutRebuilder&) = delete;
    LayoutRebuilder& operator=(const LayoutRebuilder&) = delete;

    // The service of the current Runtime if it exists, else null.
    static LayoutRebuilder* Find();

    static void MarkLayoutForRebuild(RectTransform* rect);
    // Lays out rect's subtree now, with rect as the root.
    static void ForceRebuildLayoutImmediate(RectTransform* rect);
    // Rebuilds what is queued now (ScrollRect calls it before reading its content).
    static void EnsureLayoutHasRebuilt();

    // Watched controllers (groups and fitters register while enabled).
    void Watch(ILayoutWatched* w);
    void Unwatch(ILayoutWatched* w);

    // One round: optionally poll the watched controllers, then rebuild the queue.
    void RebuildQueued(bool poll);
    bool rebuilding() const { return rebuilding_; }
    int rebuildCount() const { return rebuildCount_; }  // roots rebuilt so far
    size_t watchedCount() const { return watched_.size(); }
    LayoutKinds& kinds() { return kinds_; }

  private:
    void Queue(RectTransform* root);
    // One node of the subtree being laid out, in pre-order.
    struct Node {
        RectTransform* rect;
        int elementsBegin, elementsEnd;        // into elements_
        int controllersBegin, controllersEnd;  // into controllers_, self controllers first
        bool calculate;                        // reached by the input pass
        bool control;                          // reached by the rectangle pass
    };
    struct Scratch {
        std::vector<Node> nodes;
        std::vector<ILayoutElement*> elements;
        std::vector<ILayoutController*> controllers;
    };
    static void Rebuild(RectTransform& root, LayoutKinds& kinds, Scratch& scratch);

    Runtime* runtime_;
    int hookBeforeLate_ = 0;
    int hookEndOfFrame_ = 0;
    std::vector<Ref<RectTransform>> queue_;
    std::vector<Ref<RectTransform>> working_;
    std::vector<std::pair<long long, RectTransform*>> order_;
    std::vector<ILayoutWatched*> watched_;
    bool rebuilding_ = false;
    int rebuildCount_ = 0;
    LayoutKinds kinds_;
    Scratch scratch_;
};

}  // namespace eng::ui
