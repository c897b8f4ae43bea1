#pragma once
// Sequence: a timeline of tweens, intervals and call-backs, played as one tween (delay,
// loops, ease, controls). Nested tweens are run by the sequence alone; their own delay
// shifts their place in the timeline, endless loops become one. A sequence can be
// built until it first plays. Times are exact: an item at t runs when the play head
// passes t (call-backs at 0 when the sequence starts). A sequence's own ease defaults to
// Linear; Incremental loops play as Restart. Internal call-backs run while playing (and
// on the way back of a yoyo), not on jumps (Goto, Rewind, Complete without callbacks).
#include <functional>

#include "platform/tween/sequence_core.h"
#include "platform/tween/tween_handle.h"

namespace eng::tween {

class Sequence : public detail::TweenHandle<Sequence> {
  public:
    using TweenHandle::TweenHandle;

    operator Tween() const { return Tween(lockCore()); }  // NOLINT: any tween

    // At the end of the timeline.
    Sequence& Append(const Tween& tween) {
        return Edit([&](auto& s) { s.Append(tween.lockCore()); });
    }
    // At the start of the last appended or inserted item.
    Sequence& Join(const Tween& tween) {
        return Edit([&](auto& s) { s.Join(tween.lockCore()); });
    }
    // At `at` seconds (overlaps are allowed).
    Sequence& Insert(float at, const Tween& tween) {
        return Edit([&](auto& s) { s.Insert(at, tween.lockCore()); });
    }
    // At 0, everything else moving later by the tween's length.
    Sequence& Prepend(const Tween& tween) {
        return Edit([&](auto& s) { s.Prepend(tween.lockCore()); });
    }
    Sequence& AppendInterval(float seconds) {
        return Edit([&](auto& s) { s.AppendInterval(seconds); });
    }
    Sequence& PrependInterval(float seconds) {
        return Edit([&](auto& s) { s.PrependInterval(seconds); });
    }
    Sequence& AppendCallback(std::function<void()> fn) {
        return Edit([&](auto& s) { s.AppendCallback(std::move(fn)); });
    }
    Sequence& InsertCallback(float at, std::function<void()> fn) {
        return Edit([&](auto& s) { s.InsertCallback(at, std::move(fn)); });
    }
    Sequence& PrependCallback(std::function<void()> fn) {
        return Edit([&](auto& s) { s.PrependCallback(std::move(fn)); });
    }

  private:
    template <class Fn>
    Sequence& Edit(Fn&& fn) {
        if (auto* c = Live()) fn(static_cast<detail::SequenceCore&>(*c));
        return *this;
    }
};

}  // namespace eng::tween
