/*
 * Shows a long or endlessly looping list through a ScrollRect while keeping cells only for the
 * slots near the viewport. A reload asks the data source for the count and sizes, builds running
 * start offsets and sizes the content; after that scrolls, tween steps and viewport changes go
 * through RefreshVisible, which recycles cells that left the window and fetches those that
 * entered. Raw positions are measured from the content's start edge, scroll positions in a loop
 * from the middle copy of the data. Jumps and snaps share one tween, stepped in Update. Call-backs
 * may destroy the list, so methods hold a Ref to it across them and stop once that is empty.
 */
#include "platform/ui/list_view.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/log/log.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_internal.h"

namespace eng::ui {

namespace {

auto ListViewLog() {
    return log::Get("ListView");
}

// The % operator keeps the sign of v, so a negative remainder is lifted by n: -1 with n = 5 gives
// 4. n must be above zero.
int PositiveModulo(int v, int n) {
    int m = v % n;
    return m < 0 ? m + n : m;
}

}  // namespace

// Only settings and events are copied. The data source, cells, pool, geometry and ScrollRect hook
// belong to the original, so a copy needs its own source and a reload; cell copies under its
// content are picked up by AdoptCopiedCells.
ListView::ListView(const ListView& other)
    : Behaviour(other),
      settings_(other.settings_),
      onScrolled_(other.onScrolled_),
      onSnapped_(other.onSnapped_),
      onCellInstantiated_(other.onCellInstantiated_),
      onCellVisibilityChanged_(other.onCellVisibilityChanged_),
      onTweeningChanged_(other.onTweeningChanged_),
      onValueChanged_(other.onValueChanged_),
      onSelectionChanged_(other.onSelectionChanged_) {}

// The ScrollRect's listener captures a plain this, so it must be removed before the list is gone.
ListView::~ListView() {
    Unhook();
}

// Covers the same events as the copy constructor; an event added there needs a line here too.
void ListView::OnAfterClone(const CloneContext& ctx) {
    onScrolled_.Remap(ctx);
    onSnapped_.Remap(ctx);
    onCellInstantiated_.Remap(ctx);
    onCellVisibilityChanged_.Remap(ctx);
    onTweeningChanged_.Remap(ctx);
    onValueChanged_.Remap(ctx);
    onSelectionChanged_.Remap(ctx);
}

IListViewDataSource* ListView::dataSource() const {
    // Only a source that is an Object can be seen to die. The owner of any other source must
    // replace it here before destroying it.
    if (dataSourceIsObject_ && !dataSourceObject_) return nullptr;  // destroyed
    return dataSource_;
}

// The flag is kept apart from the Ref because an empty Ref alone cannot tell a source that was no
// Object from an Object since destroyed. Setting a source does not reload.
void ListView::SetDataSource(IListViewDataSource* source) {
    dataSource_ = source;
    auto* obj = dynamic_cast<Object*>(source);
    dataSourceIsObject_ = obj != nullptr;
    dataSourceObject_ = Ref<Object>(obj);
}

ScrollRect* ListView::scrollRect() const {
    return GetComponent<ScrollRect>();
}

// Goes through the hooked ScrollRect, so it is null until EnsureSetup has succeeded once.
RectTransform* ListView::content() const {
    ScrollRect* sr = hooked_.get();
    return sr ? sr->content() : nullptr;
}

void ListView::Unhook() {
    if (ScrollRect* sr = hooked_.get()) sr->onValueChanged().RemoveListener(listenerId_);
    hooked_.reset();
}

// Entry points call this first; it may run any number of times. It hooks the ScrollRect found now,
// moving the listener if the component was replaced, and rewrites the axes so a changed direction
// takes effect. True means the list is alive, hooked and has content.
bool ListView::EnsureSetup() {
    Ref<ListView> me(this);
    ScrollRect* sr = scrollRect();
    if (!sr) {
        // One flag guards both setup errors, here and below, so repeated calls do not flood the
        // log.
        if (!warnedNoScrollRect_)
            ListViewLog()->error("ListView on '{}' needs a ScrollRect on the same object", name());
        warnedNoScrollRect_ = true;
        return false;
    }
    if (hooked_.get() != sr) {
        Unhook();
        hooked_ = sr;
        listenerId_ = sr->onValueChanged().AddListener([this](Vector2) { OnScrollRectMoved(); });
    }
    sr->SetVertical(vertical());
    sr->SetHorizontal(!vertical());
    if (!sr->content()) {
        if (!warnedNoScrollRect_)
            ListViewLog()->error("the ScrollRect of ListView '{}' has no content", name());
        warnedNoScrollRect_ = true;
        return false;
    }
    if (!adopted_) AdoptCopiedCells();
    // Adopting cells runs their OnDisable, which may destroy the list or the ScrollRect, so both
    // are checked again.
    return me && hooked_;
}

// A copy of a list that was showing cells holds copies of them: they become this list's
// pool instead of stray objects. (Templates, even under the content, are left alone.)
void ListView::AdoptCopiedCells() {
    // Set before any cell code runs, so an EnsureSetup from an OnDisable below does not adopt
    // again.
    adopted_ = true;
    // Cells are collected first and deactivated afterwards, since their OnDisable may change the
    // children being indexed.
    std::vector<Ref<ListViewCell>> found;
    GameObject* go = content()->gameObject();
    for (int i = 0; i < go->childCount(); ++i) {
        ListViewCell* cell = go->GetChildObject(i)->GetComponent<ListViewCell>();
        if (!cell || !cell->pooled_ || cell->listView()) continue;
        cell->list_ = Ref<ListView>(this);
        found.emplace_back(cell);
    }
    Ref<ListView> me(this);
    for (auto& r : found) {
        if (ListViewCell* cell = r.get()) cell->gameObject()->SetActive(false);  // OnDisable
        if (!me) return;
        if (r) recycled_.push_back(r);
    }
}

void ListView::Awake() {
    EnsureSetup();
}

// ===== Geometry =================================================================================

float ListView::padStart() const {
    return static_cast<float>(vertical() ? settings_.padding.top : settings_.padding.left);
}

float ListView::padEnd() const {
    return static_cast<float>(vertical() ? settings_.padding.bottom : settings_.padding.right);
}

// Raw position where the middle copy begins: with padding 10, middleCopy_ 2 and setLength_ 300 it
// is 610.
float ListView::middleStart() const {
    return padStart() + static_cast<float>(middleCopy_) * setLength_;
}

// A cell index counts through all copies: with 5 items, cell 12 is item 2 of copy 2. Needs count_
// above zero and an index that is not negative.
float ListView::CellStart(int cellIndex) const {
    const int copy = cellIndex / count_;
    return padStart() + static_cast<float>(copy) * setLength_ +
           starts_[static_cast<size_t>(cellIndex % count_)];
}

float ListView::CellSize(int cellIndex) const {
    return sizes_[static_cast<size_t>(cellIndex % count_)];
}

// Gives the last cell starting at or before the position, so a gap belongs to the cell before it:
// with starts 0, 110, 220 and sizes of 100, 105 gives cell 0. Positions beyond either end are
// clamped to the first or last cell; -1 comes back only when there are no slots.
int ListView::CellAt(float rawPosition) const {
    const int slots = slotCount();
    if (slots == 0) return -1;
    float local = rawPosition - padStart();
    int copy = 0;
    if (loopActive_) {
        copy = std::clamp(static_cast<int>(std::floor(local / setLength_)), 0, copies_ - 1);
        local -= static_cast<float>(copy) * setLength_;
    }
    // The binary search relies on starts_ being in ascending order.
    auto it = std::upper_bound(starts_.begin(), starts_.end(), local);
    int index = std::clamp(static_cast<int>(it - starts_.begin()) - 1, 0, count_ - 1);
    return copy * count_ + index;
}

float ListView::viewportSize() const {
    ScrollRect* sr = hooked_.get();
    RectTransform* view = sr ? sr->viewRect() : nullptr;
    if (!view) return 0;
    Rect r = view->rect();
    return vertical() ? r.height : r.width;
}

// Scrolling on moves vertical content up (y grows) and horizontal content left (x falls); the sign
// makes the raw position grow towards the end in both directions.
float ListView::rawPosition() const {
    RectTransform* c = content();
    if (!c) return 0;
    Vector2 ap = c->anchoredPosition();
    return vertical() ? ap.y : -ap.x;
}

void ListView::SetRawPosition(float p) {
    // Remembered so that OnScrollRectMoved can tell the list's own moves from foreign ones.
    lastSetPosition_ = p;
    RectTransform* c = content();
    if (!c) return;
    Vector2 ap = c->anchoredPosition();
    if (vertical())
        ap.y = p;
    else
        ap.x = -p;
    c->SetAnchoredPosition(ap);
}

// Zero when the content fits into the viewport, which leaves nothing to scroll.
float ListView::maxRawPosition() const {
    return std::max(0.0f, contentLength_ - viewportSize());
}

// In a loop the range is one set of items, so the normalized positions 0 and 1 show the same
// place.
float ListView::scrollSize() const {
    return loopActive_ ? setLength_ : maxRawPosition();
}

float ListView::scrollPosition() const {
    return loopActive_ ? rawPosition() - middleStart() : rawPosition();
}

// A looping position is not clamped, because the refresh wraps it: with setLength_ 300, 750 ends
// up as 150.
void ListView::SetScrollPosition(float position) {
    if (!EnsureSetup()) return;
    if (loopActive_)
        SetRawPosition(middleStart() + position);
    else
        SetRawPosition(std::clamp(position, 0.0f, maxRawPosition()));
    RefreshVisible(false);
}

float ListView::normalizedScrollPosition() const {
    const float size = scrollSize();
    return size > 0 ? scrollPosition() / size : 0.0f;
}

void ListView::SetNormalizedScrollPosition(float value) {
    SetScrollPosition(value * scrollSize());
}

// scrollerOffset is a fraction of the viewport and cellOffset a fraction of the cell. A cell at
// 220 of size 100, both offsets 0.5 and a viewport of 400 give 220 + 50 - 200 = 70. The result is
// not clamped and may lie outside the range; setting or jumping to it clamps when not looping.
float ListView::GetScrollPositionForDataIndex(int dataIndex, float scrollerOffset,
                                              float cellOffset) const {
    if (count_ == 0) return 0;
    dataIndex =
        loopActive_ ? PositiveModulo(dataIndex, count_) : std::clamp(dataIndex, 0, count_ - 1);
    const int cell = loopActive_ ? dataIndex + middleCopy_ * count_ : dataIndex;
    float raw = CellStart(cell) + cellOffset * CellSize(cell) - scrollerOffset * viewportSize();
    return loopActive_ ? raw - middleStart() : raw;
}

int ListView::GetDataIndexAtPosition(float position) const {
    if (count_ == 0) return -1;
    int cell = CellAt(loopActive_ ? position + middleStart() : position);
    return cell % count_;
}

// ===== Cells ====================================================================================

ListViewCell* ListView::GetCellView(const ListViewCell* cellTemplate) {
    if (!cellTemplate) {
        ListViewLog()->error("ListView '{}': GetCellView needs a template cell", name());
        return nullptr;
    }
    // Walking from the back allows dead entries to be erased on the way and reuses the most
    // recently recycled cell first. Cells match by identifier, not by the template they came from.
    for (size_t i = recycled_.size(); i-- > 0;) {
        ListViewCell* c = recycled_[i].get();
        if (!c) {
            recycled_.erase(recycled_.begin() + static_cast<long>(i));
            continue;
        }
        if (c->cellIdentifier() != cellTemplate->cellIdentifier()) continue;
        // Leaves the pool before OnEnable runs, so a nested GetCellView cannot hand out the same
        // cell.
        recycled_.erase(recycled_.begin() + static_cast<long>(i));
        Ref<ListViewCell> alive(c);
        c->gameObject()->SetActive(true);  // the cell's OnEnable may destroy it
        return alive.get();
    }
    RectTransform* parent = content();
    if (!parent) return nullptr;
    ListViewCell* made = Object::Instantiate(cellTemplate, parent);
    if (!made) return nullptr;
    ++cellsCreated_;
    // Set before activation, so the cell's OnEnable already finds its list. pooled_ is also how
    // AdoptCopiedCells tells copies of such cells from templates.
    made->pooled_ = true;
    made->list_ = Ref<ListView>(this);
    Ref<ListViewCell> alive(made);  // its OnEnable or a listener may destroy it
    Ref<ListView> me(this);
    made->gameObject()->SetActive(true);
    if (!alive || !me) return alive.get();
    // Raised once for each new object; a cell reused from the pool does not raise it again.
    onCellInstantiated_.Invoke(made);
    return alive.get();
}

void ListView::Place(ListViewCell& cell, int cellIndex) const {
    RectTransform* rt = cell.rectTransform();
    if (!rt) return;
    const float start = CellStart(cellIndex);
    const float size = CellSize(cellIndex);
    const Vector2 pv = rt->pivot();
    // The cell hangs from the top edge and stretches across the width, less the padding. With left
    // 10, right 20 and pivot x 0.5 the width delta is -30 and x is 10 - 15 = -5, which puts the
    // edges exactly 10 and 20 inside. With start 110, size 50 and pivot y 0.5, y is -110 - 25 =
    // -135.
    if (vertical()) {
        const float l = static_cast<float>(settings_.padding.left),
                    r = static_cast<float>(settings_.padding.right);
        rt->SetAnchorMin({0, 1});
        rt->SetAnchorMax({1, 1});
        rt->SetSizeDelta({-(l + r), size});
        rt->SetAnchoredPosition({l - (l + r) * pv.x, -start - size * (1 - pv.y)});
    } else {
        const float t = static_cast<float>(settings_.padding.top),
                    b = static_cast<float>(settings_.padding.bottom);
        // Same scheme turned: pinned to the left edge and stretched in height. y runs upwards, so
        // here the bottom padding is the leading one.
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 1});
        rt->SetSizeDelta({size, -(t + b)});
        rt->SetAnchoredPosition({start + size * pv.x, b - (t + b) * pv.y});
    }
}

