/*
 * Encrypts and decrypts whole buffers with AES-CBC through OpenSSL's EVP interface. Both public
 * functions check their input and then hand whole blocks to Transform, which picks the cipher from
 * the key length and runs it in either direction. Padding is added here before encryption, and
 * checked and removed here after decryption. No state is kept between calls.
 */
#include "platform/crypto/aes.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <climits>
#include <memory>
#include <string>

#include "platform/crypto/crypto_error.h"
#include "platform/crypto/random.h"

namespace eng::crypto {

namespace {

struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

// Doubles as the key-size check: any other length throws, so callers may call it for that alone
// and drop the result.
const EVP_CIPHER* CipherFor(std::size_t keySize) {
    switch (keySize) {
        case 16:
            return EVP_aes_128_cbc();
        case 24:
            return EVP_aes_192_cbc();
        case 32:
            return EVP_aes_256_cbc();
        default:
            break;
    }
    throw CryptoError("AES key must be 16, 24 or 32 bytes, got " + std::to_string(keySize));
}

// Wipes a buffer that held plaintext or key material when it goes away.
struct Wiped {
    std::vector<std::uint8_t> bytes;
    // Runs on exceptions too. OPENSSL_cleanse is used because a plain memset of memory about to be
    // freed may be optimised away.
    ~Wiped() {
        if (!bytes.empty()) OPENSSL_cleanse(bytes.data(), bytes.size());
    }
};

// Runs whole blocks through the cipher, with OpenSSL's own padding off.
std::vector<std::uint8_t> Transform(std::span<const std::uint8_t> key,
                                    std::span<const std::uint8_t> iv,
                                    std::span<const std::uint8_t> input, bool encrypt) {
    const EVP_CIPHER* cipher = CipherFor(key.size());
    // EVP takes the key and IV as bare pointers without lengths, so a short IV would be read past
    // its end.
    if (iv.size() != kAesBlockSize) {
        throw CryptoError("AES IV must be 16 bytes, got " + std::to_string(iv.size()));
    }
    // EVP_CipherUpdate takes an int length; the one-block margin also keeps written + final within
    // int.
    if (input.size() > static_cast<std::size_t>(INT_MAX) - kAesBlockSize) {
        throw CryptoError("AES input too large");
    }
    std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) throw CryptoError("AES: out of memory");
    if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key.data(), iv.data(), encrypt ? 1 : 0) !=
            1 ||
        EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1) {
        throw CryptoError("AES: cipher set-up failed");
    }
    // The spare block is room EVP may ask for; the resize below trims it, as whole blocks come out
    // the same size they went in.
    std::vector<std::uint8_t> out(input.size() + kAesBlockSize);
    int written = 0;
    int final = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(),
                         static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), out.data() + written, &final) != 1) {
        throw CryptoError("AES: cipher operation failed");
    }
    out.resize(static_cast<std::size_t>(written + final));
    return out;
}

}  // namespace

std::vector<std::uint8_t> AesCbcEncrypt(std::span<const std::uint8_t> key,
                                        std::span<const std::uint8_t> iv,
                                        std::span<const std::uint8_t> plaintext, Padding padding) {
    if (padding == Padding::None) {
        if (plaintext.size() % kAesBlockSize != 0) {
            throw CryptoError("AES without padding needs whole 16-byte blocks, got " +
                              std::to_string(plaintext.size()) + " bytes");
        }
        return Transform(key, iv, plaintext, true);
    }
    CipherFor(key.size());  // report a bad key before any work
    // Ranges from 1 to 16, never 0: 20 bytes give 16 - 4 = 12, while 32 bytes give a full extra
    // block of 16. Decryption can thus always read a pad length from the last byte.
    const std::size_t pad = kAesBlockSize - plaintext.size() % kAesBlockSize;
    Wiped padded;
    // Reserving the final size keeps the inserts below from reallocating, which would free a copy
    // of the plaintext unwiped.
    padded.bytes.reserve(plaintext.size() + pad);
    padded.bytes.assign(plaintext.begin(), plaintext.end());
    if (padding == Padding::Pkcs7) {
        padded.bytes.insert(padded.bytes.end(), pad, static_cast<std::uint8_t>(pad));
    } else {
        std::vector<std::uint8_t> filler = RandomBytes(pad - 1);
        padded.bytes.insert(padded.bytes.end(), filler.begin(), filler.end());
        padded.bytes.push_back(static_cast<std::uint8_t>(pad));
    }
    return Transform(key, iv, padded.bytes, true);
}

std::vector<std::uint8_t> AesCbcDecrypt(std::span<const std::uint8_t> key,
                                        std::span<const std::uint8_t> iv,
                                        std::span<const std::uint8_t> ciphertext, Padding padding) {
    CipherFor(key.size());
    // Padded data has at least one block, even for an empty plaintext. Refusing empty input here
    // also keeps plain.back() below valid.
    if (ciphertext.size() % kAesBlockSize != 0 ||
        (padding != Padding::None && ciphertext.empty())) {
        throw CryptoError("AES ciphertext of " + std::to_string(ciphertext.size()) +
                          " bytes is not whole 16-byte blocks");
    }
    std::vector<std::uint8_t> plain = Transform(key, iv, ciphertext, false);
    if (padding == Padding::None) return plain;

    const std::size_t pad = plain.back();
    // This range test must precede the loop: plain holds at least 16 bytes, so with pad at most 16
    // the subtraction cannot wrap.
    bool bad = pad == 0 || pad > kAesBlockSize;
    if (!bad && padding == Padding::Pkcs7) {
        for (std::size_t i = plain.size() - pad; i < plain.size(); ++i) {
            if (plain[i] != pad) bad = true;
        }
    }
    if (bad) {
        // The rejected output may still hold plaintext, so it is wiped before the throw frees it.
        OPENSSL_cleanse(plain.data(), plain.size());
        throw CryptoError("AES padding is invalid (wrong key or damaged data)");
    }
    plain.resize(plain.size() - pad);
    return plain;
}

}  // namespace eng::crypto
