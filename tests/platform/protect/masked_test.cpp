/*
 * Checks that a Masked value reads back exactly while the object's own bytes never show it. Round
 * trips cover integers at their limits, float bit patterns and texts with awkward bytes. Two
 * helpers copy an instance's memory and search it for the plain value, which is how the masking
 * itself is tested. The remaining tests pin down value semantics: copies are independent,
 * comparisons follow the underlying type, and a default instance is zero or empty.
 */
#include "platform/protect/masked.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using eng::Masked;

template <class T>
std::vector<unsigned char> RawBytes(const T& value) {
    std::vector<unsigned char> bytes(sizeof(T));
    std::memcpy(bytes.data(), &value, sizeof(T));
    return bytes;
}

// The instance's memory never holds the value's own bits (for a value that is not 0).
template <class T>
bool HoldsPlainBits(const Masked<T>& masked, T value) {
    // The search slides one byte at a time, so a plain copy is found at an unaligned offset too. A
    // 4-byte value in a 12-byte instance, for example, would be tried at offsets 0 to 8.
    const auto raw = RawBytes(masked);
    const auto plain = RawBytes(value);
    for (std::size_t at = 0; at + plain.size() <= raw.size(); ++at)
        if (std::memcmp(raw.data() + at, plain.data(), plain.size()) == 0) return true;
    return false;
}

TEST(MaskedTest, IntegersComeBackExactAtTheExtremes) {
    for (std::int32_t v : {0, 1, -1, 12345, std::numeric_limits<std::int32_t>::min(),
                           std::numeric_limits<std::int32_t>::max()}) {
        Masked<std::int32_t> m(v);
        EXPECT_EQ(m.Get(), v);
        // Set writes over an instance that already holds a value, and the conversion operator must
        // agree with Get afterwards.
        m.Set(v);
        EXPECT_EQ(static_cast<std::int32_t>(m), v);
    }
    for (std::int64_t v :
         {std::int64_t{0}, std::int64_t{-1}, std::int64_t{1} << 40,
          std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()}) {
        Masked<std::int64_t> m(v);
        EXPECT_EQ(m.Get(), v);
    }
    Masked<std::uint64_t> u(std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(u.Get(), std::numeric_limits<std::uint64_t>::max());
}

TEST(MaskedTest, FloatsKeepEveryBitPattern) {
    const std::uint32_t patterns[] = {
        0x00000000u,  // +0
        0x80000000u,  // -0
        0x7F800000u,  // +inf
        0xFF800000u,  // -inf
        0x7FC00001u,  // quiet NaN with a payload
        0x7F800001u,  // signalling NaN
        0xFFFFFFFFu,  // negative NaN, all payload bits
        0x00000001u,  // smallest subnormal
        0x3E999999u,  // 0.29999998f
    };
    for (std::uint32_t bits : patterns) {
        // Both sides are compared as integers because float equality would hide errors: a NaN
        // never equals itself, and -0 equals +0. A signalling NaN that got quieted, 0x7F800001
        // turning into 0x7FC00001, would show up here.
        Masked<float> m(std::bit_cast<float>(bits));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(m.Get()), bits) << std::hex << bits;
    }
    Masked<double> d(std::bit_cast<double>(0xFFF8000000000123ull));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(d.Get()), 0xFFF8000000000123ull);
    EXPECT_TRUE(std::signbit(Masked<float>(-0.0f).Get()));
}

TEST(MaskedTest, TextsKeepEveryByte) {
    // The text with the embedded nul needs its explicit length of 10; built from the literal alone
    // it would end after "nul".
    const std::string texts[] = {"",
                                 "a",
                                 "Tower of Brevik",
                                 "몬스터 소환",
                                 "日本語テキスト",
                                 std::string("nul\0inside", 10),
                                 std::string(300, '\xFF')};
    for (const auto& text : texts) {
        Masked<std::string> m(text);
        EXPECT_EQ(m.Get(), text);
        EXPECT_EQ(m.size(), text.size());
        EXPECT_EQ(m.empty(), text.empty());
        Masked<std::string> copy = m;
        EXPECT_EQ(copy.Get(), text);
        Masked<std::string> moved = std::move(copy);
        EXPECT_EQ(moved.Get(), text);
        // For std::string the standard promises only a valid, unspecified state after a move, so
        // this asks more of Masked than its underlying type gives.
        EXPECT_TRUE(copy.empty());  // NOLINT: a moved-from text is empty
    }
}

TEST(MaskedTest, MemoryNeverHoldsThePlainValue) {
    // Many instances: a key that leaves the value as itself would show at once.
    for (int i = 0; i < 2000; ++i) {
        const std::int32_t v = 0x12345678 + i;
        Masked<std::int32_t> m(v);
        EXPECT_FALSE(HoldsPlainBits(m, v)) << i;
        const std::int64_t w = 0x0123456789ABCDEFll + i;
        Masked<std::int64_t> m64(w);
        EXPECT_FALSE(HoldsPlainBits(m64, w)) << i;
    }
    // A short text sits inside the object itself (small-string storage).
    const std::string plain = "secret-nick";
    Masked<std::string> text(plain);
    const auto raw = RawBytes(text);
    const std::string rawText(raw.begin(), raw.end());
    // Only the object's own bytes were copied, not any heap block it points to. The text therefore
    // has to stay short: a long one would be missing from these bytes even if it were stored
    // plainly.
    EXPECT_EQ(rawText.find(plain), std::string::npos);
    EXPECT_EQ(text.Get(), plain);
}

TEST(MaskedTest, CopiesAndComparisonsGoByValue) {
    Masked<int> a(42);
    Masked<int> b(42);
    EXPECT_TRUE(a == b);
    EXPECT_NE(RawBytes(a), RawBytes(b));  // same value, each under its own key
    Masked<int> c = a;
    EXPECT_TRUE(c == a);
    // Compound assignment works on the decoded value: 42 + 8 gives 50, then 50 - 60 gives -10.
    c += 8;
    EXPECT_EQ(c.Get(), 50);
    EXPECT_EQ(a.Get(), 42);  // the copy is its own
    c -= 60;
    EXPECT_EQ(c.Get(), -10);
    a = c;
    EXPECT_EQ(a.Get(), -10);
    a = 7;
    EXPECT_TRUE(a == 7);

    Masked<float> nan(std::numeric_limits<float>::quiet_NaN());
    // Equality cannot be taken from the stored bytes, which differ between equal values. It
    // follows the float rules instead: NaN is unequal even to itself, and the two zeros are equal
    // although their sign bits differ.
    EXPECT_FALSE(nan == nan);  // the float's own comparison
    EXPECT_TRUE(Masked<float>(0.0f) == Masked<float>(-0.0f));

    Masked<std::string> s1("abc"), s2("abc"), s3("abd");
    EXPECT_TRUE(s1 == s2);
    EXPECT_FALSE(s1 == s3);
    EXPECT_TRUE(s1 == std::string_view("abc"));
    // A prefix is not a match, so the length counts as well as the bytes.
    EXPECT_FALSE(s1 == std::string_view("ab"));
}

TEST(MaskedTest, DefaultIsZeroOrEmpty) {
    EXPECT_EQ(Masked<int>().Get(), 0);
    // Checking the bits rules out -0, which would pass an ordinary comparison with 0.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(Masked<float>().Get()), 0u);
    EXPECT_EQ(Masked<std::string>().Get(), "");
}

}  // namespace