// Adds an entry for the index even when no cell could be had. That keeps active_ an unbroken run
// of indices, which RefreshVisibleNow relies on when it reads only the front and back. False means
// the list is gone.
bool ListView::Fetch(int cellIndex, bool front) {
    Entry entry{cellIndex, {}};
    IListViewDataSource* source = dataSource();
    Ref<ListView> me(this);
    ListViewCell* cell =
        source ? source->GetCellView(*this, cellIndex % count_, cellIndex) : nullptr;
    if (!me) return false;  // the source (or a listener of a new cell) destroyed the list
    if (cell) {
        // One object cannot stand in two places; the cell stays at its first index and this slot
        // stays blank.
        bool shown = false;
        for (auto& e : active_) shown = shown || e.cell.get() == cell;
        if (shown) {
            ListViewLog()->error("ListView '{}': the data source gave one cell for two indices",
                                 name());
            cell = nullptr;
        }
    }
    if (cell) {
        // A cell taken straight from the pool, not through GetCellView.
        auto it = std::find_if(recycled_.begin(), recycled_.end(),
                               [&](const Ref<ListViewCell>& r) { return r.get() == cell; });
        if (it != recycled_.end()) recycled_.erase(it);
        RectTransform* parent = content();
        if (parent && cell->transform()->parent() != parent)
            cell->transform()->SetParent(parent, false);
        if (!cell->gameObject()->activeSelf()) {
            Ref<ListViewCell> alive(cell);
            cell->gameObject()->SetActive(true);  // OnEnable
            if (!me) return false;
            if (!alive) cell = nullptr;
        }
    }
    if (cell) {
        // Comes after activation, so OnEnable runs before the new indices are set; the visibility
        // listener below does see them.
        cell->dataIndex_ = cellIndex % count_;
        cell->cellIndex_ = cellIndex;
        cell->inUse_ = true;
        cell->list_ = Ref<ListView>(this);
        Place(*cell, cellIndex);
        entry.cell = Ref<ListViewCell>(cell);
    }
    if (front)
        active_.insert(active_.begin(), std::move(entry));
    else
        active_.push_back(std::move(entry));
    if (cell) onCellVisibilityChanged_.Invoke(cell, true);
    return static_cast<bool>(me);
}

