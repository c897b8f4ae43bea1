#pragma once
// Frames until a task completes; the cloud backend answers from its worker thread, so the
// later frames give it real time (a fast build can run a hundred frames in a millisecond).
#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <thread>

#include "platform/runtime/runtime.h"
#include "platform/task/task.h"

namespace testing {

inline void AwaitTask(eng::Runtime& runtime, eng::Task<> task) {
    for (int frame = 0; frame < 3000 && !task.IsCompleted(); ++frame) {
        if (frame >= 100) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        runtime.Tick(1.0f / 60);
    }
    ASSERT_TRUE(task.IsCompleted());
    if (task.core()->error) std::rethrow_exception(task.core()->error);
}

}  // namespace testing
