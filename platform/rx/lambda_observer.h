#pragma once
// The subscriber made by Observable::Subscribe(handlers...), and the handle node that
// ends it. Kit-internal.
#include <concepts>
#include <exception>
#include <memory>
#include <utility>

#include "platform/rx/observer.h"
#include "platform/rx/subscription.h"

namespace eng::rx::detail {

struct IgnoreCompleted {
    void operator()() const {}
};
struct ReportError {
    void operator()(std::exception_ptr error) const { ReportUnhandledError(error); }
};

template <class T, class N, class E, class C>
class LambdaObserver final : public Observer<T> {
  public:
    LambdaObserver(N onNext, E onError, C onCompleted)
        : next_(std::move(onNext)),
          error_(std::move(onError)),
          completed_(std::move(onCompleted)) {}

    void OnNext(const T& value) override {
        if (stopped_) return;
        if constexpr (std::invocable<N&, const T&>)
            next_(value);
        else
            next_();
    }
    void OnError(std::exception_ptr error) override {
        if (stopped_) return;
        stopped_ = true;
        Detach();
        error_(std::move(error));
    }
    void OnCompleted() override {
        if (stopped_) return;
        stopped_ = true;
        Detach();
        completed_();
    }

    void Stop() { stopped_ = true; }
    bool stopped() const { return stopped_; }
    // Upstream to release when the stream ends (watched weakly: it owns this observer).
    void Watch(const std::shared_ptr<Disposable>& upstream) { upstream_ = upstream; }

  private:
    void Detach() {
        if (auto upstream = upstream_.lock()) upstream->Dispose();
        upstream_.reset();
    }

    N next_;
    E error_;
    C completed_;
    std::weak_ptr<Disposable> upstream_;
    bool stopped_ = false;
};

// What the subscriber's Subscription holds: stopping the observer first makes the end
// immediate, even in the middle of a delivery.
template <class O>
class SubscriptionNode final : public Disposable {
  public:
    SubscriptionNode(std::shared_ptr<O> observer, Subscription upstream)
        : observer_(std::move(observer)), upstream_(std::move(upstream)) {}
    void Dispose() override {
        observer_->Stop();
        upstream_.Dispose();
    }

  private:
    std::shared_ptr<O> observer_;
    Subscription upstream_;
};

}  // namespace eng::rx::detail
