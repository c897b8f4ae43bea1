#pragma once
// Errors of the cloud kit. Every asynchronous call completes with an Error (ok() when it
// succeeded) or a Result<T>; nothing throws across a completion. Messages name paths and
// operations, never passwords, tokens or values.
#include <string>
#include <string_view>
#include <utility>

namespace eng::cloud {

enum class ErrorCode {
    None,
    InvalidArgument,    // bad path, key, query or JSON
    PermissionDenied,   // refused by the access rules
    NotSignedIn,        // the operation needs a signed-in user
    NotFound,           // storage object, account
    SizeLimitExceeded,  // storage object larger than the caller's limit
    WrongPassword,
    EmailAlreadyInUse,
    WeakPassword,
    InvalidEmail,
    Unavailable,  // the service refused or failed to answer (scripted failures)
    Disconnected,
    Timeout,    // a caller-side time limit ran out
    Cancelled,  // the backend was closed before the answer
    Storage,    // the local files could not be read or written
};

std::string_view ErrorCodeName(ErrorCode code);

class Error {
  public:
    Error() = default;
    Error(ErrorCode code, std::string message) : code_(code), message_(std::move(message)) {}

    bool ok() const noexcept { return code_ == ErrorCode::None; }
    ErrorCode code() const noexcept { return code_; }
    const std::string& message() const noexcept { return message_; }
    // "PermissionDenied: write to 'a/b' refused" or "ok".
    std::string ToString() const;

  private:
    ErrorCode code_ = ErrorCode::None;
    std::string message_;
};

// A value or the error that stopped it. value is default-constructed on failure.
template <class T>
struct Result {
    Error error;
    T value{};

    bool ok() const noexcept { return error.ok(); }
    static Result Ok(T v) { return Result{Error{}, std::move(v)}; }
    static Result Fail(Error e) { return Result{std::move(e), T{}}; }
};

}  // namespace eng::cloud