// The caller must already have taken the entry out of active_, so call-backs do not meet it there.
// False means the list is gone.
bool ListView::Recycle(Entry& entry) {
    Ref<ListViewCell> alive = std::move(entry.cell);  // a listener may destroy it
    entry.cell.reset();
    ListViewCell* cell = alive.get();
    if (!cell) return true;
    cell->inUse_ = false;
    Ref<ListView> me(this);
    // The cell still has its indices here, so the listener can tell which item went away; they are
    // cleared before OnDisable.
    onCellVisibilityChanged_.Invoke(cell, false);
    if (!me) return false;
    // A cell on its way to destruction must not enter the pool, or it could be handed out again.
    if (alive && !cell->isBeingDestroyed() && cell->gameObject()) {
        cell->dataIndex_ = -1;
        cell->cellIndex_ = -1;
        cell->gameObject()->SetActive(false);  // OnDisable
        if (!me) return false;
        if (alive) recycled_.push_back(std::move(alive));
    }
    return true;
}

bool ListView::RecycleAll() {
    // The list is read anew on each turn because listeners may change it.
    while (!active_.empty()) {
        Entry e = std::move(active_.back());
        active_.pop_back();
        if (!Recycle(e)) return false;
    }
    return true;
}

void ListView::RefreshActiveCellViews() {
    // Works on a copy, since RefreshCellView may run code that changes active_.
    std::vector<Ref<ListViewCell>> cells;
    cells.reserve(active_.size());
    for (const auto& e : active_)
        if (e.cell) cells.push_back(e.cell);
    Ref<ListView> me(this);
    for (auto& r : cells) {
        if (ListViewCell* c = r.get()) c->RefreshCellView();
        if (!me) return;
    }
}

