#pragma once
// CompositeDisposable: owns a group of subscriptions and disposes them together.
// After Dispose, anything added is disposed at once; Clear disposes and stays usable.
#include <cstddef>
#include <vector>

#include "platform/rx/subscription.h"

namespace eng::rx {

class CompositeDisposable {
  public:
    CompositeDisposable() = default;
    CompositeDisposable(const CompositeDisposable&) = delete;
    CompositeDisposable& operator=(const CompositeDisposable&) = delete;
    ~CompositeDisposable() { Dispose(); }

    void Add(Subscription subscription);
    void Dispose();
    void Clear();

    std::size_t Count() const { return items_.size(); }
    bool IsDisposed() const { return disposed_; }

  private:
    std::vector<Subscription> items_;
    bool disposed_ = false;
};

}  // namespace eng::rx
