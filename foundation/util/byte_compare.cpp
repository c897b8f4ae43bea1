/*
 * Tests whether a stretch of one byte array equals another array or a stretch of it. The shorter
 * overload passes the whole of b to the longer one, which checks both ranges before it forms a
 * view.
 */
#include "foundation/util/byte_compare.h"

#include <algorithm>
#include <cstddef>

namespace Brevik::Util {

namespace {

bool Inside(std::size_t size, int offset, int length) {
    // The sign tests must come first: a negative int cast to std::size_t wraps, so offset -1 with
    // length 1 would add up to 0 and pass.
    return offset >= 0 && length >= 0 &&
           static_cast<std::size_t>(offset) + static_cast<std::size_t>(length) <= size;
}

}  // namespace

bool ByteCompare::RangeEquals(std::span<const std::uint8_t> a, int offset, int length,
                              std::span<const std::uint8_t> b) {
    return RangeEquals(a, offset, length, b, 0, static_cast<int>(b.size()));
}

bool ByteCompare::RangeEquals(std::span<const std::uint8_t> a, int offset, int length,
                              std::span<const std::uint8_t> b, int bOffset, int bLength) {
    if (length != bLength) return false;
    if (!Inside(a.size(), offset, length) || !Inside(b.size(), bOffset, bLength)) return false;
    const auto first =
        a.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
    const auto second =
        b.subspan(static_cast<std::size_t>(bOffset), static_cast<std::size_t>(bLength));
    // std::equal gets no end for the second range, so it relies on the length test above.
    return std::equal(first.begin(), first.end(), second.begin());
}

}  // namespace Brevik::Util