// Finds only items that have a cell now. A loop can show one item in several copies; the first of
// them is returned.
ListViewCell* ListView::GetCellViewAtDataIndex(int dataIndex) const {
    for (const auto& e : active_)
        if (ListViewCell* c = e.cell.get(); c && c->dataIndex_ == dataIndex) return c;
    return nullptr;
}

std::vector<ListViewCell*> ListView::activeCells() const {
    std::vector<ListViewCell*> out;
    out.reserve(active_.size());
    for (const auto& e : active_)
        if (ListViewCell* c = e.cell.get()) out.push_back(c);
    return out;
}

// ===== Reload and the visible range =============================================================

void ListView::ReloadData(float normalizedPosition) {
    Reload(false, normalizedPosition);
}

// Keeps the distance scrolled, not the item: if sizes before the viewport change, other items come
// into view.
void ListView::ReloadDataKeepPosition() {
    Reload(true, 0);
}

void ListView::Reload(bool keepPosition, float normalizedPosition) {
    // Only the latest request is kept; an earlier one still waiting is overwritten.
    if (refreshing_) {
        // From a call-back of the refresh: runs once the refresh is done.
        pendingReload_ = PendingReload{keepPosition, normalizedPosition};
        return;
    }
    if (!EnsureSetup()) return;
    Ref<ListView> me(this);
    // Taken relative to the middle copy, so it stays valid when the new data needs another number
    // of copies.
    const float oldPosition = count_ > 0 ? scrollPosition() : 0;
    StopTween();
    if (!me || !hooked_) return;
    hooked_->StopMovement();
    snapArmed_ = snapPending_ = false;
    // Old cells go while count_, sizes_ and starts_ still describe them, so listeners that query
    // the list get matching answers.
    if (!RecycleAll() || !hooked_) return;

    IListViewDataSource* source = dataSource();
    const int count = source ? std::max(0, source->GetNumberOfCells(*this)) : 0;
    if (!me) return;  // the source destroyed the list
    count_ = count;
    sizes_.assign(static_cast<size_t>(count_), 0);
    starts_.assign(static_cast<size_t>(count_), 0);
    float at = 0;
    for (int i = 0; i < count_; ++i) {
        source = dataSource();  // the source may go while it is asked
        float s = source ? source->GetCellViewSize(*this, i) : 0.0f;
        if (!me) return;
        if (static_cast<size_t>(i) >= sizes_.size()) break;  // reloaded from inside
        if (!(s >= 0)) s = 0;  // negative or NaN
        sizes_[static_cast<size_t>(i)] = s;
        starts_[static_cast<size_t>(i)] = at;
        // The sum includes spacing after the last cell. A loop needs it as the gap before the next
        // copy; otherwise it is taken off below. Three cells of 100 with spacing 10 give 330
        // looping and 320 not.
        at += s + settings_.spacing;
    }
    if (!hooked_ || !content()) return;  // the view was taken apart meanwhile
    const float view = viewportSize();
    // A set of length zero cannot loop, since the wrapping divides by its length.
    loopActive_ = settings_.loop && count_ > 0 && at > 0;
    if (loopActive_) {
        setLength_ = at;
        // Enough copies that a viewport (with look-ahead) centred in the middle copy never
        // runs off either end.
        float reach = view + settings_.lookAheadBefore + settings_.lookAheadAfter;
        // With reach 500 and setLength_ 300 this gives 2 copies on each side of the middle one, 5
        // in all.
        middleCopy_ = std::max(1, static_cast<int>(std::ceil(reach / setLength_)));
        copies_ = 2 * middleCopy_ + 1;
        // The content never ends: no bounds to spring back from.
        if (!movementSaved_) {
            // Saved only on entering loop mode; a second looping reload would otherwise save
            // Unrestricted as the type to restore.
            savedMovement_ = static_cast<int>(hooked_->movementType());
            movementSaved_ = true;
        }
        hooked_->SetMovementType(ScrollRect::MovementType::Unrestricted);
    } else {
        setLength_ = count_ > 0 ? at - settings_.spacing : 0;
        middleCopy_ = 0;
        copies_ = 1;
        if (movementSaved_)
            hooked_->SetMovementType(static_cast<ScrollRect::MovementType>(savedMovement_));
        movementSaved_ = false;
    }
    contentLength_ = padStart() + setLength_ * static_cast<float>(copies_) + padEnd();

    RectTransform* c = content();
    // Anchors and pivot go to the start edge, so raw position 0 lines up the content's start with
    // the viewport's. The pivot across the scroll direction is left as it was.
    if (vertical()) {
        c->SetAnchorMin({0, 1});
        c->SetAnchorMax({1, 1});
        c->SetPivot({c->pivot().x, 1});
        c->SetSizeDelta({0, contentLength_});
        c->SetAnchoredPosition({0, c->anchoredPosition().y});
    } else {
        c->SetAnchorMin({0, 0});
        c->SetAnchorMax({0, 1});
        c->SetPivot({0, c->pivot().y});
        c->SetSizeDelta({contentLength_, 0});
        c->SetAnchoredPosition({c->anchoredPosition().x, 0});
    }

    float target = keepPosition ? oldPosition : normalizedPosition * scrollSize();
    if (loopActive_) {
        // fmod keeps the sign: with setLength_ 330, a target of -30 stays -30 and becomes 300 by
        // adding one set.
        float wrapped = std::fmod(target, setLength_);
        SetRawPosition(middleStart() + (wrapped < 0 ? wrapped + setLength_ : wrapped));
    } else {
        SetRawPosition(std::clamp(target, 0.0f, maxRawPosition()));
    }
    lastViewport_ = view;
    // Forgetting what was reported makes the refresh raise the scroll and value events even at an
    // unchanged position, since the data behind it may be new.
    reported_ = false;
    itemReported_ = false;
    RefreshVisible(true);
}

