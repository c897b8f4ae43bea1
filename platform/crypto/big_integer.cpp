/*
 * Computes modular powers of big-endian byte strings with OpenSSL's BIGNUM. The byte-span overload
 * does the work: it converts the three inputs, exponentiates and converts back. The 64-bit
 * overload only turns its exponent into bytes and forwards to it.
 */
#include "platform/crypto/big_integer.h"

#include <openssl/bn.h>

#include <climits>
#include <memory>

#include "platform/crypto/crypto_error.h"

namespace eng::crypto {

namespace {

struct BnFree {
    void operator()(BIGNUM* b) const { BN_free(b); }
};
struct BnCtxFree {
    void operator()(BN_CTX* c) const { BN_CTX_free(c); }
};
using Bn = std::unique_ptr<BIGNUM, BnFree>;

// An empty span becomes zero, the value BN_new starts with. The 64 KiB cap keeps the cast to int
// in range.
Bn FromBytes(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > 64 * 1024) throw CryptoError("big integer too large");
    Bn n(bytes.empty() ? BN_new()
                       : BN_bin2bn(bytes.data(), static_cast<int>(bytes.size()), nullptr));
    if (!n) throw CryptoError("big integer: out of memory");
    return n;
}

}  // namespace

std::vector<std::uint8_t> ModPow(std::span<const std::uint8_t> base,
                                 std::span<const std::uint8_t> exponent,
                                 std::span<const std::uint8_t> modulus) {
    Bn b = FromBytes(base);
    Bn e = FromBytes(exponent);
    Bn m = FromBytes(modulus);
    if (BN_is_zero(m.get())) throw CryptoError("modular exponentiation with a zero modulus");
    std::unique_ptr<BN_CTX, BnCtxFree> ctx(BN_CTX_new());
    Bn r(BN_new());
    if (!ctx || !r) throw CryptoError("big integer: out of memory");
    if (BN_mod_exp(r.get(), b.get(), e.get(), m.get(), ctx.get()) != 1) {
        throw CryptoError("modular exponentiation failed");
    }
    // BN_num_bytes gives 0 for a zero result, hence the empty vector.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(BN_num_bytes(r.get())));
    if (!out.empty()) BN_bn2bin(r.get(), out.data());
    return out;
}

std::vector<std::uint8_t> ModPow(std::span<const std::uint8_t> base, std::uint64_t exponent,
                                 std::span<const std::uint8_t> modulus) {
    std::vector<std::uint8_t> e;
    // Goes from the top byte down and skips leading zeros: 65537 becomes 01 00 01, and 0 becomes
    // an empty vector, which FromBytes reads as zero.
    for (int shift = 56; shift >= 0; shift -= 8) {
        auto byte = static_cast<std::uint8_t>(exponent >> shift);
        if (!e.empty() || byte != 0) e.push_back(byte);
    }
    return ModPow(base, e, modulus);
}

}  // namespace eng::crypto
