/*
 * Builds streams lazily: most operators only store their source and function in a Create closure,
 * and subscribing runs that closure to make a fresh sink and subscribe it to the source. Subscribe
 * calls travel up the chain this way, while values, errors and completion come back down through
 * `down_` until they reach the subscriber's observer. A sink checks `done_` on entry and sets it
 * before sending an end, so nothing follows the end. A sink that ends the stream itself also
 * disposes its upstream, and Attach does this for a sink that ended while still subscribing.
 * Nothing here locks, so a chain must not receive calls from two threads at once.
 */
#pragma once
// Implementation of Observable and its operators; include observable.h instead.
#include <cstddef>
#include <functional>
#include <optional>

#include "platform/rx/composite_disposable.h"
#include "platform/rx/lambda_observer.h"
#include "platform/rx/observable.h"

namespace eng::rx {
namespace detail {

// One function object serves all subscribers of the observable, so state changed inside it would
// be shared between them. The operators keep their counters and last values in the sink instead,
// which is made anew for each subscription.
template <class T, class F>
class FunctionSource final : public Source<T> {
  public:
    explicit FunctionSource(F fn) : fn_(std::move(fn)) {}
    Subscription Subscribe(const std::shared_ptr<Observer<T>>& observer) override {
        return fn_(observer);
    }

  private:
    F fn_;
};

// Subscriptions ended together; anything added after the end is ended at once.
class Group final : public Disposable {
  public:
    void Add(Subscription subscription) { items_.Add(std::move(subscription)); }
    void Dispose() override { items_.Dispose(); }

  private:
    CompositeDisposable items_;
};

// An operator's observer: forwards to `down_` and can release its upstream when it
// ends the stream itself. The upstream is watched weakly because it owns the sink.
template <class In, class Out>
class Sink : public Observer<In> {
  public:
    explicit Sink(std::shared_ptr<Observer<Out>> down) : down_(std::move(down)) {}

    // Here the source has ended by itself, so the end is passed on without disposing the upstream.
    // The flag goes up before the call, so whatever the source sends from inside the handler is
    // dropped.
    void OnError(std::exception_ptr error) override {
        if (done_) return;
        done_ = true;
        down_->OnError(std::move(error));
    }
    void OnCompleted() override {
        if (done_) return;
        done_ = true;
        down_->OnCompleted();
    }

    bool done() const { return done_; }
    void Watch(const std::shared_ptr<Disposable>& upstream) { upstream_ = upstream; }

  protected:
    // For an end decided by the sink while the source could still send. It does not test `done_`,
    // so callers must do that first or `down_` could be told of two ends. The upstream is disposed
    // before `down_` hears of the end.
    void Complete() {
        done_ = true;
        Detach();
        down_->OnCompleted();
    }
    void Fail(std::exception_ptr error) {
        done_ = true;
        Detach();
        down_->OnError(std::move(error));
    }
    void Detach() {
        // The lock keeps the upstream alive for the length of Dispose. It gives null when the sink
        // ends inside its own subscribe call, because Watch has not run yet; Attach then does the
        // release.
        if (auto upstream = upstream_.lock()) upstream->Dispose();
        upstream_.reset();
    }

    std::shared_ptr<Observer<Out>> down_;
    bool done_ = false;

  private:
    std::weak_ptr<Disposable> upstream_;
};

// Subscribes `sink` to `source`; a sink that ended during the subscribe call (a value
// given at once) releases its upstream right away.
template <class In, class S>
Subscription Attach(const Observable<In>& source, const std::shared_ptr<S>& sink) {
    Subscription upstream = source.Subscribe(std::shared_ptr<Observer<In>>(sink));
    // With StartWith(5) followed by Take(1), the 5 arrives inside the Subscribe call above:
    // TakeSink sets `done_`, finds no upstream to dispose, and the release happens here.
    if (sink->done())
        upstream.Dispose();
    else
        sink->Watch(upstream.Target());
    return upstream;
}

template <class T, class U, class F>
class SelectSink final : public Sink<T, U> {
  public:
    SelectSink(std::shared_ptr<Observer<U>> down, F selector)
        : Sink<T, U>(std::move(down)), selector_(std::move(selector)) {}
    void OnNext(const T& value) override {
        if (this->done_) return;
        // Holds the result outside the try block, so that only the selector's exceptions become
        // OnError and those thrown by `down_` pass through to the producer. Being optional, it
        // does not need U to be default constructible.
        std::optional<U> result;
        try {
            result.emplace(std::invoke(selector_, value));
        } catch (...) {
            this->Fail(std::current_exception());
            return;
        }
        this->down_->OnNext(*result);
    }