// Moves the content by whole sets, so the picture stays the same. With the middle copy at 610 and
// setLength_ 300, position 950 gives m = 1 and becomes 650, and each cell index drops by count_.
// Loop mode only, as it divides by setLength_.
void ListView::WrapIntoMiddle() {
    const float lo = middleStart();
    const float p = rawPosition();
    if (p >= lo && p < lo + setLength_) return;
    const int m = static_cast<int>(std::floor((p - lo) / setLength_));
    const float shift = -static_cast<float>(m) * setLength_;
    hooked_->ShiftContent(vertical() ? Vector2{0, shift} : Vector2{-shift, 0});
    // These are raw positions too. Left behind, the wrap would look like a scroll by whole sets,
    // and a running tween would jump back by that distance.
    lastSetPosition_ += shift;
    lastReported_ += shift;
    tween_.from += shift;
    tween_.to += shift;
    // SnapComplete looks the cell up by this index, so it must follow the renumbering.
    if (snapPending_) snapCell_ -= m * count_;
    for (auto& e : active_) {
        e.cellIndex -= m * count_;
        ListViewCell* c = e.cell.get();
        if (!c) continue;
        c->cellIndex_ = e.cellIndex;
        // Cells shifted off the copies are out of the window and recycled next.
        if (e.cellIndex >= 0 && e.cellIndex < slotCount()) Place(*c, e.cellIndex);
    }
}

// Only the outermost call runs a waiting reload. A call made from within a refresh does nothing,
// as RefreshVisibleNow returns while refreshing_ is set.
void ListView::RefreshVisible(bool force) {
    const bool outermost = !refreshing_;
    Ref<ListView> me(this);
    RefreshVisibleNow(force);
    if (!outermost || !me || !pendingReload_) return;
    // Reloads asked by the refresh's call-backs; one asked on every refresh is cut off.
    if (++queuedReloads_ > 8) {
        ListViewLog()->error("ListView '{}': a reload is asked on every refresh; dropped", name());
        pendingReload_.reset();
    } else {
        const PendingReload r = *pendingReload_;
        // Cleared before the reload runs, because that reload's own refresh may queue another.
        pendingReload_.reset();
        Reload(r.keepPosition, r.normalizedPosition);
    }
    if (me) queuedReloads_ = 0;
}

