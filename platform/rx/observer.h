#pragma once
// Observer<T>: the receiving end of a stream. After OnError or OnCompleted a stream
// sends nothing more. Unit is the value of streams that only say "it happened".
#include <exception>
#include <string>

namespace eng::rx {

struct Unit {
    friend bool operator==(Unit, Unit) { return true; }
};

template <class T>
class Observer {
  public:
    virtual ~Observer() = default;
    virtual void OnNext(const T& value) = 0;
    virtual void OnError(std::exception_ptr error) = 0;
    virtual void OnCompleted() = 0;
};

// The message of an error carried by a stream ("unknown error" when it is no
// std::exception).
std::string ErrorMessage(const std::exception_ptr& error);

// Where errors go that reach a subscriber without an error handler: the "Rx" log.
void ReportUnhandledError(const std::exception_ptr& error) noexcept;

}  // namespace eng::rx
