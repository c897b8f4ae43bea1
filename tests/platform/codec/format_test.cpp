/*
 * Checks composite formatting, where items such as {0,5:N2} pick an argument, a width and a
 * specifier. Three tables of expected texts, for standard numeric specifiers, custom patterns and
 * layout, feed one parameterised test that runs each stored call and compares the result. Separate
 * tests cover malformed strings and specifiers that do not fit the argument, all of which must
 * throw FormatStringError.
 */
#include "platform/codec/format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

namespace {

using eng::codec::Format;
using eng::codec::FormatStringError;

// The call is stored as a closure because the rows pass arguments of different types and number;
// behind std::function they all fit one parameter type.
struct Case {
    std::string expected;
    std::function<std::string()> run;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
// Without it a parameter would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.expected;
}

class CodecFormat : public ::testing::TestWithParam<Case> {};

TEST_P(CodecFormat, MatchesTheCompositeFormatRules) {
    EXPECT_EQ(GetParam().run(), GetParam().expected);
}

// The variadic part takes the format string and all its arguments, commas included. The lambda
// captures nothing, so a row can use only constants, literals and expressions complete in
// themselves, and they are evaluated when the test runs.
#define CASE(expected, ...)                          \
    Case {                                           \
        expected, [] { return Format(__VA_ARGS__); } \
    }

// A missing precision has a default: two decimals for N, F and P, six for E. Hexadecimal of a
// negative number shows the two's complement at the argument's own width, so -1 gives 8 digits as
// a 32-bit int and 16 as int64, and int8 -2 gives FE.
INSTANTIATE_TEST_SUITE_P(
    Numbers, CodecFormat,
    ::testing::Values(
        CASE("42", "{0}", 42),
        CASE("-9223372036854775808", "{0}", std::numeric_limits<std::int64_t>::min()),
        CASE("18446744073709551615", "{0}", std::numeric_limits<std::uint64_t>::max()),
        // N: grouped thousands, culture-invariant
        CASE("1,234,567", "{0:N0}", 1234567), CASE("-1,234", "{0:N0}", -1234),
        CASE("0", "{0:N0}", 0), CASE("1,234.50", "{0:N2}", 1234.5), CASE("1,234.00", "{0:N}", 1234),
        CASE("12.500", "{0:N3}", 12.5),
        CASE("9,223,372,036,854,775,807", "{0:N0}", std::numeric_limits<std::int64_t>::max()),
        // exact ties round away from zero
        CASE("1,000", "{0:N0}", 999.5), CASE("0.13", "{0:N2}", 0.125), CASE("-3", "{0:F0}", -2.5),
        // D: zero padding, integers only
        CASE("05", "{0:D2}", 5), CASE("007", "{0:D3}", 7), CASE("-05", "{0:D2}", -5),
        CASE("123", "{0:D2}", 123), CASE("week_052", "week_{0:D3}", 52),
        // F, P, E, X
        CASE("3.14", "{0:F2}", 3.14159), CASE("1.00", "{0:F2}", 1), CASE("1.50", "{0:F}", 1.5f),
        CASE("-0.00", "{0:F2}", -0.001), CASE("50 %", "{0:P0}", 0.5),
        CASE("12.3 %", "{0:P1}", 0.1234), CASE("100.00 %", "{0:P}", 1),
        CASE("1.234568E+003", "{0:E}", 1234.5678), CASE("1.23e-004", "{0:e2}", 0.000123),
        CASE("1E+003", "{0:E0}", 1234), CASE("FF", "{0:X}", 255), CASE("00ff", "{0:x4}", 255),
        CASE("FFFFFFFF", "{0:X}", -1), CASE("FFFFFFFFFFFFFFFF", "{0:X}", std::int64_t{-1}),
        CASE("FE", "{0:X}", std::int8_t{-2}),
        // default and G: shortest text, scientific from exponent 15 (7 for float) or below -5
        CASE("0.1", "{0}", 0.1), CASE("0.30000000000000004", "{0}", 0.1 + 0.2),
        CASE("123456789012345", "{0}", 123456789012345.0), CASE("1E+15", "{0}", 1e15),
        CASE("0.0001", "{0}", 0.0001), CASE("1E-05", "{0}", 1e-5), CASE("-0", "{0}", -0.0),
        CASE("0.1", "{0}", 0.1f), CASE("1234567", "{0}", 1234567.0f), CASE("1E+07", "{0}", 1e7f),
        CASE("1.23E+04", "{0:G3}", 12345.0), CASE("1.5", "{0:G3}", 1.5),
        CASE("12345", "{0:G}", 12345),
        CASE("NaN", "{0:N2}", std::numeric_limits<double>::quiet_NaN()),
        CASE("-Infinity", "{0}", -std::numeric_limits<double>::infinity()),
        CASE("1.2345678901234568E+16", "{0:R}", 12345678901234567.0)));

// A trailing comma divides by a thousand: 12345 with "0," becomes 12.345 and prints 12. Semicolons
// separate the sections for positive, negative and zero values, and the negative section supplies
// its own sign, so -5 prints (5) and not -(5). "#" drops a zero that "0" would print, hence .5 for
// 0.5.
INSTANTIATE_TEST_SUITE_P(
    Custom, CodecFormat,
    ::testing::Values(CASE("05", "{0:00}", 5), CASE("01:02", "{0:00}:{1:00}", 1, 2),
                      CASE("1,234,567", "{0:#,##0}", 1234567), CASE("1,000", "{0:#,0}", 1000),
                      CASE("1.50", "{0:0.00}", 1.5), CASE(".5", "{0:#.##}", 0.5),
                      CASE("2", "{0:0.#}", 2), CASE("25%", "{0:0%}", 0.25),
                      CASE("12", "{0:0,}", 12345), CASE("-01.3", "{0:00.0}", -1.25),
                      CASE("(5)", "{0:#;(#);zero}", -5), CASE("zero", "{0:#;(#);zero}", 0),
                      CASE("5", "{0:#;(#);zero}", 5), CASE("#5", "{0:'#'0}", 5),
                      CASE("12345", "{0:0}", 12345), CASE("x12y", "{0:x0y}", 12)));

// A positive width aligns right, a negative one left, and it is a minimum: "abcd" in width 3 is
// not cut. Width counts characters and not UTF-8 bytes, so "日本", six bytes long, still gets one
// space in width 3.
INSTANTIATE_TEST_SUITE_P(
    Layout, CodecFormat,
    ::testing::Values(CASE("[   42]", "[{0,5}]", 42), CASE("[ab   ]", "[{0,-5}]", "ab"),
                      CASE("[abcd]", "[{0,3}]", "abcd"), CASE("  05", "{0,4:D2}", 5),
                      CASE("[ 日本]", "[{0,3}]", "日本"), CASE("{1}", "{{{0}}}", 1),
                      CASE("}", "}}"), CASE("xx", "{0}{0}", "x"), CASE("[  7]", "[{0 , 3 }]", 7),
                      CASE("body 11 - http://h/", "{0} {1} - {2}", std::string("body"), 11,
                           std::string_view("http://h/")),
                      // text and bool ignore the format part
                      CASE("-", "{0:N0}", "-"), CASE("True False", "{0} {1:D2}", true, false),
                      CASE("no items", "no items")));

#undef CASE

TEST(CodecFormatErrors, BadFormatStringsThrowWithTheirPlace) {
    // All are run with a single argument, which is why {1} fails although its syntax is valid. The
    // two long numbers check that an oversized index or width is refused and not acted on.
    const char* bad[] = {"{0",   "{",     "{1}",   "}",     "a}b",       "{a}",        "{-1}",
                         "{0,}", "{0,x}", "{0:{}", "{0 x}", "{9999999}", "{0,9999999}"};
    for (const char* f : bad) {
        EXPECT_THROW(Format(f, 1), FormatStringError) << f;
    }
    try {
        Format("total {1}", 5);
        FAIL();
    } catch (const FormatStringError& e) {
        // Offsets count from zero and point at the opening brace: "total " fills 0 to 5.
        EXPECT_EQ(std::string(e.what()),
                  "format string \"total {1}\", offset 6: argument index 1 but 1 argument(s)");
    }
}

TEST(CodecFormatErrors, SpecifiersTheArgumentDoesNotTake) {
    // D and X are for integers; a double is refused even where its value could be rounded.
    EXPECT_THROW(Format("{0:D2}", 1.5), FormatStringError);
    EXPECT_THROW(Format("{0:X}", 1.5), FormatStringError);
    EXPECT_THROW(Format("{0:Z}", 1), FormatStringError);
    // A precision of 101 is over the accepted maximum.
    EXPECT_THROW(Format("{0:N101}", 1), FormatStringError);
    // The custom-pattern errors: exponent notation is not supported, a quoted literal must be
    // closed, and a fourth section has no meaning.
    EXPECT_THROW(Format("{0:0.0E+0}", 1), FormatStringError);
    EXPECT_THROW(Format("{0:'open}", 1), FormatStringError);
    EXPECT_THROW(Format("{0:a;b;c;d}", 1), FormatStringError);
}

}  // namespace
