#pragma once
// ListView: a scrolling list of many items shown through a few recycled cells. It sits on
// the object of a ScrollRect whose content is a direct child of its view rect, and takes
// over that content's anchors and size. Contract:
//  - The data source gives the count, the size of each cell along the scroll axis and the
//    cell for an index (ListView::GetCellView(template) hands out a recycled cell with the
//    template's identifier, or a new clone). Only cells that overlap the viewport widened
//    by lookAheadBefore/After exist; cells that leave are deactivated and reused.
//  - Positions are in pixels from the content's start (top, or left): cell i starts at
//    padding + the sizes and spacings before it. scrollPosition 0 shows the start;
//    normalizedScrollPosition is 0 at the start and 1 at the end.
//  - ReloadData asks the data source again (the cells are recycled first) and goes to a
//    normalized position; ReloadDataKeepPosition keeps the pixel position (clamped). Asked
//    from a call-back of the list's own refresh (onScrolled, onCellVisibilityChanged, a cell
//    the source is making), the reload is queued and runs right after that refresh (the
//    last one asked wins), so "load more at the end" works.
//  - JumpToDataIndex puts a point of the cell (cellOffset: 0 its start, 1 its end) at a
//    point of the viewport (scrollerOffset: 0 its start, 1 its end), at once or over a
//    duration of unscaled time with an ease; a drag interrupts it (no completion).
//  - loop: the data repeats endlessly in both directions (the content holds a few copies
//    and is re-centred as it scrolls; the ScrollRect becomes Unrestricted).
//  - snapping: once a scroll not made by the list itself has slowed under
//    snapVelocityThreshold and no finger is down, the cell whose snapCellCenterOffset
//    point is nearest the viewport's snapWatchOffset point glides to snapJumpToOffset over
//    snapDuration; onSnapped then fires once, with the cell.
//  - Items (for carousels): itemPosition is the scroll position in item units, the data
//    index (fractional between two) whose snapCellCenterOffset point lies at the viewport's
//    snapWatchOffset point (in [0, count) in loop mode, clamped to [0, count - 1] without);
//    onValueChanged(itemPosition) fires whenever it changes, with onScrolled. After a scroll
//    the list did not make (a drag, a fling) settles, onSelectionChanged(dataIndex) fires
//    once with the item there: when the snap ends with snapping on, else when the motion
//    stops (the nearest item). JumpToItem moves an item to where itemPosition reads its index,
//    at once or over a duration with the snap ease (no onSelectionChanged: the caller chose
//    it). liveCells lists the cells shown with their data indices.
//  - Any outside code the list runs (the data source, a cell's hooks, OnEnable/OnDisable of
//    a cell it shows or recycles, a listener, a jump's completion) may destroy the list or
//    its dialog at once: the list stops there and touches nothing more.
// Frame-loop only.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/list_view_cell.h"
#include "platform/ui/list_view_data_source.h"
#include "platform/ui/ui_event.h"

namespace eng::ui {

class ScrollRect;

// In loop mode, which copy of a cell a jump goes to: the nearest, or the nearest one
// toward the start (Up) or toward the end (Down).
enum class ListLoopJumpDirection { Closest, Up, Down };
// Normalised time in [0, 1] to progress (0 at 0, 1 at 1).
using ListEaseFunction = std::function<float(float)>;

struct ListJumpOptions {
    float scrollerOffset = 0;
    float cellOffset = 0;
    float duration = 0;     // seconds; 0 jumps at once
    ListEaseFunction ease;  // null: linear
    ListLoopJumpDirection loopDirection = ListLoopJumpDirection::Closest;
    std::function<void()> onComplete;  // on arrival (not when interrupted)
};

class ListView : public Behaviour {
  public:
    enum class ScrollDirection { Vertical, Horizontal };
    using LoopJumpDirection = ListLoopJumpDirection;
    using EaseFunction = ListEaseFunction;
    using JumpOptions = ListJumpOptions;

    using ScrolledEvent = UIEvent<float>;                      // normalizedScrollPosition
    using SnappedEvent = UIEvent<int, int, ListViewCell*>;     // cellIndex, dataIndex, cell
    using CellEvent = UIEvent<ListViewCell*>;                  // a new clone
    using CellVisibilityEvent = UIEvent<ListViewCell*, bool>;  // shown or recycled
    using TweeningEvent = UIEvent<bool>;
    using ItemPositionEvent = UIEvent<float>;  // itemPosition
    using SelectionEvent = UIEvent<int>;       // data index
    struct LiveCell {
        int dataIndex;
        ListViewCell* cell;
    };

