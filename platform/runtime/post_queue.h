#pragma once
// Thread-safe queue of work for the frame loop. Runtime::Post goes through it; threads
// that may outlive the Runtime hold the shared_ptr and Post returns false once the
// Runtime is gone (the work is dropped, not run).
#include <functional>
#include <mutex>
#include <vector>

namespace eng {

class PostQueue {
  public:
    bool Post(std::function<void()> work);
    // Frame loop: moves the queued work into `out` (which it clears first).
    void TakeAll(std::vector<std::function<void()>>& out);
    void Close();
    bool closed() const;

  private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> work_;
    bool closed_ = false;
};

}  // namespace eng
