#include "foundation/resources/delayed_despawns.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/game_object.h"
#include "platform/runtime/runtime.h"

namespace Brevik::Core {

DelayedDespawns::Index DelayedDespawns::NewNode() {
    if (free_ != kNone) {
        const Index i = free_;
        free_ = nodes_[i].next;
        nodes_[i].next = kNone;
        return i;
    }
    nodes_.emplace_back();
    return static_cast<Index>(nodes_.size() - 1);
}

void DelayedDespawns::FreeNode(Index i) {
    Node& n = nodes_[i];
    n.instance.reset();
    n.key = nullptr;
    n.live = false;
    n.prev = kNone;
    n.next = free_;
    free_ = i;
}

void DelayedDespawns::Link(Index i) {
    Node& n = nodes_[i];
    Index& head = heads_[Bucket(n.key)];
    n.prev = kNone;
    n.next = head;
    if (head != kNone) nodes_[head].prev = i;
    head = i;
}

void DelayedDespawns::Unlink(Index i) {
    Node& n = nodes_[i];
    if (n.prev != kNone)
        nodes_[n.prev].next = n.next;
    else
        heads_[Bucket(n.key)] = n.next;
    if (n.next != kNone) nodes_[n.next].prev = n.prev;
    n.prev = n.next = kNone;
}

bool DelayedDespawns::Later(Index a, Index b) const {
    const Node& x = nodes_[a];
    const Node& y = nodes_[b];
    return x.deadline != y.deadline ? x.deadline > y.deadline : x.seq > y.seq;
}

void DelayedDespawns::PushRealtime(Index i) {
    realtimeHeap_.push_back(i);
    std::push_heap(realtimeHeap_.begin(), realtimeHeap_.end(),
                   [this](Index a, Index b) { return Later(a, b); });
}

void DelayedDespawns::AddScaled(Index i, std::int64_t frame, float firstStep) {
    // Only the newest group can be of this frame (an Update skips it, so its counter
    // still holds its first step); a different first step (a fixed step's time) opens
    // another one. The newest group's run ends the slots, so it grows in place.
    if (groups_.empty() || groups_.back().frame != frame || groups_.back().counter != firstStep) {
        Group g;
        g.frame = frame;
        g.counter = firstStep;
        g.begin = g.end = slots_.size();
        groups_.push_back(g);
    }
    Group& g = groups_.back();
    const float seconds = nodes_[i].seconds;
    const auto first = slots_.begin() + static_cast<std::ptrdiff_t>(g.begin);
    auto at = std::upper_bound(first, slots_.end(), seconds,
                               [this](float s, Index n) { return s < nodes_[n].seconds; });
    slots_.insert(at, i);
    ++g.end;
    ++slotsInUse_;
}

void DelayedDespawns::CompactSlots() {
    // Runs shrink from their fronts and groups leave out of order: close the gaps once
    // they are the larger part, so the storage stays within twice what waits.
    if (slotsInUse_ == 0) {
        slots_.clear();
        return;
    }
    if (slots_.size() < 64 || slots_.size() < 2 * slotsInUse_) return;
    std::size_t out = 0;
    for (Group& g : groups_) {
        const std::size_t n = g.end - g.begin;
        std::copy(slots_.begin() + static_cast<std::ptrdiff_t>(g.begin),
                  slots_.begin() + static_cast<std::ptrdiff_t>(g.end),
                  slots_.begin() + static_cast<std::ptrdiff_t>(out));
        g.begin = out;
        g.end = out + n;
        out += n;
    }
    slots_.resize(out);
}

void DelayedDespawns::Add(eng::GameObject* instance, float seconds, bool realtime) {
    eng::Runtime* rt = eng::Runtime::Current();
    if (rt == nullptr || instance == nullptr) return;
    const eng::Time& time = rt->time();
    double deadline = 0;
    if (realtime) {
        deadline = time.realtimeSinceStartupAsDouble() + seconds;
        if (time.realtimeSinceStartupAsDouble() >= deadline) {
            Finish(eng::Ref<eng::GameObject>(instance), true);
            return;
        }
    } else if (0.0f >= seconds) {
        Finish(eng::Ref<eng::GameObject>(instance), false);
        return;
    }
    const Index i = NewNode();
    Node& n = nodes_[i];
    n.instance = eng::Ref<eng::GameObject>(instance);
    n.key = instance;
    n.seq = nextSeq_++;
    n.addedFrame = time.frameCount();
    n.realtime = realtime;
    n.live = true;
    ++pending_;
    Link(i);
    if (realtime) {
        // A NaN deadline is never reached.
        n.deadline = std::isnan(deadline) ? std::numeric_limits<double>::infinity() : deadline;
        PushRealtime(i);
    } else {
        // NaN seconds end at the first step: no counter is below them.
        n.seconds = std::isnan(seconds) ? -std::numeric_limits<float>::infinity() : seconds;
        AddScaled(i, n.addedFrame, 0.0f + time.deltaTime());
    }
}

void DelayedDespawns::Finish(eng::Ref<eng::GameObject> target, bool realtime) {
    if (eng::GameObject* go = target.get(); go != nullptr && !go->isBeingDestroyed() && handler_)
        handler_(*go, realtime);
}

void DelayedDespawns::Update() {
    eng::Runtime* rt = eng::Runtime::Current();
    if (rt == nullptr) return;
    const eng::Time& time = rt->time();
    const std::int64_t frame = time.frameCount();
    const float step = time.deltaTime();
    const double now = time.realtimeSinceStartupAsDouble();
    const auto later = [this](Index a, Index b) { return Later(a, b); };

    due_.clear();
    while (!realtimeHeap_.empty()) {
        const Index top = realtimeHeap_.front();
        const Node& n = nodes_[top];
        if (n.live && !(now >= n.deadline)) break;
        std::pop_heap(realtimeHeap_.begin(), realtimeHeap_.end(), later);
        realtimeHeap_.pop_back();
        if (!n.live)
            FreeNode(top);
        else if (n.addedFrame == frame)
            deferred_.push_back(top);  // a clock that moves within the frame: next frame
        else
            due_.push_back(top);
    }
    for (const Index i : deferred_) PushRealtime(i);
    deferred_.clear();

    for (Group& g : groups_) {
        if (g.frame == frame) continue;
        while (g.begin < g.end) {
            const Index i = slots_[g.begin];
            const Node& n = nodes_[i];
            if (!n.live) {
                ++g.begin;
                --slotsInUse_;
                FreeNode(i);
                continue;
            }
            if (g.counter < n.seconds) break;
            ++g.begin;
            --slotsInUse_;
            due_.push_back(i);
        }
        if (g.begin < g.end) g.counter += step;
    }
    std::erase_if(groups_, [](const Group& g) { return g.begin >= g.end; });
    CompactSlots();

    if (due_.empty()) return;
    std::sort(due_.begin(), due_.end(),
              [this](Index a, Index b) { return nodes_[a].seq < nodes_[b].seq; });
    const std::uint64_t clears = clears_;
    // By index: a handler may cancel a later one, add entries (they start next frame) or
    // clear everything.
    for (std::size_t k = 0; k < due_.size() && clears_ == clears; ++k) {
        const Index i = due_[k];
        Node& n = nodes_[i];
        if (!n.live) {
            FreeNode(i);
            continue;
        }
        eng::Ref<eng::GameObject> target = std::move(n.instance);
        const bool realtime = n.realtime;
        Unlink(i);
        --pending_;
        FreeNode(i);
        Finish(std::move(target), realtime);
    }
    due_.clear();
}

void DelayedDespawns::Cancel(const eng::GameObject* instance) {
    if (instance == nullptr) return;
    // Unlinked and marked, not freed: its group or the heap lets it go in its turn.
    for (Index i = heads_[Bucket(instance)]; i != kNone;) {
        Node& n = nodes_[i];
        const Index next = n.next;
        if (n.key == instance) {
            Unlink(i);
            n.live = false;
            n.instance.reset();
            --pending_;
        }
        i = next;
    }
}

void DelayedDespawns::Clear() {
    ++clears_;
    nodes_.clear();
    free_ = kNone;
    heads_.fill(kNone);
    groups_.clear();
    slots_.clear();
    slotsInUse_ = 0;
    realtimeHeap_.clear();
    due_.clear();
    deferred_.clear();
    pending_ = 0;
}

}  // namespace Brevik::Core