    static float EaseLinear(float t) { return t; }
    static float EaseOutQuad(float t) { return 1 - (1 - t) * (1 - t); }
    static float EaseInOutQuad(float t) {
        return t < 0.5f ? 2 * t * t : 1 - (2 - 2 * t) * (2 - 2 * t) / 2;
    }
    static float EaseOutCubic(float t) { return 1 - (1 - t) * (1 - t) * (1 - t); }

    ListView() = default;
    // Copies the settings and template listeners; a copy shows nothing until reloaded.
    ListView(const ListView& other);
    ~ListView() override;

    ScrollDirection scrollDirection() const { return settings_.direction; }
    void SetScrollDirection(ScrollDirection d) { settings_.direction = d; }
    float spacing() const { return settings_.spacing; }
    void SetSpacing(float v) { settings_.spacing = v; }
    RectOffset padding() const { return settings_.padding; }
    void SetPadding(RectOffset p) { settings_.padding = p; }
    bool loop() const { return settings_.loop; }
    void SetLoop(bool v) { settings_.loop = v; }
    // Extra pixels before and after the viewport in which cells are kept.
    float lookAheadBefore() const { return settings_.lookAheadBefore; }
    void SetLookAheadBefore(float v) { settings_.lookAheadBefore = v; }
    float lookAheadAfter() const { return settings_.lookAheadAfter; }
    void SetLookAheadAfter(float v) { settings_.lookAheadAfter = v; }
    // Settings changed above apply at the next ReloadData.

    bool snapping() const { return settings_.snapping; }
    void SetSnapping(bool v) { settings_.snapping = v; }
    float snapVelocityThreshold() const { return settings_.snapVelocityThreshold; }
    void SetSnapVelocityThreshold(float v) { settings_.snapVelocityThreshold = v; }
    float snapWatchOffset() const { return settings_.snapWatchOffset; }
    void SetSnapWatchOffset(float v) { settings_.snapWatchOffset = v; }
    float snapJumpToOffset() const { return settings_.snapJumpToOffset; }
    void SetSnapJumpToOffset(float v) { settings_.snapJumpToOffset = v; }
    float snapCellCenterOffset() const { return settings_.snapCellCenterOffset; }
    void SetSnapCellCenterOffset(float v) { settings_.snapCellCenterOffset = v; }
    float snapDuration() const { return settings_.snapDuration; }
    void SetSnapDuration(float v) { settings_.snapDuration = v; }
    // Null: EaseOutQuad.
    void SetSnapEase(EaseFunction ease) { settings_.snapEase = std::move(ease); }

    IListViewDataSource* dataSource() const;
    void SetDataSource(IListViewDataSource* source);
    // The ScrollRect on this object (null when missing).
    ScrollRect* scrollRect() const;

    void ReloadData(float normalizedPosition = 0);
    void ReloadDataKeepPosition();
    // RefreshCellView on every cell shown.
    void RefreshActiveCellViews();
    // A cell for the data source to fill: a recycled one with the template's identifier,
    // or a clone of the template under the content. Null without a template.
    ListViewCell* GetCellView(const ListViewCell* cellTemplate);

    void JumpToDataIndex(int dataIndex, JumpOptions options = {});
    // Moves the item to the selection point (the nearest copy in loop mode); 0 s: at once.
    void JumpToItem(int dataIndex, float duration = 0, std::function<void()> onComplete = {});
    float itemPosition() const;
    std::vector<LiveCell> liveCells() const;
    bool isTweening() const { return tween_.active; }
    // Stops a running jump where it is, without its completion.
    void StopTween();
    // Snaps now (see the contract), whatever the velocity.
    void Snap();

    int numberOfCells() const { return count_; }
    // Pixels from the start of the (first copy of the, in loop mode) data.
    float scrollPosition() const;
    void SetScrollPosition(float position);
    float normalizedScrollPosition() const;
    void SetNormalizedScrollPosition(float value);
    // The scroll range: content minus viewport (one copy of the data in loop mode).
    float scrollSize() const;
    float viewportSize() const;
    float contentSize() const { return contentLength_; }
    // The scroll position that puts the cell point at the viewport point (unclamped).
    float GetScrollPositionForDataIndex(int dataIndex, float scrollerOffset = 0,
                                        float cellOffset = 0) const;
    // The data index of the cell at a scroll-space position (clamped to the data).
    int GetDataIndexAtPosition(float position) const;

    ListViewCell* GetCellViewAtDataIndex(int dataIndex) const;
    // Cells shown, in order along the list.
    std::vector<ListViewCell*> activeCells() const;
    int activeCellCount() const { return static_cast<int>(active_.size()); }
    int recycledCellCount() const { return static_cast<int>(recycled_.size()); }
    // Clones made so far (a measure of recycling).
    int cellsCreated() const { return cellsCreated_; }