void ListView::RefreshVisibleNow(bool force) {
    if (refreshing_ || !hooked_.get() || !content()) return;
    refreshing_ = true;
    // Clears refreshing_ on every way out, including the early returns below.
    struct Leave {
        Ref<ListView> list;  // a call-back may destroy the list
        ~Leave() {
            if (ListView* l = list.get()) l->refreshing_ = false;
        }
    } leave{Ref<ListView>(this)};
    Ref<ListView> me(this);

    if (loopActive_) WrapIntoMiddle();
    const float p = rawPosition();
    const float view = viewportSize();
    const int slots = slotCount();
    // The empty range stays when there are no slots, so the loops below recycle whatever is still
    // shown.
    int first = 0, last = -1;
    if (slots > 0) {
        const float from = p - settings_.lookAheadBefore;
        const float to = p + view + settings_.lookAheadAfter;
        // With starts 0, 110, 220, 330, sizes of 100, no look-ahead, position 105 and a viewport
        // of 200: cell 0 ends at 100 and is passed over, 305 falls in cell 2, so cells 1 to 2 are
        // wanted.
        first = CellAt(from);
        if (CellStart(first) + CellSize(first) <= from) ++first;  // `from` is in a gap after it
        last = CellAt(to);
        if (CellStart(last) >= to) --last;
    }
    // Every call-back below may destroy the list: each step stops once it is gone.
    if (force && !RecycleAll()) return;
    // After a long jump this loop alone empties active_. Otherwise the remaining cells overlap the
    // window, and the refill only has to extend both ends.
    while (!active_.empty() &&
           (active_.front().cellIndex < first || active_.front().cellIndex > last)) {
        Entry e = std::move(active_.front());
        active_.erase(active_.begin());
        if (!Recycle(e)) return;
    }
    while (!active_.empty() && active_.back().cellIndex > last) {
        Entry e = std::move(active_.back());
        active_.pop_back();
        if (!Recycle(e)) return;
    }
    bool added = false;
    if (first <= last) {
        if (active_.empty()) {
            for (int c = first; c <= last; ++c)
                if (!Fetch(c, false)) return;
            added = true;
        } else {
            const int lo = active_.front().cellIndex, hi = active_.back().cellIndex;
            // Runs outwards from the first shown cell, so inserting at the front keeps the indices
            // ascending.
            for (int c = lo - 1; c >= first; --c)
                if (!Fetch(c, true)) return;
            for (int c = hi + 1; c <= last; ++c)
                if (!Fetch(c, false)) return;
            added = lo > first || hi < last;
        }
    }
    const bool moved = !reported_ || p != lastReported_;
    // Cells learn their places before the scroll listeners run; new cells need this even when the
    // position has not changed.
    if ((moved || added || force) && !UpdateCellPositions(p)) return;
    if (moved) {
        lastReported_ = p;
        reported_ = true;
        onScrolled_.Invoke(normalizedScrollPosition());
        if (!me) return;
    }
    const float item = itemPosition();
    if (!itemReported_ || item != lastItemPosition_) {
        lastItemPosition_ = item;
        itemReported_ = true;
        onValueChanged_.Invoke(item);
    }
}

float ListView::ItemPoint(int cellIndex) const {
    return CellStart(cellIndex) + settings_.snapCellCenterOffset * CellSize(cellIndex);
}

// A fractional index of the item at the watch point. With cells of 100 spaced 10, both snap
// offsets 0.5, a viewport of 300 and position 0, the watch point is 150. That is in cell 1, whose
// point 160 lies beyond it, so counting starts at cell 0: (150 - 50) / 110 gives about 0.91.
float ListView::itemPosition() const {
    const int slots = slotCount();
    if (count_ == 0 || slots == 0) return 0;
    const float watch = rawPosition() + settings_.snapWatchOffset * viewportSize();
    int c = CellAt(watch);
    if (c > 0 && ItemPoint(c) > watch) --c;
    float value = static_cast<float>(c);
    if (c + 1 < slots) {
        const float from = ItemPoint(c), to = ItemPoint(c + 1);
        if (to > from) value += Mathf::Clamp01((watch - from) / (to - from));
    }
    if (!loopActive_) return std::clamp(value, 0.0f, static_cast<float>(count_ - 1));
    // Copies fold onto the items: 12.5 with 5 items becomes 2.5. Between the last item and the
    // first the value runs from 4 towards 5, then restarts at 0.
    const float n = static_cast<float>(count_);
    float wrapped = std::fmod(value, n);
    if (wrapped < 0) wrapped += n;
    return wrapped >= n ? 0.0f : wrapped;
}

std::vector<ListView::LiveCell> ListView::liveCells() const {
    std::vector<LiveCell> out;
    out.reserve(active_.size());
    for (const auto& e : active_)
        if (ListViewCell* c = e.cell.get()) out.push_back({c->dataIndex_, c});
    return out;
}

// Aims at the watch offset, the place itemPosition measures from, so the list then reads dataIndex
// unless the content's end stops it short.
void ListView::JumpToItem(int dataIndex, float duration, std::function<void()> onComplete) {
    JumpOptions o;
    o.scrollerOffset = settings_.snapWatchOffset;
    o.cellOffset = settings_.snapCellCenterOffset;
    o.duration = duration;
    o.ease = settings_.snapEase ? settings_.snapEase : EaseFunction(&ListView::EaseOutQuad);
    o.onComplete = std::move(onComplete);
    JumpToDataIndex(dataIndex, std::move(o));
}

