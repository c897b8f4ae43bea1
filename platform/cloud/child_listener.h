#pragma once
// A child-added listener on a query, shared by the caller's ListenerRegistration and the
// backend that delivers to it. After Remove() (or the registration's end) no call-back
// starts; Remove() from another thread waits for one that is running. A listener whose
// query is refused gets `cancelled` once and is removed.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/cloud/cloud_error.h"
#include "platform/cloud/data_snapshot.h"

namespace eng::cloud {

class ChildListener {
  public:
    using Added = std::function<void(const DataSnapshot&)>;
    using Cancelled = std::function<void(const Error&)>;

    ChildListener(Added added, Cancelled cancelled);

    void DeliverAdded(const DataSnapshot& child);
    void DeliverCancelled(const Error& error);
    void Deactivate();
    bool active() const noexcept { return active_.load(); }

  private:
    void ReleaseIfDone();

    std::recursive_mutex mutex_;
    std::atomic<bool> active_{true};
    int delivering_ = 0;  // nesting depth of call-backs running on the locking thread
    Added added_;
    Cancelled cancelled_;
};

// Move-only handle of a listener: removes it when reset or destroyed.
class ListenerRegistration {
  public:
    ListenerRegistration() = default;
    explicit ListenerRegistration(std::shared_ptr<ChildListener> listener)
        : listener_(std::move(listener)) {}
    ~ListenerRegistration() { Remove(); }
    ListenerRegistration(ListenerRegistration&&) noexcept = default;
    ListenerRegistration& operator=(ListenerRegistration&& other) noexcept {
        if (this != &other) {
            Remove();
            listener_ = std::move(other.listener_);
        }
        return *this;
    }
    ListenerRegistration(const ListenerRegistration&) = delete;
    ListenerRegistration& operator=(const ListenerRegistration&) = delete;

    // True while it is attached and not cancelled.
    bool active() const noexcept { return listener_ && listener_->active(); }
    void Remove() {
        if (listener_) listener_->Deactivate();
        listener_.reset();
    }

  private:
    std::shared_ptr<ChildListener> listener_;
};

}  // namespace eng::cloud
