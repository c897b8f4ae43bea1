/*
 * Holds a list of timed tweens and call-backs and plays them as one tween. The building calls work
 * only before the first move; they add items and grow the duration. Startup sorts the items by
 * start time, which Render needs to stop early, and Render then moves the nested tweens to the
 * play head and fires the call-backs it passes. BeginCycle resets the children between loops, and
 * OnKilled hands a kill down to them.
 */
#include "platform/tween/sequence_core.h"

#include <algorithm>

#include "platform/log/log.h"
#include "platform/tween/tween_manager.h"

namespace eng::tween::detail {

SequenceCore::SequenceCore(TweenManager& m)
    : TweenCore(m, true), items_(PoolAllocator<Item>(m.pool())) {
    // With Linear, Render leaves times as they are, so children follow the timeline exactly.
    ease = Ease::Linear;
}

bool SequenceCore::Editable(const char* what) const {
    // A dead sequence is refused without a message; the error is for live ones.
    if (active && !moved && !startupDone && !parent) return true;
    if (active) {
        eng::log::Get("Tween")->error("{} ignored: the sequence has already started or is nested",
                                      what);
    }
    return false;
}

bool SequenceCore::CanNest(const std::shared_ptr<TweenCore>& tween) const {
    const char* problem = nullptr;
    if (!tween || !tween->active) {
        problem = "the tween is dead";
    } else if (tween.get() == this) {
        problem = "a sequence cannot contain itself";
    } else if (tween->parent) {
        problem = "the tween is already in a sequence";
    } else if (tween->moved) {
        problem = "the tween has already started";
    } else {
        // Looks through the enclosing sequences, since a cycle would make rendering and killing
        // recurse without end.
        for (const SequenceCore* p = parent; p; p = p->parent) {
            if (p == tween.get()) problem = "the sequence would contain itself";
        }
    }
    if (!problem) return true;
    eng::log::Get("Tween")->error("cannot add to a sequence: {}", problem);
    return false;
}

bool SequenceCore::Insert(float at, const std::shared_ptr<TweenCore>& tween) {
    if (!Editable("Insert") || !CanNest(tween)) return false;
    if (at < 0) at = 0;
    TweenCore& t = *tween;
    t.parent = this;
    t.playing = false;
    if (t.loops < 0) t.loops = 1;  // an endless nested tween would never let the sequence end
    // The delay moves into the start time and is then cleared, so it is not waited for twice: at 2
    // with delay 0.5 and length 1, the tween runs from 2.5 to 3.5.
    float start = at + t.delay;
    t.delay = 0;
    t.elapsedDelay = 0;
    t.delayComplete = true;
    float end = start + t.FullDuration();
    items_.push_back(Item{tween, nullptr, start, end});
    duration = std::max(duration, end);
    // Keeps the slot, not the delayed start, so a joined tween ignores this one's delay.
    lastInsertTime_ = at;
    manager->NoteDead();  // the manager lets go of it: this sequence runs it now
    return true;
}

bool SequenceCore::Append(const std::shared_ptr<TweenCore>& tween) {
    return Insert(duration, tween);
}

bool SequenceCore::Join(const std::shared_ptr<TweenCore>& tween) {
    return Insert(lastInsertTime_, tween);
}

bool SequenceCore::Prepend(const std::shared_ptr<TweenCore>& tween) {
    if (!Editable("Prepend") || !CanNest(tween)) return false;
    // Room is made before Insert folds the delay and loops in, so the length is worked out here:
    // delay 1, duration 2 and 3 loops shift the rest by 7.
    int loopsNow = tween->loops < 0 ? 1 : tween->loops;
    float length = tween->delay + tween->duration * static_cast<float>(loopsNow);
    Shift(length);
    Insert(0, tween);
    lastInsertTime_ = 0;
    return true;
}

bool SequenceCore::AppendInterval(float interval) {
    if (!Editable("AppendInterval")) return false;
    // A tween joined next starts where the gap begins.
    lastInsertTime_ = duration;
    duration += std::max(interval, 0.0f);
    return true;
}

bool SequenceCore::PrependInterval(float interval) {
    if (!Editable("PrependInterval")) return false;
    Shift(std::max(interval, 0.0f));
    return true;
}

bool SequenceCore::InsertCallback(float at, std::function<void()> callback) {
    if (!Editable("InsertCallback")) return false;
    if (at < 0) at = 0;
    items_.push_back(Item{nullptr, std::move(callback), at, at});
    duration = std::max(duration, at);
    return true;
}

bool SequenceCore::AppendCallback(std::function<void()> callback) {
    return InsertCallback(duration, std::move(callback));
}

bool SequenceCore::PrependCallback(std::function<void()> callback) {
    return InsertCallback(0, std::move(callback));
}

void SequenceCore::Shift(float by) {
    for (auto& item : items_) {
        item.start += by;
        item.end += by;
    }
    duration += by;
    lastInsertTime_ += by;
}

bool SequenceCore::Startup() {
    // Stable insertion sort: few items, mostly in order already, and no buffer to allocate.
    for (size_t i = 1; i < items_.size(); ++i)
        for (size_t j = i; j > 0 && items_[j].start < items_[j - 1].start; --j)
            std::swap(items_[j], items_[j - 1]);
    cycleFresh_ = true;
    return true;
}

void SequenceCore::RenderChild(Item& item, float to, UpdateMode mode) {
    TweenCore& child = *item.tween;
    if (!child.active) return;
    // Time counts from the child's own start, and may be below 0 or past its end when a step
    // crosses an edge.
    child.GotoNested(to - item.start, mode);
}

void SequenceCore::Render(int cycle, float from, float to, UpdateMode mode) {
    if ((ease != Ease::Linear || HasCustomEase()) && duration > 0) {
        // The ease bends the timeline itself. One that dips, such as InBack, can put `to` behind
        // `from` and send a forward step into the backward branch.
        from = duration * EaseRatio(from / duration);
        to = duration * EaseRatio(to / duration);
    }
    const bool callbacks = mode == UpdateMode::Update;
    if (to >= from) {
        const bool fresh = cycleFresh_;
        cycleFresh_ = false;
        for (size_t i = 0; i < items_.size(); ++i) {
            Item& item = items_[i];
            if (item.start > to) break;  // sorted by start
            if (!item.tween) {
                // Strict after the first step, so a call-back at 1.0 fires when a step ends there
                // and not again when the next begins there.
                bool due = fresh ? item.start >= from : item.start > from;
                if (callbacks && due) Fire(item.callback);
            } else if (item.end >= from) {
                RenderChild(item, to, mode);
            }
            // A call-back may have killed this sequence.
            if (!active) return;
        }
    } else {
        // Call-backs run backwards only on the way back of a yoyo loop.
        const bool backCallbacks = callbacks && loopType == LoopType::Yoyo && (cycle & 1);
        for (size_t i = items_.size(); i-- > 0;) {
            Item& item = items_[i];
            if (item.start > from || item.end < to) continue;
            if (!item.tween) {
                // A call-back at the very end fired on the way out; the strict test keeps it from
                // firing again at the turn.
                if (backCallbacks && item.start < from) Fire(item.callback);
            } else {
                RenderChild(item, to, mode);
            }
            if (!active) return;
        }
    }
}

void SequenceCore::BeginCycle(bool forward) {
    // A yoyo loop goes on from where the children stand.
    if (loopType == LoopType::Yoyo) return;
    if (forward) {
        // Last first, so that the earliest item's start value is the one left showing.
        for (size_t i = items_.size(); i-- > 0;) {
            auto& t = items_[i].tween;
            if (t && t->active && t->moved) t->GotoNested(0, UpdateMode::Silent);
            if (!active) return;
        }
        // Makes call-backs at 0 due again in the new loop.
        cycleFresh_ = true;
    } else {
        // First to last here, so the latest item's end value is left showing.
        for (auto& item : items_) {
            auto& t = item.tween;
            if (t && t->active && t->moved) t->GotoNested(t->FullDuration(), UpdateMode::Silent);
            if (!active) return;
        }
    }
}

void SequenceCore::OnKilled(bool fireCallbacks) {
    for (auto& item : items_) {
        // Nested tweens are run by this sequence alone, so they end with it.
        if (item.tween) item.tween->KillInternal(fireCallbacks);
    }
}

}  // namespace eng::tween::detail
