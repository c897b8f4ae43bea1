#pragma once
// Compares a range of one byte array with (a range of) another.
#include <cstdint>
#include <span>

namespace Brevik::Util {

class ByteCompare {
  public:
    // True when length equals b's size and a[offset + i] == b[i] for every i < length
    // (a length of 0 with an empty b is true). A range that does not lie inside a is
    // false, never a read past its end.
    static bool RangeEquals(std::span<const std::uint8_t> a, int offset, int length,
                            std::span<const std::uint8_t> b);
    // The same against b's range [bOffset, bOffset + bLength); length must equal bLength.
    static bool RangeEquals(std::span<const std::uint8_t> a, int offset, int length,
                            std::span<const std::uint8_t> b, int bOffset, int bLength);
};

}  // namespace Brevik::Util
