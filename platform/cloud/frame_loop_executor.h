#pragma once
// The executor the game gives its backend: completions are posted to the Runtime's frame
// loop and run in its next posted-work phase. Once that Runtime is gone they are dropped.
#include "platform/cloud/executor.h"

namespace eng {
class Runtime;
}

namespace eng::cloud {

Executor FrameLoopExecutor(Runtime& runtime);

}  // namespace eng::cloud
