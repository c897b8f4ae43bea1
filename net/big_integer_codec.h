#pragma once
// BigIntegerCodec: reads texts signed with the private half of a 1024-bit RSA key, using
// the public half built into the program (a 148-byte blob: a 20-byte header whose bytes
// 16 to 18 hold the public exponent, least significant first, then the 128-byte modulus,
// least significant first). The input is a whole, non-zero number of 128-byte blocks;
// each block raised to the exponent modulo the modulus must read 00 01, eight or more FF,
// 00, then the block's text (PKCS #1 v1.5 signature padding, checked strictly), so a
// block not made with the private key is an error, never text. The blocks' texts are
// joined and must be UTF-8. Every failure throws eng::crypto::CryptoError.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Brevik::Network {

class BigIntegerCodec {
  public:
    static constexpr std::size_t kBlobBytes = 148;
    static constexpr std::size_t kHeaderBytes = 20;
    static constexpr std::size_t kBlockBytes = 128;
    static constexpr std::size_t kMinPaddingBytes = 8;

    // The built-in public key.
    static std::string Decode(std::span<const std::uint8_t> bytes, bool stripOuterCharacters);
    // The text of a padded block's bytes after the leading zero bytes (empty when all are
    // zero); CryptoError when they are not UTF-8.
    static std::string ToText(std::span<const std::uint8_t> bytes);

    // A codec over another public key blob (CryptoError for a malformed one).
    explicit BigIntegerCodec(std::span<const std::uint8_t> blob);
    std::string DecodeWith(std::span<const std::uint8_t> bytes, bool stripOuterCharacters) const;

    std::uint32_t exponent() const { return exponent_; }
    const std::vector<std::uint8_t>& modulus() const { return modulus_; }  // big-endian

  private:
    std::string DecodeBlock(std::span<const std::uint8_t> block) const;
    std::uint32_t exponent_ = 0;
    std::vector<std::uint8_t> modulus_;
};

}  // namespace Brevik::Network
