#include "platform/crypto/pbkdf2.h"

#include <openssl/evp.h>

#include <climits>

#include "platform/crypto/crypto_error.h"

namespace eng::crypto {

std::vector<std::uint8_t> Pbkdf2HmacSha1(std::span<const std::uint8_t> password,
                                         std::span<const std::uint8_t> salt,
                                         std::uint32_t iterations, std::size_t length) {
    if (iterations == 0 || iterations > static_cast<std::uint32_t>(INT_MAX)) {
        throw CryptoError("PBKDF2 needs 1 to 2^31-1 iterations");
    }
    if (length == 0 || length > 1024 * 1024)
        throw CryptoError("PBKDF2 output must be 1 byte to 1 MiB");
    if (password.size() > INT_MAX || salt.size() > INT_MAX)
        throw CryptoError("PBKDF2 input too large");
    std::vector<std::uint8_t> out(length);
    // OpenSSL wants a non-null pointer even for an empty password or salt.
    const std::uint8_t nothing = 0;
    const auto* pass = password.empty() ? &nothing : password.data();
    const auto* saltBytes = salt.empty() ? &nothing : salt.data();
    if (PKCS5_PBKDF2_HMAC_SHA1(reinterpret_cast<const char*>(pass),
                               static_cast<int>(password.size()), saltBytes,
                               static_cast<int>(salt.size()), static_cast<int>(iterations),
                               static_cast<int>(length), out.data()) != 1) {
        throw CryptoError("PBKDF2 failed");
    }
    return out;
}

std::vector<std::uint8_t> Pbkdf2HmacSha1(std::string_view password,
                                         std::span<const std::uint8_t> salt,
                                         std::uint32_t iterations, std::size_t length) {
    return Pbkdf2HmacSha1(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(password.data()),
                                      password.size()),
        salt, iterations, length);
}

}  // namespace eng::crypto
