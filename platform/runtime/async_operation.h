#pragma once
// Something that completes later (scene load, resource load, web request, tween end).
// Routines and tasks await any std::shared_ptr<T> with T derived from AsyncOperation.
// Completion call-backs run once, on the thread that calls Complete() (the frame loop:
// producers that finish elsewhere marshal through Runtime::Post first).
#include <functional>
#include <utility>
#include <vector>

namespace eng {

class AsyncOperation {
public:
    AsyncOperation() = default;
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;
    virtual ~AsyncOperation() = default;

    bool isDone() const { return done_; }
    virtual float progress() const { return done_ ? 1.0f : progress_; }

    // Runs `fn` at once when already done, otherwise once at completion.
    void OnCompleted(std::function<void()> fn) {
        if (done_) {
            fn();
            return;
        }
        callbacks_.push_back(std::move(fn));
    }

protected:
    void SetProgress(float p) { progress_ = p; }

    // Marks the operation done and runs the waiting call-backs; later calls do nothing.
    void Complete() {
        if (done_) return;
        done_ = true;
        progress_ = 1.0f;
        auto callbacks = std::move(callbacks_);
        callbacks_.clear();
        for (auto& fn : callbacks) fn();
    }

private:
    bool done_ = false;
    float progress_ = 0.0f;
    std::vector<std::function<void()>> callbacks_;
};

}  // namespace eng
