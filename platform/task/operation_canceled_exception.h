#pragma once
// Thrown into a task whose wait was canceled (a canceled token, a canceled completion
// source, a stopped routine, a Runtime that went away). A task ended by it is Canceled,
// not Faulted.
#include <stdexcept>
#include <string>

namespace eng {

class OperationCanceledException : public std::runtime_error {
public:
    OperationCanceledException() : std::runtime_error("the operation was canceled") {}
    explicit OperationCanceledException(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace eng
