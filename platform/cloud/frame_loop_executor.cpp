#include "platform/cloud/frame_loop_executor.h"

#include "platform/runtime/runtime.h"

namespace eng::cloud {

Executor FrameLoopExecutor(Runtime& runtime) {
    // The queue, not the Runtime: a worker thread may answer after the Runtime ended.
    std::shared_ptr<PostQueue> queue = runtime.postQueue();
    return [queue](std::function<void()> work) { queue->Post(std::move(work)); };
}

}  // namespace eng::cloud