  private:
    F selector_;
};

template <class T, class P>
class WhereSink final : public Sink<T, T> {
  public:
    WhereSink(std::shared_ptr<Observer<T>> down, P predicate)
        : Sink<T, T>(std::move(down)), predicate_(std::move(predicate)) {}
    void OnNext(const T& value) override {
        if (this->done_) return;
        bool pass = false;
        try {
            // The cast also accepts predicates whose result converts to bool only explicitly, such
            // as an optional or a smart pointer. As in SelectSink, the delivery stays outside the
            // try block.
            pass = static_cast<bool>(std::invoke(predicate_, value));
        } catch (...) {
            this->Fail(std::current_exception());
            return;
        }
        if (pass) this->down_->OnNext(value);
    }

  private:
    P predicate_;
};

template <class T, class P>
class TakeWhileSink final : public Sink<T, T> {
  public:
    TakeWhileSink(std::shared_ptr<Observer<T>> down, P predicate)
        : Sink<T, T>(std::move(down)), predicate_(std::move(predicate)) {}
    void OnNext(const T& value) override {
        if (this->done_) return;
        bool pass = false;
        try {
            pass = static_cast<bool>(std::invoke(predicate_, value));
        } catch (...) {
            this->Fail(std::current_exception());
            return;
        }
        // The value that fails the test is not sent. For "less than 3" over 1, 2, 3, 1 the
        // subscriber gets 1 and 2, then completion at the 3, and the last 1 is never tested.
        if (pass)
            this->down_->OnNext(value);
        else
            this->Complete();
    }

  private:
    P predicate_;
};

template <class T>
class TakeSink final : public Sink<T, T> {
  public:
    TakeSink(std::shared_ptr<Observer<T>> down, int count)
        : Sink<T, T>(std::move(down)), remaining_(count) {}
    void OnNext(const T& value) override {
        if (this->done_) return;
        // Counted before delivery, so a value sent from inside the delivery uses up a place too.
        // With a count of 2, the first value leaves 1 and is forwarded; the second leaves 0 and
        // takes the ending path below.
        if (--remaining_ > 0) {
            this->down_->OnNext(value);
            return;
        }
        // Ended before the last value goes out, so values sent from inside its
        // delivery are not taken.
        this->done_ = true;
        this->Detach();
        this->down_->OnNext(value);
        this->down_->OnCompleted();
    }

  private:
    int remaining_;
};

// Differs from TakeSink with a count of 1 only in how an empty stream ends: that one completes,
// this one gives NoValueError.
template <class T>
class FirstSink final : public Sink<T, T> {
  public:
    using Sink<T, T>::Sink;
    void OnNext(const T& value) override {
        if (this->done_) return;
        // Set before anything is sent, so a source that completes after its value is not taken for
        // an empty one by OnCompleted below.
        this->done_ = true;
        this->Detach();
        this->down_->OnNext(value);
        this->down_->OnCompleted();
    }
    void OnCompleted() override {
        if (this->done_) return;
        this->done_ = true;
        this->down_->OnError(std::make_exception_ptr(NoValueError()));
    }
};

template <class T>
class SkipSink final : public Sink<T, T> {
  public:
    SkipSink(std::shared_ptr<Observer<T>> down, int count)
        : Sink<T, T>(std::move(down)), remaining_(count) {}
    void OnNext(const T& value) override {
        if (this->done_) return;
        // With a count of 2, the values 7, 8, 9 bring the counter to 1, then 0, and 9 is the first
        // one forwarded. An error or completion during the skipped part still passes at once.
        if (remaining_ > 0) {
            --remaining_;
            return;
        }
        this->down_->OnNext(value);
    }

