/*
 * Expands a format string in one left-to-right scan, copying literal text and passing the argument
 * and specifier of an item to FormatValue, whose result is then padded. A numeric argument becomes
 * a Number, and its specifier is tried as a standard format before it counts as a custom one.
 * Rounded output goes through a Decimal: the exact value is written out as decimal digits, rounded
 * there, and only then laid out as text. The layout helpers pick digits without rounding, so
 * rounding has to come first. No state is kept between calls, and bad formats leave as
 * FormatStringError.
 */
#include "platform/codec/format.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace eng::codec {

namespace {

// These limits are tested while the digits of an index or width are being read, so the
// accumulators cannot overflow however long the run of digits is. The alignment limit also bounds
// the padding one item can add.
constexpr std::size_t kMaxIndex = 1'000'000;
constexpr std::size_t kMaxAlignment = 100'000;
constexpr int kMaxPrecision = 100;

// Used where the position in the whole format string is known; the offset is a byte offset, for
// most item errors that of the opening brace.
[[noreturn]] void Fail(std::string_view format, std::size_t pos, const std::string& reason) {
    throw FormatStringError("format string \"" + std::string(format) + "\", offset " +
                            std::to_string(pos) + ": " + reason);
}

// Used below FormatValue, where only the specifier is known and no offset into a surrounding
// format string exists.
[[noreturn]] void FailSpec(std::string_view spec, const std::string& reason) {
    throw FormatStringError("format specifier \"" + std::string(spec) + "\": " + reason);
}

// A decimal number: value = 0.d1d2d3... x 10^point, digits without leading or trailing
// zeros (empty for zero).
struct Decimal {
    // Kept apart from the digits, so a value that rounds to zero or is negative zero still carries
    // its sign.
    bool negative = false;
    std::string digits;
    int point = 0;

    bool IsZero() const { return digits.empty(); }
};

// Restores the form the other helpers count on. Leading zeros move the point: digits "0012" with
// point 4 become "12" with point 2, still 12. Trailing zeros go without touching the point, since
// DigitAt supplies them again. Zero ends as no digits and point 0, which is what IsZero tests.
void Trim(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    std::size_t lead = 0;
    while (lead < d.digits.size() && d.digits[lead] == '0') ++lead;
    d.digits.erase(0, lead);
    d.point -= static_cast<int>(lead);
    if (d.digits.empty()) d.point = 0;
}

Decimal FromInteger(bool negative, std::uint64_t magnitude) {
    Decimal d;
    d.negative = negative;
    d.digits = detail::IntegerText(magnitude);
    // The point is set from the full digit count before trimming: 1200 starts as "1200" with point
    // 4 and ends as "12" with point 4.
    d.point = static_cast<int>(d.digits.size());
    Trim(d);
    return d;
}

// Parses to_chars' scientific form "d.ddde+XX".
Decimal FromScientific(bool negative, std::string_view text) {
    Decimal d;
    d.negative = negative;
    std::size_t e = text.find('e');
    std::string_view mantissa = text.substr(0, e);
    for (char c : mantissa) {
        // Dropping the dot leaves one digit before the implied point, hence exponent + 1 further
        // down: "1.5e+03" gives digits "15" and point 4, that is 0.15 x 10^4 = 1500.
        if (c != '.') d.digits += c;
    }
    int exponent = 0;
    std::string_view exp = text.substr(e + 1);
    // from_chars accepts a minus sign but not a plus, so the plus has to be removed or the
    // exponent would stay 0.
    if (!exp.empty() && exp.front() == '+') exp.remove_prefix(1);
    std::from_chars(exp.data(), exp.data() + exp.size(), exponent);
    d.point = exponent + 1;
    Trim(d);
    return d;
}

// The exact value of a finite double.
Decimal ExactDecimal(double v) {
    // 767 significant digits hold every double exactly.
    static constexpr int kExactDigits = 767;
    // The 16 extra bytes take the leading digit, the dot and the exponent, which for a double is
    // at most three digits with its sign.
    std::string buf(kExactDigits + 16, '\0');
    // The sign is taken off here and passed on through signbit, so the text holds digits only and
    // -0.0 keeps its minus.
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(v),
                           std::chars_format::scientific, kExactDigits);
    return FromScientific(std::signbit(v), std::string_view(buf.data(), r.ptr - buf.data()));
}

