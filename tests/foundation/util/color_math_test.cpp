/*
 * Pins down colour parsing, the grade palette and two integer helpers by comparing them with
 * tables of known results. Colour functions answer unusable input with white, whereas the integer
 * helpers throw on it.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/util/color_text.h"
#include "foundation/util/math_util.h"

namespace Brevik {
namespace {

TEST(ColorText, ParsesTheColourForms) {
    struct Case {
        const char* text;
        eng::Color expected;
    };
    // Three and four digit forms double each digit, so 8 becomes 0x88 = 136. "FF00" is therefore
    // read as F, F, 0, 0, which is yellow with alpha 0. Without alpha digits alpha is 1, and a
    // wrong length, a bad digit or a leading # gives white.
    const std::vector<Case> cases = {
        {"FF8A00", {1, 138 / 255.f, 0, 1}},
        {"ff8a0080", {1, 138 / 255.f, 0, 128 / 255.f}},
        {"F80", {1, 136 / 255.f, 0, 1}},
        {"F808", {1, 136 / 255.f, 0, 136 / 255.f}},
        {"", {1, 1, 1, 1}},
        {"GG0000", {1, 1, 1, 1}},
        {"#FF0000", {1, 1, 1, 1}},
        {"FF00", {1, 1, 0, 0}},
        {"12345", {1, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const eng::Color got = ColorText::ParseHtmlColor(c.text);
        EXPECT_FLOAT_EQ(got.r, c.expected.r);
        EXPECT_FLOAT_EQ(got.g, c.expected.g);
        EXPECT_FLOAT_EQ(got.b, c.expected.b);
        EXPECT_FLOAT_EQ(got.a, c.expected.a);
    }
}

TEST(ColorText, GradeColours) {
    EXPECT_FLOAT_EQ(ColorText::GetGradeColor(0).b, 0.f);
    EXPECT_FLOAT_EQ(ColorText::GetGradeColor(0).g, 0xE7 / 255.f);
    EXPECT_FLOAT_EQ(ColorText::GetGradeColor(5).r, 0x85 / 255.f);
    // With no channel above 1, a sum of 4 is reached only by opaque white, the answer for levels
    // outside the palette.
    for (int level : {7, -1, 1000}) {
        SCOPED_TRACE(level);
        const eng::Color c = ColorText::GetGradeColor(level);
        EXPECT_EQ(c.r + c.g + c.b + c.a, 4.f);
    }
}

TEST(MathUtil, PositiveModAndDigits) {
    struct Case {
        int a, n, expected;
    };
    // The result takes the sign of the divisor, unlike the % operator: -6 % 5 is -1, and adding 5
    // gives 4.
    for (const Case& c :
         std::vector<Case>{{-6, 5, 4}, {10, 5, 0}, {-1, 5, 4}, {7, 3, 1}, {0, 1, 0}}) {
        SCOPED_TRACE(std::to_string(c.a) + " mod " + std::to_string(c.n));
        EXPECT_EQ(MathUtil::PositiveMod(c.a, c.n), c.expected);
    }
    EXPECT_THROW(MathUtil::PositiveMod(3, 0), std::invalid_argument);
    EXPECT_THROW(MathUtil::PositiveMod(3, -2), std::invalid_argument);
    // Digits come most significant first and inner zeros are kept, but 0 itself yields an empty
    // list, not a single 0.
    EXPECT_EQ(MathUtil::GetDigits(1203), (std::vector<int>{1, 2, 0, 3}));
    EXPECT_TRUE(MathUtil::GetDigits(0).empty());
    EXPECT_EQ(MathUtil::GetDigits(7), (std::vector<int>{7}));
    EXPECT_THROW(MathUtil::GetDigits(-4), std::domain_error);
}

}  // namespace
}  // namespace Brevik
