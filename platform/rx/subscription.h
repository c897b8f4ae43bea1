#pragma once
// Subscription: the owning handle of one subscription (or of any clean-up). Destroying
// or disposing it ends the subscription; Dispose is idempotent. Move-only.
#include <functional>
#include <memory>

namespace eng {
class Component;
class GameObject;
}  // namespace eng

namespace eng::rx {

class CompositeDisposable;

namespace detail {
// What a Subscription ends. Dispose must be idempotent and must not throw.
class Disposable {
  public:
    virtual ~Disposable() = default;
    virtual void Dispose() = 0;
};
}  // namespace detail

class [[nodiscard]] Subscription {
  public:
    Subscription() noexcept = default;
    explicit Subscription(std::shared_ptr<detail::Disposable> target) noexcept
        : target_(std::move(target)) {}
    // A subscription that runs `onDispose` once, at the first Dispose (it must not throw).
    static Subscription Create(std::function<void()> onDispose);

    Subscription(Subscription&& other) noexcept = default;
    // Takes the other subscription and then disposes the one held before.
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Dispose(); }

    void Dispose() noexcept {
        if (auto target = std::move(target_)) target->Dispose();
    }
    // True once disposed through this handle (or when it never held anything).
    bool IsDisposed() const noexcept { return !target_; }

    // Hands the subscription to an owner that disposes it when it ends.
    void AddTo(CompositeDisposable& owner) &&;
    // Disposed when `owner` is destroyed (a component also when its object is).
    void AddTo(Component& owner) &&;
    void AddTo(GameObject& owner) &&;
    // Null owner: disposed at once.
    void AddTo(Component* owner) &&;
    void AddTo(GameObject* owner) &&;

    // For the kit's operators: the shared target, to be watched weakly.
    const std::shared_ptr<detail::Disposable>& Target() const noexcept { return target_; }

  private:
    std::shared_ptr<detail::Disposable> target_;
};

}  // namespace eng::rx
