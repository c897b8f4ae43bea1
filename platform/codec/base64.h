#pragma once
// Base64 with the standard alphabet and "=" padding. Decoding is strict: the length must
// be a multiple of 4, only alphabet characters (no spaces or line breaks), padding only at
// the end, and unused bits of the last character zero. Bad input throws Base64Error.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codec/codec_error.h"

namespace eng::codec {

std::string Base64Encode(std::span<const std::uint8_t> bytes);
std::string Base64Encode(std::string_view text);
std::vector<std::uint8_t> Base64Decode(std::string_view text);
// The decoded bytes as a string (for text that was encoded as UTF-8).
std::string Base64DecodeText(std::string_view text);

}  // namespace eng::codec
