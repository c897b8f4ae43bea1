#pragma once
// ReactiveProperty<T>: a value with a change stream. A subscriber gets the current
// value at once, then each change; setting an equal value notifies nobody (types
// without operator== always notify), SetValueAndForceNotify always does. A value set
// from inside a notification reaches the rest of the outer notification as the newest
// value. IReadOnlyReactiveProperty<T> is the read-only view (a copyable handle that
// stays valid after the property is gone). Dispose completes the subscribers;
// destruction drops them silently.
#include <concepts>
#include <memory>
#include <utility>

#include "platform/rx/subject.h"

namespace eng::rx {
namespace detail {

template <class T>
class PropertyCore final : public SubjectCore<T> {
  public:
    explicit PropertyCore(T value) : value(std::move(value)) {}
    T value;

  protected:
    void OnSubscribed(typename SubjectCore<T>::Link& link) override {
        this->links_.Hold([&] {
            if (link.alive) link.observer->OnNext(value);
        });
    }
};

}  // namespace detail

template <class T>
class IReadOnlyReactiveProperty : public Observable<T> {
  public:
    const T& Value() const { return core_->value; }
    bool HasObservers() const { return core_->HasObservers(); }

  protected:
    explicit IReadOnlyReactiveProperty(std::shared_ptr<detail::PropertyCore<T>> core)
        : Observable<T>(core), core_(std::move(core)) {}

    std::shared_ptr<detail::PropertyCore<T>> core_;
};

template <class T>
class ReactiveProperty : public IReadOnlyReactiveProperty<T> {
  public:
    ReactiveProperty() requires std::default_initializable<T> : ReactiveProperty(T{}) {}
    explicit ReactiveProperty(T initial)
        : IReadOnlyReactiveProperty<T>(
              std::make_shared<detail::PropertyCore<T>>(std::move(initial))) {}
    ReactiveProperty(const ReactiveProperty&) = delete;
    ReactiveProperty& operator=(const ReactiveProperty&) = delete;
    ~ReactiveProperty() { this->core_->Dispose(); }

    void SetValue(T value) {
        auto core = this->core_;
        if constexpr (std::equality_comparable<T>) {
            if (core->value == value) return;
        }
        core->value = std::move(value);
        core->OnNext(core->value);
    }
    void SetValueAndForceNotify(T value) {
        auto core = this->core_;
        core->value = std::move(value);
        core->OnNext(core->value);
    }

    IReadOnlyReactiveProperty<T> AsReadOnly() const { return *this; }
    void Dispose() { this->core_->OnCompleted(); }
};

}  // namespace eng::rx
