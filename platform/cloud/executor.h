#pragma once
// Where a backend hands completions: the game passes one that posts to its frame loop
// (`[&runtime](auto work) { runtime.Post(std::move(work)); }`); without one, call-backs
// run on the thread that completes the request.
#include <functional>

namespace eng::cloud {

using Executor = std::function<void(std::function<void()>)>;

}  // namespace eng::cloud
