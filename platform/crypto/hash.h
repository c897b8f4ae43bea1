#pragma once
// Message digests: raw bytes, or hex text in upper case (32 digits for MD5, 40 for SHA-1).
// Files are read in chunks, never whole; a file that cannot be opened or read throws
// CryptoError naming the path.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng::crypto {

enum class HashAlgorithm { Md5, Sha1, Sha256 };

// Incremental digest, for data that arrives in pieces.
class Hasher {
  public:
    explicit Hasher(HashAlgorithm algorithm);
    ~Hasher();
    Hasher(Hasher&&) noexcept;
    Hasher& operator=(Hasher&&) noexcept;

    void Update(std::span<const std::uint8_t> bytes);
    void Update(std::string_view text);
    // The digest; the hasher starts over afterwards.
    std::vector<std::uint8_t> Finish();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

std::vector<std::uint8_t> Hash(HashAlgorithm algorithm, std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> HashOfFile(HashAlgorithm algorithm, const std::filesystem::path& path);

std::vector<std::uint8_t> Md5(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> Md5(std::string_view text);
std::string Md5Hex(std::span<const std::uint8_t> bytes);
std::string Md5Hex(std::string_view text);
std::string Md5HexOfFile(const std::filesystem::path& path);

std::vector<std::uint8_t> Sha1(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> Sha1(std::string_view text);
std::string Sha1Hex(std::span<const std::uint8_t> bytes);
std::string Sha1Hex(std::string_view text);
std::string Sha1HexOfFile(const std::filesystem::path& path);

}  // namespace eng::crypto
