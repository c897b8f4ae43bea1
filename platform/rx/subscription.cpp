/*
 * Turns clean-up actions into subscriptions and ties subscriptions to owners. The overloads for
 * components and game objects meet in one helper, which moves the target out of the caller's
 * handle into a destroy call-back; a null owner has no such moment, so the target is disposed on
 * the spot.
 */
#include "platform/rx/subscription.h"

#include <utility>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/rx/composite_disposable.h"

namespace eng::rx {

namespace {

class ActionDisposable final : public detail::Disposable {
  public:
    explicit ActionDisposable(std::function<void()> action) : action_(std::move(action)) {}
    void Dispose() override {
        // Emptied before the call, so a second Dispose, even one made from inside the action,
        // finds null and does nothing.
        if (auto action = std::exchange(action_, nullptr)) action();
    }

  private:
    std::function<void()> action_;
};

// The object's destroy call-backs own the subscription from here on. Call-backs added
// while the object is being destroyed would never run, so that case disposes at once.
void BindToObject(Object& owner, Subscription subscription) {
    if (owner.isBeingDestroyed()) {
        subscription.Dispose();
        return;
    }
    // std::function needs a copyable callable and Subscription is move-only, so the lambda holds
    // it through a shared_ptr.
    auto held = std::make_shared<Subscription>(std::move(subscription));
    owner.AddDestroyCallback([held] { held->Dispose(); });
}

}  // namespace

Subscription Subscription::Create(std::function<void()> onDispose) {
    return Subscription(std::make_shared<ActionDisposable>(std::move(onDispose)));
}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        // The new target is in place before the old one ends, so clean-up that reaches this handle
        // again meets the new subscription.
        auto old = std::exchange(target_, std::move(other.target_));
        if (old) old->Dispose();
    }
    return *this;
}

void Subscription::AddTo(CompositeDisposable& owner) && {
    owner.Add(std::move(*this));
}

void Subscription::AddTo(Component& owner) && {
    BindToObject(owner, std::move(*this));
}

void Subscription::AddTo(GameObject& owner) && {
    BindToObject(owner, std::move(*this));
}

void Subscription::AddTo(Component* owner) && {
    if (owner)
        BindToObject(*owner, std::move(*this));
    else
        Dispose();
}

void Subscription::AddTo(GameObject* owner) && {
    if (owner)
        BindToObject(*owner, std::move(*this));
    else
        Dispose();
}

}  // namespace eng::rx
