/*
 * Gives error codes fixed names and builds an error's text from that name and its message.
 */
#include "platform/cloud/cloud_error.h"

namespace eng::cloud {

std::string_view ErrorCodeName(ErrorCode code) {
    // There is no default label, so compilers that check enum switches can point out a new code
    // without a case. The views refer to string literals and stay valid for the whole run.
    switch (code) {
        case ErrorCode::None:
            return "None";
        case ErrorCode::InvalidArgument:
            return "InvalidArgument";
        case ErrorCode::PermissionDenied:
            return "PermissionDenied";
        case ErrorCode::NotSignedIn:
            return "NotSignedIn";
        case ErrorCode::NotFound:
            return "NotFound";
        case ErrorCode::SizeLimitExceeded:
            return "SizeLimitExceeded";
        case ErrorCode::WrongPassword:
            return "WrongPassword";
        case ErrorCode::EmailAlreadyInUse:
            return "EmailAlreadyInUse";
        case ErrorCode::WeakPassword:
            return "WeakPassword";
        case ErrorCode::InvalidEmail:
            return "InvalidEmail";
        case ErrorCode::Unavailable:
            return "Unavailable";
        case ErrorCode::Disconnected:
            return "Disconnected";
        case ErrorCode::Timeout:
            return "Timeout";
        case ErrorCode::Cancelled:
            return "Cancelled";
        case ErrorCode::Storage:
            return "Storage";
    }
    // Reached by values without a case, such as an integer cast to ErrorCode.
    return "Unknown";
}

std::string Error::ToString() const {
    if (ok()) return "ok";
    std::string text(ErrorCodeName(code_));
    // NotFound with the message "no account" gives "NotFound: no account"; without one, just
    // "NotFound".
    if (!message_.empty()) text += ": " + message_;
    return text;
}

}  // namespace eng::cloud
