#pragma once
// The one error of the crypto kit: a bad argument (key or IV size), a bad padding, an
// unreadable file or a failure inside OpenSSL. Messages never hold keys or plaintext.
#include <stdexcept>

namespace eng::crypto {

class CryptoError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace eng::crypto
