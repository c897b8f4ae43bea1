#pragma once
// Event<Args...>: a list of call-backs with unsubscribe handles. Subscribe returns a
// Connection that disconnects when destroyed (call Release() to keep the subscription for
// the event's life). Subscribing or disconnecting during Invoke is safe: new call-backs
// run from the next Invoke, removed ones do not run again. Frame-loop only.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

namespace detail {
struct EventSlots {
    virtual ~EventSlots() = default;
    virtual void Remove(int id) = 0;
};
}  // namespace detail

class [[nodiscard]] Connection {
  public:
    Connection() = default;
    Connection(std::weak_ptr<detail::EventSlots> slots, int id)
        : slots_(std::move(slots)), id_(id) {}
    Connection(Connection&& other) noexcept { *this = std::move(other); }
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            slots_ = std::move(other.slots_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    void Disconnect() {
        if (auto s = slots_.lock()) s->Remove(id_);
        slots_.reset();
        id_ = 0;
    }
    // Keeps the call-back subscribed for the event's whole life.
    void Release() {
        slots_.reset();
        id_ = 0;
    }
    bool connected() const { return !slots_.expired() && id_ != 0; }

  private:
    std::weak_ptr<detail::EventSlots> slots_;
    int id_ = 0;
};

template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    Event() : slots_(std::make_shared<Slots>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Connection Subscribe(Handler fn) {
        int id = ++slots_->nextId;
        slots_->entries.push_back({id, std::make_shared<Handler>(std::move(fn))});
        return Connection(slots_, id);
    }

    void Invoke(Args... args) {
        auto keep = slots_;
        ++keep->depth;
        size_t n = keep->entries.size();
        for (size_t i = 0; i < n && i < keep->entries.size(); ++i) {
            auto handler = keep->entries[i].fn;  // survives removal during the call
            if (handler) (*handler)(args...);
        }
        if (--keep->depth == 0) keep->Compact();
    }

    size_t subscriberCount() const {
        size_t n = 0;
        for (auto& e : slots_->entries) n += e.fn != nullptr;
        return n;
    }

  private:
    struct Entry {
        int id;
        std::shared_ptr<Handler> fn;
    };
    struct Slots : detail::EventSlots {
        std::vector<Entry> entries;
        int nextId = 0;
        int depth = 0;
        void Remove(int id) override {
            for (auto& e : entries)
                if (e.id == id) e.fn.reset();
            if (depth == 0) Compact();
        }
        void Compact() {
            std::erase_if(entries, [](const Entry& e) { return !e.fn; });
        }
    };
    std::shared_ptr<Slots> slots_;
};

}  // namespace eng