// The shortest digits that read back as the same value.
Decimal ShortestDecimal(double v, bool isFloat) {
    char buf[64];
    std::to_chars_result r;
    if (isFloat) {
        // A float argument arrives widened to double. Narrowing it back makes to_chars look for
        // the shortest float text, so 0.1f gives 0.1 and not 0.10000000149011612.
        r = std::to_chars(buf, buf + sizeof buf, std::fabs(static_cast<float>(v)),
                          std::chars_format::scientific);
    } else {
        r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
    }
    return FromScientific(std::signbit(v), std::string_view(buf, r.ptr - buf));
}

// Keeps the first `keep` significant digits, rounding half away from zero.
void RoundDigits(Decimal& d, long keep) {
    // With no more digits than asked for there is nothing to round, and d is already trimmed.
    if (d.IsZero() || keep >= static_cast<long>(d.digits.size())) return;
    // A negative count means that even the first digit lies more than one place below the last one
    // kept, so the value is less than half a unit: 0.0004 to two places has point -3, keep -1, and
    // becomes zero.
    if (keep < 0) {
        d.digits.clear();
        d.point = 0;
        return;
    }
    // One digit decides because the input is exact. 1.005 is stored as 1.00499999..., so two
    // places give 1.00, while 0.125 is stored exactly and gives 0.13.
    bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        std::size_t i = d.digits.size();
        while (i > 0 && d.digits[i - 1] == '9') {
            d.digits[i - 1] = '0';
            --i;
        }
        // The carry ran off the front, or keep was 0. 9.99 stored as "999" with point 1 and kept
        // to 2 digits turns into "100" with point 2, which Trim reduces to "1": 10. With keep 0,
        // 0.6 becomes "1" with point 1.
        if (i == 0) {
            d.digits.insert(d.digits.begin(), '1');
            d.point += 1;
        } else {
            d.digits[i - 1] = static_cast<char>(d.digits[i - 1] + 1);
        }
    }
    Trim(d);
}

// Converts places after the decimal point into a count of significant digits: 123.456 has point 3,
// so two places keep 5 digits. The sum may be zero or negative for small values, which RoundDigits
// handles.
void RoundFraction(Decimal& d, int fraction) {
    RoundDigits(d, static_cast<long>(d.point) + fraction);
}

// Positions outside the stored digits read as '0'. This stands in for the trimmed zeros on both
// sides: 1200 is "12" with point 4, and 0.05 starts its fraction at index -1.
char DigitAt(const Decimal& d, long index) {
    if (index < 0 || index >= static_cast<long>(d.digits.size())) return '0';
    return d.digits[static_cast<std::size_t>(index)];
}

// Empty for a value below 1, where point is zero or negative; callers decide whether a "0" is
// shown instead.
std::string IntegerDigits(const Decimal& d) {
    std::string out;
    for (long i = 0; i < d.point; ++i) out += DigitAt(d, i);
    return out;
}

