#include "foundation/resources/delayed_despawns.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/runtime/runtime.h"

namespace Brevik::Core {

void DelayedDespawns::Add(eng::GameObject* instance, float seconds, bool realtime) {
    eng::Runtime* rt = eng::Runtime::Current();
    if (rt == nullptr || instance == nullptr) return;
    const eng::Time& time = rt->time();
    Entry e;
    e.instance = eng::Ref<eng::GameObject>(instance);
    e.key = instance;
    e.seconds = seconds;
    e.realtime = realtime;
    e.addedFrame = time.frameCount();
    if (realtime) {
        e.deadline = time.realtimeSinceStartupAsDouble() + seconds;
        if (time.realtimeSinceStartupAsDouble() >= e.deadline) {
            Finish(e);
            return;
        }
    } else {
        if (e.counter >= e.seconds) {
            Finish(e);
            return;
        }
        e.counter += time.deltaTime();
    }
    ++keyCounts_[Bucket(e.key)];
    entries_.push_back(std::move(e));
}

void DelayedDespawns::Finish(Entry& e) {
    e.done = true;
    eng::Ref<eng::GameObject> target = std::move(e.instance);
    e.instance.reset();
    if (eng::GameObject* go = target.get(); go != nullptr && !go->isBeingDestroyed() && handler_)
        handler_(*go, e.realtime);
}

void DelayedDespawns::Update() {
    eng::Runtime* rt = eng::Runtime::Current();
    if (rt == nullptr) return;
    const eng::Time& time = rt->time();
    const std::int64_t frame = time.frameCount();
    // By index: a handler may add entries (they start next frame).
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.done || e.addedFrame == frame) continue;
        if (!e.instance) {
            e.done = true;
            continue;
        }
        if (e.realtime) {
            if (time.realtimeSinceStartupAsDouble() >= e.deadline) {
                Entry copy = std::move(e);
                e.done = true;
                Finish(copy);
            }
        } else if (e.counter < e.seconds) {
            e.counter += time.deltaTime();
        } else {
            Entry copy = std::move(e);
            e.done = true;
            Finish(copy);
        }
    }
    std::erase_if(entries_, [this](const Entry& e) {
        if (e.done) --keyCounts_[Bucket(e.key)];
        return e.done;
    });
}

void DelayedDespawns::Cancel(const eng::GameObject* instance) {
    if (instance == nullptr || keyCounts_[Bucket(instance)] == 0) return;
    // Marked, not erased: Update may be walking the list (a handler despawns).
    for (Entry& e : entries_)
        if (e.key == instance && !e.done) {
            e.done = true;
            e.instance.reset();
        }
}

void DelayedDespawns::Clear() {
    entries_.clear();
    keyCounts_.fill(0);
}

std::size_t DelayedDespawns::pendingCount() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.done; }));
}

}  // namespace Brevik::Core