    ScrolledEvent& onScrolled() { return onScrolled_; }
    SnappedEvent& onSnapped() { return onSnapped_; }
    CellEvent& onCellInstantiated() { return onCellInstantiated_; }
    CellVisibilityEvent& onCellVisibilityChanged() { return onCellVisibilityChanged_; }
    TweeningEvent& onTweeningChanged() { return onTweeningChanged_; }
    ItemPositionEvent& onValueChanged() { return onValueChanged_; }
    SelectionEvent& onSelectionChanged() { return onSelectionChanged_; }

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnAfterClone(const CloneContext& ctx) override;

  private:
    struct Settings {
        ScrollDirection direction = ScrollDirection::Vertical;
        float spacing = 0;
        RectOffset padding;
        bool loop = false;
        float lookAheadBefore = 0, lookAheadAfter = 0;
        bool snapping = false;
        float snapVelocityThreshold = 200;
        float snapWatchOffset = 0.5f, snapJumpToOffset = 0.5f, snapCellCenterOffset = 0.5f;
        float snapDuration = 0.2f;
        EaseFunction snapEase;
    };
    struct Entry {
        int cellIndex;
        Ref<ListViewCell> cell;
    };
    struct Tween {
        bool active = false;
        float from = 0, to = 0, duration = 0, elapsed = 0;
        std::int64_t startFrame = -1;
        EaseFunction ease;
        std::function<void()> onComplete;
    };

    bool EnsureSetup();
    void Reload(bool keepPosition, float normalizedPosition);
    RectTransform* content() const;
    bool vertical() const { return settings_.direction == ScrollDirection::Vertical; }
    float padStart() const;
    float padEnd() const;
    int slotCount() const { return loopActive_ ? count_ * copies_ : count_; }
    float middleStart() const;
    float CellStart(int cellIndex) const;
    float CellSize(int cellIndex) const;
    int CellAt(float rawPosition) const;
    float rawPosition() const;
    void SetRawPosition(float p);
    float maxRawPosition() const;
    void JumpToCell(int cellIndex, JumpOptions options);
    void RefreshVisible(bool force);
    void RefreshVisibleNow(bool force);
    float ItemPoint(int cellIndex) const;
    void Settled(int cellIndex);
    void WrapIntoMiddle();
    // These return false once a call-back has destroyed the list.
    bool Fetch(int cellIndex, bool front);
    void Place(ListViewCell& cell, int cellIndex) const;
    bool Recycle(Entry& entry);
    bool RecycleAll();
    bool UpdateCellPositions(float p);
    void OnScrollRectMoved();
    void SnapComplete();
    void Unhook();
    void AdoptCopiedCells();

    Settings settings_;
    ScrolledEvent onScrolled_;
    SnappedEvent onSnapped_;
    CellEvent onCellInstantiated_;
    CellVisibilityEvent onCellVisibilityChanged_;
    TweeningEvent onTweeningChanged_;
    ItemPositionEvent onValueChanged_;
    SelectionEvent onSelectionChanged_;

    // Run state (not copied).
    IListViewDataSource* dataSource_ = nullptr;
    Ref<Object> dataSourceObject_;  // set when the source is an engine object
    bool dataSourceIsObject_ = false;
    Ref<ScrollRect> hooked_;
    int listenerId_ = 0;
    bool warnedNoScrollRect_ = false;
    bool adopted_ = false;
    bool movementSaved_ = false;
    int savedMovement_ = 0;  // the ScrollRect's movement type before loop mode

    int count_ = 0;
    std::vector<float> sizes_;
    std::vector<float> starts_;  // of each data index within one copy
    float setLength_ = 0;        // one copy of the data (with a trailing spacing in loop mode)
    float contentLength_ = 0;
    bool loopActive_ = false;
    int copies_ = 1;
    int middleCopy_ = 0;

    std::vector<Entry> active_;  // consecutive cell indices (a few: front inserts are cheap)
    std::vector<Ref<ListViewCell>> recycled_;
    int cellsCreated_ = 0;
    bool refreshing_ = false;
    struct PendingReload {
        bool keepPosition;
        float normalizedPosition;
    };
    std::optional<PendingReload> pendingReload_;
    int queuedReloads_ = 0;  // run in a row from refreshes (a cap against endless reloads)
    float lastItemPosition_ = 0;
    bool itemReported_ = false;
    float lastReported_ = 0;
    bool reported_ = false;
    float lastViewport_ = -1;
    float lastSetPosition_ = 0;

    Tween tween_;
    bool snapArmed_ = false;
    bool snapPending_ = false;
    int snapCell_ = -1;
};

}  // namespace eng::ui
