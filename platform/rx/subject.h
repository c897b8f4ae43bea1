#pragma once
// Subject<T>: a stream you push into. Every current subscriber gets each value, in
// subscription order. Subscribing or disposing during a delivery is safe: a subscriber
// added during a delivery gets the next value, not the one in flight; a disposed one
// gets nothing more. OnNext from inside a delivery delivers at once (nested).
// After OnError or OnCompleted, new subscribers get that end at once.
// Dispose (and destruction) drop every subscriber without telling them.
#include <concepts>
#include <exception>
#include <memory>
#include <utility>

#include "platform/rx/live_list.h"
#include "platform/rx/observable.h"

namespace eng::rx {
namespace detail {

template <class T>
class SubjectCore : public Source<T>, public std::enable_shared_from_this<SubjectCore<T>> {
  public:
    struct Link final : Disposable {
        Link(std::shared_ptr<Observer<T>> o, std::weak_ptr<SubjectCore> c)
            : observer(std::move(o)), core(std::move(c)) {}
        void Dispose() override {
            if (!alive) return;
            alive = false;
            if (auto c = core.lock()) c->links_.NodeKilled(*this);
        }
        std::shared_ptr<Observer<T>> observer;
        std::weak_ptr<SubjectCore> core;
        bool alive = true;
        std::size_t liveSlot = 0;
    };

    Subscription Subscribe(const std::shared_ptr<Observer<T>>& observer) override {
        switch (state_) {
            case State::Active: {
                auto link = std::make_shared<Link>(observer, this->weak_from_this());
                links_.Add(link);
                OnSubscribed(*link);
                return Subscription(std::move(link));
            }
            case State::Failed:
                observer->OnError(error_);
                return {};
            case State::Completed:
                observer->OnCompleted();
                return {};
            case State::Disposed:
                return {};
        }
        return {};
    }

    void OnNext(const T& value) {
        if (state_ != State::Active) return;
        links_.ForEach([&](Link& link) { link.observer->OnNext(value); });
    }

    void OnError(std::exception_ptr error) {
        if (state_ != State::Active) return;
        state_ = State::Failed;
        error_ = error;
        links_.ForEach([&](Link& link) {
            link.alive = false;
            links_.NodeKilled(link);
            link.observer->OnError(error);
        });
    }

    void OnCompleted() {
        if (state_ != State::Active) return;
        state_ = State::Completed;
        links_.ForEach([&](Link& link) {
            link.alive = false;
            links_.NodeKilled(link);
            link.observer->OnCompleted();
        });
    }

    void Dispose() {
        if (state_ == State::Disposed) return;
        state_ = State::Disposed;
        error_ = nullptr;
        links_.KillAll();
    }

    bool HasObservers() const { return state_ == State::Active && links_.AnyAlive(); }
    bool IsDisposed() const { return state_ == State::Disposed; }

  protected:
    // Runs right after a subscriber joined (a property gives its value here).
    virtual void OnSubscribed(Link&) {}

    enum class State { Active, Completed, Failed, Disposed };
    LiveList<Link> links_;
    State state_ = State::Active;
    std::exception_ptr error_;
};

}  // namespace detail

template <class T>
class Subject : public Observable<T> {
  public:
    Subject() : Subject(std::make_shared<detail::SubjectCore<T>>()) {}
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;
    ~Subject() { core_->Dispose(); }

    // The core is held for the call: a subscriber may destroy this subject.
    void OnNext(const T& value) {
        auto core = core_;
        core->OnNext(value);
    }
    void OnNext() requires std::same_as<T, Unit> { OnNext(Unit{}); }
    void OnError(std::exception_ptr error) {
        auto core = core_;
        core->OnError(std::move(error));
    }
    template <class E>
    requires std::derived_from<E, std::exception>
    void OnError(E error) { OnError(std::make_exception_ptr(std::move(error))); }
    void OnCompleted() {
        auto core = core_;
        core->OnCompleted();
    }

    bool HasObservers() const { return core_->HasObservers(); }
    void Dispose() { core_->Dispose(); }
    bool IsDisposed() const { return core_->IsDisposed(); }

  private:
    explicit Subject(std::shared_ptr<detail::SubjectCore<T>> core)
        : Observable<T>(core), core_(std::move(core)) {}

    std::shared_ptr<detail::SubjectCore<T>> core_;
};

}  // namespace eng::rx
