#pragma once
// Reactive streams, synchronous on the frame loop (namespace eng::rx).
//  - Observable<T>: a stream source; Subscribe(onNext[, onError][, onCompleted]) gives a
//    Subscription (RAII, move-only) that ends it. Operators: Select, Where, First, Take,
//    Skip, TakeWhile, DistinctUntilChanged, Buffer, StartWith, Merge.
//  - Subject<T> pushes values; ReactiveProperty<T> holds one and gives it on subscribe.
//  - CompositeDisposable groups subscriptions; Subscription::AddTo(component or object)
//    ties one to an object's life.
//  - Timer, Interval, EveryUpdate, ObserveEveryValueChanged run on the Runtime's frame
//    loop through the FrameScheduler service.
// Values arrive inside the call that produced them. Subscribing, disposing and pushing
// from inside a delivery are safe; a disposed subscription never gets another value.
// A steady OnNext allocates nothing. Frame-loop only: nothing here is thread-safe.
#include "platform/rx/composite_disposable.h"
#include "platform/rx/frame_scheduler.h"
#include "platform/rx/frame_streams.h"
#include "platform/rx/observable.h"
#include "platform/rx/observer.h"
#include "platform/rx/reactive_property.h"
#include "platform/rx/subject.h"
#include "platform/rx/subscription.h"