// Takes a cell index from any copy or a plain data index; the modulo brings both to an item.
void ListView::Settled(int cellIndex) {
    if (count_ == 0 || cellIndex < 0) return;
    onSelectionChanged_.Invoke(PositiveModulo(cellIndex, count_));
}

// Each cell gets its centre as a fraction of the viewport: 0 at the start edge, 1 at the end, and
// beyond that for look-ahead cells. Start 110, size 100, position 60 and viewport 200 give 0.5.
bool ListView::UpdateCellPositions(float p) {
    const float view = viewportSize();
    Ref<ListView> me(this);
    // A cell's UpdatePosition may destroy cells or the list: read the list again each time.
    for (size_t i = 0; i < active_.size(); ++i) {
        const int cellIndex = active_[i].cellIndex;
        ListViewCell* c = active_[i].cell.get();
        if (!c) continue;
        float centre = CellStart(cellIndex) + CellSize(cellIndex) * 0.5f - p;
        c->UpdatePosition(view > 0 ? centre / view : 0.0f);
        if (!me) return false;
    }
    return true;
}

void ListView::OnScrollRectMoved() {
    // Motion the list did not make (a drag, a fling, the wheel, code) may need a snap.
    if (!tween_.active && std::fabs(rawPosition() - lastSetPosition_) > 0.01f) snapArmed_ = true;
    RefreshVisible(false);
}

// ===== Jumps and snapping =======================================================================

void ListView::StopTween() {
    // A stopped tween never calls its completion, and a snap under way is forgotten. The state is
    // cleared before the event, so a listener can start a new jump.
    if (!tween_.active) return;
    tween_ = Tween{};
    snapPending_ = false;
    onTweeningChanged_.Invoke(false);
}

void ListView::JumpToDataIndex(int dataIndex, JumpOptions options) {
    if (!EnsureSetup() || count_ == 0) {
        // With nothing to jump to, the jump still completes, so a caller waiting for it goes on.
        if (options.onComplete) options.onComplete();
        return;
    }
    // A requested jump replaces a snap. Snap itself calls JumpToCell directly, so its flag
    // survives.
    snapPending_ = false;
    if (!loopActive_) {
        JumpToCell(std::clamp(dataIndex, 0, count_ - 1), std::move(options));
        return;
    }
    // From the middle copy both neighbouring copies exist, as middleCopy_ is at least 1 in a loop.
    WrapIntoMiddle();
    const int d = PositiveModulo(dataIndex, count_);
    const float p = rawPosition();
    const float view = viewportSize();
    int best = -1;
    float bestDistance = 0;
    // Tries the item in three neighbouring copies and takes the nearest. With 5 items of 100 and
    // the list at item 4, item 0 is 400 back in this copy but 100 ahead in the next, so the list
    // moves on.
    for (int copy = middleCopy_ - 1; copy <= middleCopy_ + 1; ++copy) {
        const int cell = d + copy * count_;
        const float target =
            CellStart(cell) + options.cellOffset * CellSize(cell) - options.scrollerOffset * view;
        const float delta = target - p;
        // The tolerance lets an item already in place count as no move, instead of forcing a full
        // turn.
        if (options.loopDirection == LoopJumpDirection::Up && delta > 0.001f) continue;
        if (options.loopDirection == LoopJumpDirection::Down && delta < -0.001f) continue;
        if (best < 0 || std::fabs(delta) < bestDistance) {
            best = cell;
            bestDistance = std::fabs(delta);
        }
    }
    JumpToCell(best < 0 ? d + middleCopy_ * count_ : best, std::move(options));
}

void ListView::JumpToCell(int cellIndex, JumpOptions options) {
    Ref<ListView> me(this);
    StopTween();
    if (!me || !hooked_) return;
    hooked_->StopMovement();
    float target = CellStart(cellIndex) + options.cellOffset * CellSize(cellIndex) -
                   options.scrollerOffset * viewportSize();
    // Near the ends the cell may stop short of the wanted place, as the content cannot scroll
    // further.
    if (!loopActive_) target = std::clamp(target, 0.0f, maxRawPosition());
    // Zero, negative and NaN durations all move at once, without raising the tweening event.
    if (!(options.duration > 0)) {
        SetRawPosition(target);
        RefreshVisible(false);
        if (!me) return;  // no completion for a list that is gone (it may be the list's own)
        if (options.onComplete) options.onComplete();
        return;
    }
    tween_.active = true;
    tween_.from = rawPosition();
    tween_.to = target;
    tween_.duration = options.duration;
    tween_.elapsed = 0;
    // Update skips this frame, so the time step of a frame that began before the jump is not
    // counted.
    tween_.startFrame = detail::FrameCount();
    tween_.ease = std::move(options.ease);
    tween_.onComplete = std::move(options.onComplete);
    onTweeningChanged_.Invoke(true);
}