std::string Group(const std::string& digits) {
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // The count of digits still to come decides, so groups line up from the right: 1234567
        // gets commas before indexes 1 and 4, giving 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// Fixed notation of an already rounded value.
std::string FixedText(const Decimal& d, int fraction, bool group) {
    std::string integer = IntegerDigits(d);
    if (integer.empty()) integer.push_back('0');
    std::string out = d.negative ? "-" : "";
    out += group ? Group(integer) : integer;
    if (fraction > 0) {
        out += '.';
        // The k-th decimal is the digit at point + k. For 0.05 with two places, point is -1, so
        // indexes -1 and 0 give "05".
        for (int k = 0; k < fraction; ++k) out += DigitAt(d, static_cast<long>(d.point) + k);
    }
    return out;
}

// minDigits only pads and does not cut: with 2, exponent 5 gives "+05" and 100 gives "+100".
std::string ExponentText(int exponent, char e, int minDigits) {
    std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
    while (static_cast<int>(digits.size()) < minDigits) digits.insert(digits.begin(), '0');
    std::string out(1, e);
    out += exponent < 0 ? '-' : '+';
    return out + digits;
}

// Scientific notation of a value rounded to mantissaFraction + 1 significant digits.
std::string ScientificText(const Decimal& d, int mantissaFraction, char e, int minExpDigits,
                           bool trimZeros) {
    std::string out = d.negative ? "-" : "";
    // A Decimal reads 0.d1d2..., scientific notation d1.d2..., so the exponent is one less than
    // the point. Zero has no first digit to scale and takes exponent 0.
    int exponent = d.IsZero() ? 0 : d.point - 1;
    out += DigitAt(d, 0);
    std::string fraction;
    for (int k = 1; k <= mantissaFraction; ++k) fraction += DigitAt(d, k);
    if (trimZeros) {
        while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    }
    if (!fraction.empty()) out += "." + fraction;
    return out + ExponentText(exponent, e, minExpDigits);
}

// .NET's general format: fixed notation while -5 < exponent < precision, else scientific;
// no trailing zeros either way.
std::string GeneralText(const Decimal& d, int precision, char e) {
    int exponent = d.IsZero() ? 0 : d.point - 1;
    // 0.0001 has point -3 and exponent -4, so it prints as 0.0001; 0.00001 has exponent -5 and
    // prints as 1E-05. Zero lands in this branch too, because the precisions passed in are at
    // least 1.
    if (exponent > -5 && exponent < precision) {
        std::string out = d.negative ? "-" : "";
        std::string integer = IntegerDigits(d);
        out += integer.empty() ? "0" : integer;
        // Counts the stored digits right of the point, including the zeros in front of them: "1"
        // with point -3 gives 4, hence "0001".
        long fractionDigits = static_cast<long>(d.digits.size()) - d.point;
        if (fractionDigits > 0) {
            out += '.';
            for (long k = 0; k < fractionDigits; ++k) out += DigitAt(d, d.point + k);
        }
        return out;
    }
    return ScientificText(d, static_cast<int>(d.digits.size()) - 1, e, 2, true);
}

struct StandardSpec {
    // 0 stands for an empty specifier, which FormatStandard treats like a G without precision.
    char letter = 0;
    // Left empty when no number was written, which differs from 0: N means two decimals, N0 means
    // none.
    std::optional<int> precision;
};

// "N2" and the like; nullopt for a custom format.
std::optional<StandardSpec> ParseStandard(std::string_view spec) {
    if (spec.empty()) return StandardSpec{};
    char c = spec[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return std::nullopt;
    std::string_view rest = spec.substr(1);
    // One letter followed by nothing but digits counts as standard even if the letter is unknown,
    // so "Q2" ends in an error in FormatStandard, while "0.00" and "#,##0" go to the custom
    // formatter.
    for (char r : rest) {
        if (r < '0' || r > '9') return std::nullopt;
    }
    StandardSpec s;
    s.letter = c;
    if (!rest.empty()) {
        // The length test comes first, so from_chars sees at most three digits and p cannot
        // overflow. It also refuses a padded form such as "N0002".
        if (rest.size() > 3) FailSpec(spec, "precision above " + std::to_string(kMaxPrecision));
        int p = 0;
        std::from_chars(rest.data(), rest.data() + rest.size(), p);
        if (p > kMaxPrecision) FailSpec(spec, "precision above " + std::to_string(kMaxPrecision));
        s.precision = p;
    }
    return s;
}

// Integers are held as sign and magnitude so that signed and unsigned 64-bit values share one path
// without loss; floating-point values use value, with negative taken from the sign bit.
struct Number {
    bool isInteger = false;
    bool isFloat = false;  // float argument (shortest text of a float)
    bool negative = false;
    std::uint64_t magnitude = 0;  // integers
    int bits = 64;                // integers, for X of negative values
    double value = 0;             // floating point
};

Decimal Exact(const Number& n) {
    return n.isInteger ? FromInteger(n.negative, n.magnitude) : ExactDecimal(n.value);
}

std::string FromIntegerText(const Number& n) {
    std::string out = n.negative ? "-" : "";
    return out += detail::IntegerText(n.magnitude);
}

std::string HexText(const Number& n, bool upper, int precision) {
    std::uint64_t bits = n.magnitude;
    if (n.negative) {
        bits = ~n.magnitude + 1;  // two's complement in the argument's own width
        // Cuts the complement to the argument's width: -1 from a 32-bit integer gives FFFFFFFF,
        // from an 8-bit one FF. A 64-bit value needs no mask, and shifting by 64 would be
        // undefined.
        if (n.bits < 64) bits &= (std::uint64_t{1} << n.bits) - 1;
    }
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, bits, 16);
    std::string out(buf, r.ptr);
    if (upper) {
        for (char& c : out) {
            if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
        }
    }
    while (static_cast<int>(out.size()) < precision) out.insert(out.begin(), '0');
    return out;
}

std::string FormatStandard(const Number& n, const StandardSpec& s, std::string_view spec) {
    const char letter = s.letter;
    // ParseStandard lets through only ASCII letters or 0, so comparing with 'a' is enough to tell
    // lower case; 0 stays 0.
    const char upper = static_cast<char>(letter >= 'a' ? letter - 'a' + 'A' : letter);
    const bool lower = letter >= 'a';
    switch (upper) {
        case 0:
        case 'R':
        case 'G': {
            // Without a usable precision an integer prints in full and a floating-point value uses
            // its shortest text. The 7 or 15 only sets where scientific notation begins and drops
            // no digits.
            if (upper == 0 || upper == 'R' || !s.precision || *s.precision == 0) {
                if (n.isInteger) return FromIntegerText(n);
                return GeneralText(ShortestDecimal(n.value, n.isFloat), n.isFloat ? 7 : 15,
                                   lower ? 'e' : 'E');
            }
            Decimal d = Exact(n);
            // The same precision rounds and picks the notation: 1234.5 under G3 becomes "123" with
            // exponent 3, which is not below 3, so the result is 1.23E+03.
            RoundDigits(d, *s.precision);
            return GeneralText(d, *s.precision, lower ? 'e' : 'E');
        }
        case 'D': {
            if (!n.isInteger) FailSpec(spec, "D needs an integer argument");
            std::string digits = detail::IntegerText(n.magnitude);
            while (static_cast<int>(digits.size()) < s.precision.value_or(0)) {
                digits.insert(digits.begin(), '0');
            }
            std::string out = n.negative ? "-" : "";
            return out += digits;
        }
        case 'X': {
            if (!n.isInteger) FailSpec(spec, "X needs an integer argument");
            return HexText(n, !lower, s.precision.value_or(0));
        }
        case 'N':
        case 'F': {
            int fraction = s.precision.value_or(2);
            Decimal d = Exact(n);
            RoundFraction(d, fraction);
            return FixedText(d, fraction, upper == 'N');
        }
        case 'P': {
            int fraction = s.precision.value_or(2);
            Decimal d = Exact(n);
            // Moving the point multiplies by 100 without a new binary rounding. Zero is left out
            // because a point of 2 would print it as "00.00".
            if (!d.IsZero()) d.point += 2;
            RoundFraction(d, fraction);
            return FixedText(d, fraction, true) + " %";
        }
        case 'E': {
            int fraction = s.precision.value_or(6);
            Decimal d = Exact(n);
            // The digit before the dot counts as well, so E2 keeps three digits: 12345.678 gives
            // 1.23E+004.
            RoundDigits(d, fraction + 1);
            return ScientificText(d, fraction, lower ? 'e' : 'E', 3, false);
        }
        default:
            break;
    }
    FailSpec(spec, "unknown standard format");
}

// Custom numeric formats ("#,##0.00", "00", "0.#%", "#;(#);zero").
std::vector<std::string_view> SplitSections(std::string_view spec) {
    std::vector<std::string_view> sections;
    std::size_t start = 0;
    char quote = 0;
    for (std::size_t i = 0; i < spec.size(); ++i) {
        char c = spec[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\\') {
            ++i;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            sections.push_back(spec.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(spec.substr(start));
    return sections;
}

// Works in two passes, because the first placeholder can only be filled once the number of
// placeholders, the scaling and the rounding are known. The full spec is passed along just for
// error messages.
std::string FormatCustomSection(const Number& n, std::string_view spec, std::string_view section,
                                bool withSign) {
    // First pass: the shape of the digit placeholders.
    int intPlaceholders = 0, firstIntZero = -1, fracPlaceholders = 0, lastFracZero = -1;
    int percent = 0, pendingCommas = 0, scaleCommas = 0;
    bool sawPoint = false, grouping = false;
    char quote = 0;
    for (std::size_t i = 0; i < section.size(); ++i) {
        char c = section[i];
        if (quote) {
            if (c == quote) quote = 0;
            continue;
        }
        switch (c) {
            case '\\':
                ++i;
                break;
            case '\'':
            case '"':
                quote = c;
                break;
            case '0':
            case '#':
                if (sawPoint) {
                    if (c == '0') lastFracZero = fracPlaceholders;
                    ++fracPlaceholders;
                } else {
                    // A comma with integer placeholders on both sides turns on grouping, as in
                    // "#,##0". Commas with none after them stay pending and become scaling commas
                    // at the point or at the end.
                    if (pendingCommas > 0 && intPlaceholders > 0) grouping = true;
                    pendingCommas = 0;
                    if (c == '0' && firstIntZero < 0) firstIntZero = intPlaceholders;
                    ++intPlaceholders;
                }
                break;
            case ',':
                if (!sawPoint && intPlaceholders > 0) ++pendingCommas;
                break;
            case '.':
                if (!sawPoint) {
                    sawPoint = true;
                    scaleCommas = pendingCommas;
                    pendingCommas = 0;
                }
                break;
            case '%':
                ++percent;
                break;
            case 'E':
            case 'e':
                // An E is plain text unless a 0 or a sign follows, so "0 Eggs" works while "0E+0"
                // is refused.
                if (i + 1 < section.size() &&
                    (section[i + 1] == '0' || section[i + 1] == '+' || section[i + 1] == '-')) {
                    FailSpec(spec, "exponent notation in a custom format is not supported");
                }
                break;
            default:
                break;
        }
    }
    if (quote) FailSpec(spec, "unclosed quote");
    if (!sawPoint) scaleCommas = pendingCommas;

    Decimal d = Exact(n);
    // A percent sign multiplies by 100 and a scaling comma divides by 1000, both before rounding:
    // under "0,,", 12345678 goes from point 8 to point 2 and prints as 12.
    if (!d.IsZero()) d.point += 2 * percent - 3 * scaleCommas;
    RoundFraction(d, fracPlaceholders);

    std::string intDigits = IntegerDigits(d);
    // From the first 0 onward, integer places must be shown: "#,##0" has four placeholders with
    // the 0 at index 3, so at least one digit; "0#" requires two.
    const int minInt = firstIntZero < 0 ? 0 : intPlaceholders - firstIntZero;
    while (static_cast<int>(intDigits.size()) < minInt) intDigits.insert(intDigits.begin(), '0');
    std::string fracDigits;
    for (int k = 0; k < fracPlaceholders; ++k)
        fracDigits += DigitAt(d, static_cast<long>(d.point) + k);
    // Zeros are dropped only behind the last 0 placeholder: under "0.0#", 1.5 has "50" cut to "5",
    // and 2 has "00" cut to "0".
    while (static_cast<int>(fracDigits.size()) > lastFracZero + 1 && !fracDigits.empty() &&
           fracDigits.back() == '0') {
        fracDigits.pop_back();
    }

    // Second pass: placeholders take digits, everything else is copied.
    std::string out = withSign && n.negative ? "-" : "";
    const long len = static_cast<long>(intDigits.size());
    // Separators follow from a digit's distance to the right end, not from where the comma stands
    // in the format, which is why the second pass skips commas.
    auto emitIntDigit = [&](long posFromRight) {
        out += intDigits[static_cast<std::size_t>(len - 1 - posFromRight)];
        if (grouping && posFromRight > 0 && posFromRight % 3 == 0) out += ',';
    };
    int intIndex = 0, fracIndex = 0;
    bool pointDone = false;
    quote = 0;
    for (std::size_t i = 0; i < section.size(); ++i) {
        char c = section[i];
        if (quote) {
            if (c == quote) {
                quote = 0;
            } else {
                out += c;
            }
            continue;
        }
        switch (c) {
            case '\\':
                if (i + 1 < section.size()) out += section[++i];
                break;
            case '\'':
            case '"':
                quote = c;
                break;
            case '0':
            case '#':
                if (!pointDone) {
                    const long pos = intPlaceholders - 1 - intIndex;
                    if (intIndex == 0) {
                        // The first placeholder also takes the digits that exceed the placeholder
                        // count. With "#,##0" and 1234567, pos is 3, so it writes 1,234, and the
                        // other three write 567. If the number is shorter, the loop writes
                        // nothing.
                        for (long p = len - 1; p >= pos; --p) emitIntDigit(p);
                    } else if (pos < len) {
                        emitIntDigit(pos);
                    }
                    ++intIndex;
                } else {
                    if (fracIndex < static_cast<int>(fracDigits.size()))
                        out += fracDigits[fracIndex];
                    ++fracIndex;
                }
                break;
            case '.':
                if (!pointDone) {
                    pointDone = true;
                    // Digits of the integer part with no placeholder left to show them.
                    if (intPlaceholders == 0) {
                        // For a format like ".00" the integer part still has to appear: 12.5 gives
                        // 12.50, while 0.5 has no integer digits and gives .50.
                        for (long p = len - 1; p >= 0; --p) emitIntDigit(p);
                    }
                    // The dot is left out when no decimals remain, so 2 under "0.##" prints as 2.
                    if (!fracDigits.empty()) out += '.';
                }
                break;
            case ',':
                break;
            default:
                out += c;
                break;
        }
    }
    return out;
}

std::string FormatCustom(const Number& n, std::string_view spec) {
    auto sections = SplitSections(spec);
    if (sections.size() > 3) FailSpec(spec, "more than three sections");
    const bool isZero = n.isInteger ? n.magnitude == 0 : n.value == 0;
    // An empty second or third section falls back to the first one, where a negative number gets
    // its minus sign. The second section gets none, so "(#)" can show negatives in its own way.
    if (sections.size() >= 3 && isZero && !sections[2].empty()) {
        return FormatCustomSection(n, spec, sections[2], false);
    }
    if (sections.size() >= 2 && n.negative && !isZero && !sections[1].empty()) {
        return FormatCustomSection(n, spec, sections[1], false);
    }
    return FormatCustomSection(n, spec, sections[0], true);
}

std::string FormatNumber(const Number& n, std::string_view spec) {
    // Must come before the specifier is looked at: the digit conversion needs a finite value. For
    // these values the specifier is ignored, even an invalid one.
    if (!n.isInteger) {
        if (std::isnan(n.value)) return "NaN";
        if (std::isinf(n.value)) return n.value < 0 ? "-Infinity" : "Infinity";
    }
    if (auto standard = ParseStandard(spec)) return FormatStandard(n, *standard, spec);
    return FormatCustom(n, spec);
}

std::size_t CodePoints(std::string_view text) {
    std::size_t n = 0;
    for (char c : text) {
        // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so "é" counts as one
        // although it takes two bytes.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    }
    return n;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::string FormatValue(const FormatArg& value, std::string_view spec) {
    Number n;
    switch (value.kind()) {
        case FormatArg::Kind::Text:
            return std::string(value.text());
        case FormatArg::Kind::Bool:
            return value.boolValue() ? "True" : "False";
        case FormatArg::Kind::Signed: {
            std::int64_t v = value.signedValue();
            n.isInteger = true;
            n.negative = v < 0;
            n.magnitude =
                v < 0 ? ~static_cast<std::uint64_t>(v) + 1 : static_cast<std::uint64_t>(v);
            n.bits = value.bits();
            break;
        }
        case FormatArg::Kind::Unsigned:
            n.isInteger = true;
            n.magnitude = value.unsignedValue();
            n.bits = value.bits();
            break;
        case FormatArg::Kind::Float:
        case FormatArg::Kind::Double:
            n.isFloat = value.kind() == FormatArg::Kind::Float;
            n.value = value.doubleValue();
            // signbit rather than a comparison with 0, so that -0.0 counts as negative.
            n.negative = std::signbit(n.value);
            break;
    }
    return FormatNumber(n, spec);
}

std::string FormatArgs(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(format.size() + 16);
    const std::size_t size = format.size();
    std::size_t i = 0;
    while (i < size) {
        char c = format[i];
        // Doubled braces are recognised outside items only. Within an item the first '}' closes
        // it, so "{0}}}" is the item followed by a literal brace.
        if (c == '}') {
            if (i + 1 < size && format[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            Fail(format, i, "'}' without '{' (write \"}}\" for a brace)");
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < size && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        const std::size_t start = i++;
        // The index must follow the brace directly: "{ 0}" is refused, though spaces after the
        // index are accepted.
        if (i >= size || !IsDigit(format[i])) Fail(format, start, "expected an argument index");
        std::size_t index = 0;
        while (i < size && IsDigit(format[i])) {
            index = index * 10 + static_cast<std::size_t>(format[i] - '0');
            if (index >= kMaxIndex) Fail(format, start, "argument index too large");
            ++i;
        }
        while (i < size && format[i] == ' ') ++i;
        long alignment = 0;
        if (i < size && format[i] == ',') {
            ++i;
            while (i < size && format[i] == ' ') ++i;
            bool left = false;
            if (i < size && format[i] == '-') {
                left = true;
                ++i;
            }
            if (i >= size || !IsDigit(format[i])) Fail(format, start, "expected an alignment");
            std::size_t width = 0;
            while (i < size && IsDigit(format[i])) {
                width = width * 10 + static_cast<std::size_t>(format[i] - '0');
                if (width > kMaxAlignment) Fail(format, start, "alignment too large");
                ++i;
            }
            while (i < size && format[i] == ' ') ++i;
            alignment = left ? -static_cast<long>(width) : static_cast<long>(width);
        }
        std::string_view spec;
        if (i < size && format[i] == ':') {
            const std::size_t specStart = ++i;
            while (i < size && format[i] != '}') {
                if (format[i] == '{') Fail(format, i, "'{' inside a format specifier");
                ++i;
            }
            spec = format.substr(specStart, i - specStart);
        }
        // Also catches stray characters after the index or alignment, such as "{0x}".
        if (i >= size || format[i] != '}') Fail(format, start, "format item without closing '}'");
        ++i;
        // Tested after the item has been parsed, so a malformed item is reported as such even if
        // its index is out of range too.
        if (index >= args.size()) {
            Fail(format, start,
                 "argument index " + std::to_string(index) + " but " + std::to_string(args.size()) +
                     " argument(s)");
        }
        std::string text = FormatValue(args[index], spec);
        // The width is a minimum: longer text is written uncut. A positive alignment pads on the
        // left, a negative one on the right.
        const std::size_t width = static_cast<std::size_t>(alignment < 0 ? -alignment : alignment);
        const std::size_t length = CodePoints(text);
        if (length < width && alignment > 0) out.append(width - length, ' ');
        out += text;
        if (length < width && alignment < 0) out.append(width - length, ' ');
    }
    return out;
}

}  // namespace eng::codec
