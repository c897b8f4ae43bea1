#pragma once
// CustomAnimationEventTrigger: an animation event "OnAnimationEvent" on its object runs
// the call-back last handed to SetData (none at first: the event does nothing).
#include <functional>

#include "platform/core/behaviour.h"
#include "platform/reflect/type_builder.h"

namespace Brevik::Util {

class CustomAnimationEventTrigger : public eng::Behaviour {
  public:
    CustomAnimationEventTrigger() = default;
    // The copy starts without a call-back: it belongs to whoever set it.
    CustomAnimationEventTrigger(const CustomAnimationEventTrigger& other) : eng::Behaviour(other) {}
    CustomAnimationEventTrigger& operator=(const CustomAnimationEventTrigger&) = delete;

    void SetData(std::function<void()> callback) { callback_ = std::move(callback); }
    void OnAnimationEvent();

    static void Reflect(eng::reflect::TypeBuilder<CustomAnimationEventTrigger>& t);

  private:
    std::function<void()> callback_;
};

}  // namespace Brevik::Util