  private:
    int remaining_;
};

template <class T>
class DistinctSink final : public Sink<T, T> {
  public:
    using Sink<T, T>::Sink;
    void OnNext(const T& value) override {
        if (this->done_) return;
        // Compares with the previous value only, so 1, 1, 2, 1 gives 1, 2, 1. The first value
        // passes because `last_` is still empty.
        if (last_ && *last_ == value) return;
        // Stored before delivery, so a value sent from inside the delivery is compared with this
        // one and not with the one before it.
        last_ = value;
        this->down_->OnNext(value);
    }

  private:
    std::optional<T> last_;
};

// Full lists go out and come back to a pool, so steady state allocates nothing.
template <class T>
class BufferSink final : public Sink<T, std::vector<T>> {
  public:
    BufferSink(std::shared_ptr<Observer<std::vector<T>>> down, int count, int skip)
        : Sink<T, std::vector<T>>(std::move(down)),
          count_(static_cast<std::size_t>(count)),
          skip_(skip) {}

    void OnNext(const T& value) override {
        if (this->done_) return;
        // `untilNext_` counts the values left before a new list starts. Count 2 and skip 3 over 1,
        // 2, 3, 4: the 1 opens a list, the 2 fills it, the 3 finds no open list and is dropped,
        // and the 4 opens the next. With a skip below the count, several lists are open at once
        // and share values.
        if (untilNext_ == 0) {
            active_.push_back(TakeSpare());
            untilNext_ = skip_;
        }
        --untilNext_;
        for (auto& list : active_) list.push_back(value);
        // Lists open at different values and grow together, so the front one is the oldest and
        // longest, and at most one fills per value.
        if (!active_.empty() && active_.front().size() >= count_) {
            // Taken out first: values sent from inside the delivery start fresh lists.
            std::vector<T> full = std::move(active_.front());
            active_.erase(active_.begin());
            this->down_->OnNext(full);
            // Clearing keeps the capacity, which is what makes the list worth returning to the
            // pool. The subscriber sees it by reference, so it must copy what it wants to keep
            // after the call.
            full.clear();
            spare_.push_back(std::move(full));
        }
    }
    // Count 3 and skip 1 over 1, 2, 3, 4 sends [1,2,3] and [2,3,4] as they fill, then [3,4] and
    // [4] here, oldest first. OnError is inherited, so an error drops the unfilled lists.
    void OnCompleted() override {
        if (this->done_) return;
        this->done_ = true;
        std::vector<std::vector<T>> rest = std::move(active_);
        active_.clear();
        for (auto& list : rest)
            if (!list.empty()) this->down_->OnNext(list);
        this->down_->OnCompleted();
    }

  private:
    std::vector<T> TakeSpare() {
        if (spare_.empty()) {
            std::vector<T> list;
            list.reserve(count_);
            return list;
        }
        std::vector<T> list = std::move(spare_.back());
        spare_.pop_back();
        return list;
    }

    std::size_t count_;
    int skip_;
    int untilNext_ = 0;
    std::vector<std::vector<T>> active_;
    std::vector<std::vector<T>> spare_;
};

// One sink receives from all the sources, so a single completion must not end the stream, while a
// single error must.
template <class T>
class MergeSink final : public Sink<T, T> {
  public:
    MergeSink(std::shared_ptr<Observer<T>> down, std::size_t sources)
        : Sink<T, T>(std::move(down)), remaining_(sources) {}
    void OnNext(const T& value) override {
        if (!this->done_) this->down_->OnNext(value);
    }
    void OnError(std::exception_ptr error) override {
        if (this->done_) return;
        // Fail rather than the inherited handling, because the other sources are still running and
        // have to be disposed.
        this->Fail(std::move(error));
    }
    void OnCompleted() override {
        if (this->done_) return;
        // Relies on each source completing at most once. A source that never completes, such as a
        // default-constructed Observable, keeps the merged stream open.
        if (--remaining_ == 0) {
            this->done_ = true;
            this->down_->OnCompleted();
        }
    }