void ListView::Snap() {
    if (!EnsureSetup() || count_ == 0) return;
    snapArmed_ = false;
    if (loopActive_) WrapIntoMiddle();
    const float watch = rawPosition() + settings_.snapWatchOffset * viewportSize();
    const int around = CellAt(watch);
    int best = around;
    float bestDistance = -1;
    // The cell under the watch point need not have the nearest snap point. With cells of 100 and
    // cell offset 0, a watch at 90 is in cell 0, 90 from its point, but only 10 from that of cell
    // 1.
    for (int c = around - 1; c <= around + 1; ++c) {
        if (c < 0 || c >= slotCount()) continue;
        const float point = CellStart(c) + settings_.snapCellCenterOffset * CellSize(c);
        const float d = std::fabs(point - watch);
        if (bestDistance < 0 || d < bestDistance) {
            best = c;
            bestDistance = d;
        }
    }
    Ref<ListView> me(this);
    StopTween();
    if (!me) return;
    // Set after StopTween, which would clear it; the one in JumpToCell then normally finds no
    // tween and leaves it alone.
    snapPending_ = true;
    snapCell_ = best;
    JumpOptions o;
    o.scrollerOffset = settings_.snapJumpToOffset;
    o.cellOffset = settings_.snapCellCenterOffset;
    o.duration = settings_.snapDuration;
    o.ease = settings_.snapEase ? settings_.snapEase : EaseFunction(&ListView::EaseOutQuad);
    // Capturing this is enough: the list holds the completion, and both places that call it first
    // check that the list still exists.
    o.onComplete = [this] { SnapComplete(); };
    JumpToCell(best, std::move(o));
}

void ListView::SnapComplete() {
    const int cell = snapCell_;
    const bool pending = snapPending_;
    // Cleared before the events, so a listener can start another jump or snap without this one
    // undoing its flags.
    snapPending_ = false;
    snapArmed_ = false;
    if (!pending || count_ == 0 || cell < 0) return;
    ListViewCell* shown = nullptr;
    for (auto& e : active_)
        if (e.cellIndex == cell) shown = e.cell.get();
    Ref<ListView> me(this);
    onSnapped_.Invoke(cell, cell % count_, shown);
    if (me) Settled(cell);
}

// ===== Frame ====================================================================================

void ListView::Update() {
    ScrollRect* sr = hooked_.get();
    if (!sr) return;
    // A drag takes over from any jump or snap, and arms a snap for when it ends.
    if (sr->dragging()) {
        Ref<ListView> me(this);
        StopTween();
        if (me) snapArmed_ = true;
        return;
    }
    if (tween_.active && detail::FrameCount() != tween_.startFrame) {
        tween_.elapsed += detail::UnscaledDeltaTime();
        const float t = Mathf::Clamp01(tween_.elapsed / tween_.duration);
        // The last step ignores the ease, so the list lands on its target even if the function
        // does not end at 1.
        const float e = t >= 1 ? 1.0f : (tween_.ease ? tween_.ease(t) : t);
        // Remaining scroll speed would otherwise move the content against the tween.
        sr->StopMovement();
        SetRawPosition(tween_.from + (tween_.to - tween_.from) * e);
        if (t >= 1) {
            // Taken out before tween_ is reset, because the listeners and the completion may start
            // a new jump. The refresh comes before the completion, which therefore finds the cells
            // of the final position.
            auto done = std::move(tween_.onComplete);
            tween_ = Tween{};
            Ref<ListView> me(this);
            onTweeningChanged_.Invoke(false);
            if (!me) return;
            RefreshVisible(false);
            if (!me) return;
            if (done) done();
            if (!me) return;  // the completion may have destroyed the list
        } else {
            Ref<ListView> me(this);
            RefreshVisible(false);
            if (!me) return;
        }
    }
    // The snap waits until a fling has slowed below the threshold; starting earlier would cut it
    // short.
    if (settings_.snapping && snapArmed_ && !tween_.active && count_ > 0) {
        const Vector2 v = sr->velocity();
        if (std::fabs(vertical() ? v.y : v.x) < settings_.snapVelocityThreshold) Snap();
    } else if (!settings_.snapping && snapArmed_ && !tween_.active && count_ > 0 &&
               sr->velocity() == Vector2{}) {
        // Without snapping a scroll settles where it stops.
        snapArmed_ = false;
        // The resting place becomes the reference, so a later ScrollRect event without motion does
        // not arm again.
        lastSetPosition_ = rawPosition();
        // In a loop, 4.6 of 5 items rounds to 5, which the modulo turns into item 0.
        int nearest = static_cast<int>(std::lround(itemPosition()));
        Settled(loopActive_ ? PositiveModulo(nearest, count_) : nearest);
    }
}

// The viewport size is compared here, after the layout pass of the Tweens phase has settled the
// rectangles.
void ListView::LateUpdate() {
    if (!hooked_.get() || !content()) return;
    const float view = viewportSize();
    if (view == lastViewport_) return;
    lastViewport_ = view;
    const float reach = view + settings_.lookAheadBefore + settings_.lookAheadAfter;
    // The same rule as in Reload: one copy of 300 on each side is too little for a reach of 500. A
    // smaller viewport keeps its surplus copies.
    if (loopActive_ && static_cast<float>(middleCopy_) * setLength_ < reach)
        ReloadDataKeepPosition();  // more copies needed
    else
        RefreshVisible(false);
}

}  // namespace eng::ui
