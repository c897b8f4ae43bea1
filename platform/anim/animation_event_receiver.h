#pragma once
// Who takes animation events. An event names a function; it goes to every component of
// the playing object that implements AnimationEventReceiver (the engine's "call the
// method of that name"), and to every other component whose registered type has a method
// of that name (reflection method tables, as messages are delivered): a method without a
// parameter, or taking a whole number (intParameter), a number (floatParameter) or a text
// or enum name (stringParameter). A receiver says whether the name was one of its own; an
// event nobody takes is logged as a warning. AnimationEventTable is a ready-made receiver for
// components that prefer registering handlers by name.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/anim/animation_clip.h"

namespace eng {
class Component;
class GameObject;
template <class... Args>
class Event;
}  // namespace eng

namespace eng::anim {

class AnimationEventReceiver {
  public:
    virtual ~AnimationEventReceiver() = default;
    // True when `e.functionName` is one of this receiver's functions (it has run).
    virtual bool ReceiveAnimationEvent(const AnimationEvent& e) = 0;
};

// Handlers by function name; several per name run in the order they were added.
// Handlers belong to their instance: a copy (Instantiate) starts without them, so
// register them in Awake.
class AnimationEventTable : public AnimationEventReceiver {
  public:
    using Handler = std::function<void(const AnimationEvent&)>;

    AnimationEventTable() = default;
    AnimationEventTable(const AnimationEventTable&) : AnimationEventReceiver() {}
    AnimationEventTable& operator=(const AnimationEventTable&) { return *this; }

    void AddAnimationEventHandler(std::string functionName, Handler handler);
    void RemoveAnimationEventHandlers(std::string_view functionName);
    bool HasAnimationEventHandler(std::string_view functionName) const;

    bool ReceiveAnimationEvent(const AnimationEvent& e) override;

  private:
    std::vector<std::pair<std::string, Handler>> handlers_;
};

// Sends `e` to the receivers among `target`'s components, in component order. Returns
// how many took it; logs a warning naming the function and the object when none did. A
// receiver that throws is logged and the others still get the event.
int SendAnimationEvent(GameObject& target, const AnimationEvent& e);

namespace detail {
// Delivers an animator's queued events (to the receivers of its object, then `fired`); events
// that receivers queue meanwhile join the loop. A receiver that throws is logged and the rest go
// on. Returns false when a receiver destroyed `owner`: the caller must not touch it then.
bool DispatchPendingEvents(Component& owner,
                           std::vector<std::pair<AnimationClipPtr, AnimationEvent>>& pending,
                           Event<const AnimationEvent&>& fired);
}  // namespace detail

}  // namespace eng::anim