  private:
    std::size_t remaining_;
};

template <class T, class N, class E, class C>
Subscription SubscribeWith(const Observable<T>& source, N onNext, E onError, C onCompleted) {
    using O = LambdaObserver<T, N, E, C>;
    auto observer =
        std::make_shared<O>(std::move(onNext), std::move(onError), std::move(onCompleted));
    Subscription upstream = source.Subscribe(std::shared_ptr<Observer<T>>(observer));
    // A stream that ended during the subscribe call could not release its upstream itself, as
    // Watch comes later. The caller then gets an empty Subscription, with nothing left to hold.
    if (observer->stopped()) {
        upstream.Dispose();
        return {};
    }
    observer->Watch(upstream.Target());
    return Subscription(
        std::make_shared<SubscriptionNode<O>>(std::move(observer), std::move(upstream)));
}

template <class T>
Observable<T> Completed() {
    return Observable<T>::Create([](const std::shared_ptr<Observer<T>>& down) {
        down->OnCompleted();
        return Subscription();
    });
}

}  // namespace detail

template <class T>
template <class F>
Observable<T> Observable<T>::Create(F subscribe) {
    return Observable(std::make_shared<detail::FunctionSource<T, F>>(std::move(subscribe)));
}

template <class T>
Subscription Observable<T>::Subscribe(const std::shared_ptr<Observer<T>>& observer) const {
    // Without a source the observer is dropped unused: it gets no value, no error and no
    // completion.
    if (!source_) return {};
    // Kept for the call: a value given at once may destroy the owner of this observable.
    auto source = source_;
    return source->Subscribe(observer);
}

template <class T>
template <NextHandler<T> N>
Subscription Observable<T>::Subscribe(N onNext) const {
    return detail::SubscribeWith(*this, std::move(onNext), detail::ReportError{},
                                 detail::IgnoreCompleted{});
}

template <class T>
template <NextHandler<T> N, ErrorOrCompletedHandler X>
Subscription Observable<T>::Subscribe(N onNext, X onErrorOrCompleted) const {
    // The error handler is tested first, so a callable that accepts both forms, such as a variadic
    // generic lambda, is used for errors and completion is ignored.
    if constexpr (ErrorHandler<X>)
        return detail::SubscribeWith(*this, std::move(onNext), std::move(onErrorOrCompleted),
                                     detail::IgnoreCompleted{});
    else
        return detail::SubscribeWith(*this, std::move(onNext), detail::ReportError{},
                                     std::move(onErrorOrCompleted));
}

template <class T>
template <NextHandler<T> N, ErrorHandler E, CompletedHandler C>
Subscription Observable<T>::Subscribe(N onNext, E onError, C onCompleted) const {
    return detail::SubscribeWith(*this, std::move(onNext), std::move(onError),
                                 std::move(onCompleted));
}

template <class T>
template <class F>
auto Observable<T>::Select(F selector) const {
    using U = std::decay_t<std::invoke_result_t<F&, const T&>>;
    static_assert(!std::is_void_v<U>, "Select needs a function that returns a value");
    // The closure's captures are const here, so the selector is copied into each sink and F must
    // be copyable. A selector that keeps state starts from the stored copy for every subscriber.
    return Observable<U>::Create(
        [source = *this, selector = std::move(selector)](const std::shared_ptr<Observer<U>>& down) {
            return detail::Attach(source,
                                  std::make_shared<detail::SelectSink<T, U, F>>(down, selector));
        });
}

template <class T>
template <class P>
Observable<T> Observable<T>::Where(P predicate) const {
    return Create([source = *this,
                   predicate = std::move(predicate)](const std::shared_ptr<Observer<T>>& down) {
        return detail::Attach(source, std::make_shared<detail::WhereSink<T, P>>(down, predicate));
    });
}

template <class T>
template <class P>
Observable<T> Observable<T>::TakeWhile(P predicate) const {
    return Create([source = *this,
                   predicate = std::move(predicate)](const std::shared_ptr<Observer<T>>& down) {
        return detail::Attach(source,
                              std::make_shared<detail::TakeWhileSink<T, P>>(down, predicate));
    });
}

template <class T>
Observable<T> Observable<T>::First() const {
    return Create([source = *this](const std::shared_ptr<Observer<T>>& down) {
        return detail::Attach(source, std::make_shared<detail::FirstSink<T>>(down));
    });
}

template <class T>
Observable<T> Observable<T>::Take(int count) const {
    // TakeSink needs a count of at least 1: given 0 it would count down to -1 and still forward
    // one value. The source is never subscribed on this path.
    if (count <= 0) return detail::Completed<T>();
    return Create([source = *this, count](const std::shared_ptr<Observer<T>>& down) {
        return detail::Attach(source, std::make_shared<detail::TakeSink<T>>(down, count));
    });
}

template <class T>
Observable<T> Observable<T>::Skip(int count) const {
    if (count <= 0) return *this;
    return Create([source = *this, count](const std::shared_ptr<Observer<T>>& down) {
        return detail::Attach(source, std::make_shared<detail::SkipSink<T>>(down, count));
    });
}

template <class T>
Observable<T> Observable<T>::DistinctUntilChanged() const {
    static_assert(std::equality_comparable<T>, "DistinctUntilChanged needs operator==");
    return Create([source = *this](const std::shared_ptr<Observer<T>>& down) {
        return detail::Attach(source, std::make_shared<detail::DistinctSink<T>>(down));
    });
}

template <class T>
Observable<std::vector<T>> Observable<T>::Buffer(int count, int skip) const {
    // Thrown to the caller when the operator is applied, not sent through OnError. BufferSink
    // depends on it: a skip of 0 would take `untilNext_` to -1, and no second list would ever
    // open.
    if (count <= 0 || skip <= 0)
        throw std::invalid_argument("Buffer needs a count and a skip above 0");
    using List = std::vector<T>;
    return Observable<List>::Create([source = *this, count,
                                     skip](const std::shared_ptr<Observer<List>>& down) {
        return detail::Attach(source, std::make_shared<detail::BufferSink<T>>(down, count, skip));
    });
}

template <class T>
Observable<T> Observable<T>::StartWith(T value) const {
    return Create(
        [source = *this, value = std::move(value)](const std::shared_ptr<Observer<T>>& down) {
            // Goes out before the source is subscribed, so it precedes even values the source
            // gives at once. No sink is needed after that, since `down` takes the source's values
            // unchanged.
            down->OnNext(value);
            return source.Subscribe(down);
        });
}

template <class T>
Observable<T> Observable<T>::Merge(Observable other) const {
    return rx::Merge(std::vector<Observable<T>>{*this, std::move(other)});
}

template <class T>
Observable<Unit> Observable<T>::AsUnitObservable() const {
    return Select([](const T&) { return Unit{}; });
}

template <class T>
Observable<T> Merge(std::vector<Observable<T>> sources) {
    return Observable<T>::Create(
        [sources = std::move(sources)](const std::shared_ptr<Observer<T>>& down) {
            // With no sources, no completion would ever arrive to bring the sink's counter to 0,
            // so the end is sent here.
            if (sources.empty()) {
                down->OnCompleted();
                return Subscription();
            }
            // Starts with the full number of sources, so one that completes during its own
            // Subscribe call cannot end the stream before the later ones are subscribed.
            auto sink = std::make_shared<detail::MergeSink<T>>(down, sources.size());
            auto group = std::make_shared<detail::Group>();
            // Watched before the loop so that an error given at once ends the group straight away.
            // If the second of three sources fails while subscribing, the first is disposed, the
            // second's subscription is ended as it is added, and the third is never subscribed.
            sink->Watch(group);
            for (const auto& source : sources) {
                if (sink->done()) break;
                group->Add(source.Subscribe(std::shared_ptr<Observer<T>>(sink)));
            }
            return Subscription(std::move(group));
        });
}

}  // namespace eng::rx
