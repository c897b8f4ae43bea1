/*
 * Computes MD5, SHA-1 and SHA-256 digests through OpenSSL's EVP interface. Hasher carries the
 * running state: it is ready once constructed, takes any number of Update calls, and Finish
 * returns the digest and restarts it. Hash and HashOfFile each drive one Hasher, and the named MD5
 * and SHA-1 helpers end up in those two.
 */
#include "platform/crypto/hash.h"

#include <openssl/evp.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/crypto/crypto_error.h"
#include "platform/crypto/hex.h"

namespace eng::crypto {

namespace {

const EVP_MD* Md(HashAlgorithm algorithm) {
    switch (algorithm) {
        case HashAlgorithm::Md5:
            return EVP_md5();
        case HashAlgorithm::Sha1:
            return EVP_sha1();
        case HashAlgorithm::Sha256:
            return EVP_sha256();
    }
    throw CryptoError("unknown hash algorithm");
}

// A view, not a copy: it is valid only while the text's storage lives.
std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

struct Hasher::Impl {
    HashAlgorithm algorithm;
    EVP_MD_CTX* ctx = nullptr;

    explicit Impl(HashAlgorithm a) : algorithm(a), ctx(EVP_MD_CTX_new()) {
        if (!ctx) throw CryptoError("hash: out of memory");
        Start();
    }
    ~Impl() { EVP_MD_CTX_free(ctx); }
    // Used by the constructor and by Finish; initialising again drops the earlier state but keeps
    // the context.
    void Start() {
        if (EVP_DigestInit_ex(ctx, Md(algorithm), nullptr) != 1)
            throw CryptoError("hash: set-up failed");
    }
};

Hasher::Hasher(HashAlgorithm algorithm) : impl_(std::make_unique<Impl>(algorithm)) {}
// Defaulted here, where Impl is complete, because unique_ptr needs the full type to delete it.
Hasher::~Hasher() = default;
Hasher::Hasher(Hasher&&) noexcept = default;
// A moved-from Hasher has no Impl; assign to it before using it again.
Hasher& Hasher::operator=(Hasher&&) noexcept = default;

void Hasher::Update(std::span<const std::uint8_t> bytes) {
    // An empty span may carry a null pointer, and skipping it leaves the digest unchanged.
    if (bytes.empty()) return;
    if (EVP_DigestUpdate(impl_->ctx, bytes.data(), bytes.size()) != 1) {
        throw CryptoError("hash: update failed");
    }
}

void Hasher::Update(std::string_view text) {
    Update(Bytes(text));
}

std::vector<std::uint8_t> Hasher::Finish() {
    // Sized for the largest EVP digest, then cut to the length reported: 16, 20 or 32 bytes.
    std::vector<std::uint8_t> digest(EVP_MAX_MD_SIZE);
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(impl_->ctx, digest.data(), &size) != 1) {
        throw CryptoError("hash: finish failed");
    }
    digest.resize(size);
    // EVP accepts no more data after the final call until the context is initialised again.
    impl_->Start();
    return digest;
}

std::vector<std::uint8_t> Hash(HashAlgorithm algorithm, std::span<const std::uint8_t> bytes) {
    Hasher h(algorithm);
    h.Update(bytes);
    return h.Finish();
}

std::vector<std::uint8_t> HashOfFile(HashAlgorithm algorithm, const std::filesystem::path& path) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        throw CryptoError("cannot open " + path.string() + ": " + std::strerror(errno));
    }
    Hasher h(algorithm);
    std::vector<std::uint8_t> chunk(64 * 1024);
    for (;;) {
        std::size_t n = std::fread(chunk.data(), 1, chunk.size(), file.get());
        h.Update(std::span<const std::uint8_t>(chunk.data(), n));
        // A short read means end of file or an error, and ferror tells which. A file of exactly
        // 128 KiB takes three reads, the last returning 0 bytes, which Update ignores.
        if (n < chunk.size()) {
            if (std::ferror(file.get())) {
                throw CryptoError("cannot read " + path.string() + ": " + std::strerror(errno));
            }
            break;
        }
    }
    return h.Finish();
}

std::vector<std::uint8_t> Md5(std::span<const std::uint8_t> bytes) {
    return Hash(HashAlgorithm::Md5, bytes);
}
// Converting to a span selects the byte overload; passing the text itself would call this function
// again.
std::vector<std::uint8_t> Md5(std::string_view text) {
    return Md5(Bytes(text));
}
std::string Md5Hex(std::span<const std::uint8_t> bytes) {
    return ToHex(Md5(bytes));
}
std::string Md5Hex(std::string_view text) {
    return ToHex(Md5(text));
}
std::string Md5HexOfFile(const std::filesystem::path& path) {
    return ToHex(HashOfFile(HashAlgorithm::Md5, path));
}

std::vector<std::uint8_t> Sha1(std::span<const std::uint8_t> bytes) {
    return Hash(HashAlgorithm::Sha1, bytes);
}
std::vector<std::uint8_t> Sha1(std::string_view text) {
    return Sha1(Bytes(text));
}
std::string Sha1Hex(std::span<const std::uint8_t> bytes) {
    return ToHex(Sha1(bytes));
}
std::string Sha1Hex(std::string_view text) {
    return ToHex(Sha1(text));
}
// Goes through HashOfFile, so memory use stays at one chunk whatever the file size.
std::string Sha1HexOfFile(const std::filesystem::path& path) {
    return ToHex(HashOfFile(HashAlgorithm::Sha1, path));
}

}  // namespace eng::crypto
