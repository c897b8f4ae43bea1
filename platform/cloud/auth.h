#pragma once
// Sign-in. The current user stays signed in on the device between runs until SignOut.
// Sign-in calls complete later through the backend's delivery policy; the current user
// changes when the backend completes the sign-in, before the call-back is handed over.
#include <functional>
#include <optional>
#include <string>

#include "platform/cloud/cloud_error.h"

namespace eng::cloud {

struct User {
    std::string uid;
    bool isAnonymous = false;
    std::string email;  // empty for anonymous users
};

using UserCallback = std::function<void(const Result<User>&)>;

class Auth {
  public:
    virtual ~Auth() = default;

    virtual std::optional<User> currentUser() const = 0;
    bool isSignedIn() const { return currentUser().has_value(); }

    virtual void SignInAnonymously(UserCallback done) = 0;
    // WrongPassword, NotFound (no such account), InvalidEmail.
    virtual void SignInWithEmailAndPassword(std::string email, std::string password,
                                            UserCallback done) = 0;
    // EmailAlreadyInUse, WeakPassword (fewer than 6 characters), InvalidEmail. Signs the
    // new user in.
    virtual void CreateUserWithEmailAndPassword(std::string email, std::string password,
                                                UserCallback done) = 0;
    virtual void SignOut() = 0;
};

}  // namespace eng::cloud
