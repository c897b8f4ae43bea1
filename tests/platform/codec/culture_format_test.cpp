// Numbers and dates in the game's cultures, against the forms each language writes
// (ICU's CLDR data): separators, decimal marks, percent signs, date orders and names.
#include "platform/codec/culture_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/log.h"

namespace eng::codec {
namespace {

// These have to be macros for string literals: the tables below join them to their neighbours by
// literal concatenation, which a constant could not do. Spelled out, they also keep the two
// invisible spaces apart.
#define NBSP "\u00A0"   // no-break space
#define NNBSP "\u202F"  // narrow no-break space

// 2026-03-07 09:05:09 UTC, a Saturday.
constexpr std::int64_t kSaturdayMorning = 1772874309000;

// Expected texts for one culture. The inputs are the same for every row, so two rows differ only
// by what the culture changes.
struct Row {
    const char* culture;
    const char* n0;         // 1234567.891 as "N0"
    const char* n2;         // 1234567.891 as "N2"
    const char* pattern;    // -1234567.891 as "#,##0"
    const char* four;       // 1234 as "N0"
    const char* percent;    // 0.125 as "P1"
    const char* shortDate;  // "d"
    const char* longDate;   // "D"
    const char* shortTime;  // "t"
};

// The empty name stands for the invariant culture. In the es-ES row 1234 stays ungrouped while
// 1.234.568 is grouped, so a separator must not be added merely because there are more than three
// digits; de-DE writes 1.234 for the same input.
const std::vector<Row> kRows = {
    {"", "1,234,568", "1,234,567.89", "-1,234,568", "1,234", "12.5 %", "03/07/2026",
     "Saturday, 07 March 2026", "09:05"},
    {"en-US", "1,234,568", "1,234,567.89", "-1,234,568", "1,234", "12.5%", "3/7/26",
     "March 7, 2026", "9:05" NNBSP "AM"},
    {"ko-KR", "1,234,568", "1,234,567.89", "-1,234,568", "1,234", "12.5%", "26. 3. 7.",
     "2026년 3월 7일", "오전 9:05"},
    {"ja-JP", "1,234,568", "1,234,567.89", "-1,234,568", "1,234", "12.5%", "2026/03/07",
     "2026年3月7日", "9:05"},
    {"zh-CN", "1,234,568", "1,234,567.89", "-1,234,568", "1,234", "12.5%", "2026/3/7",
     "2026年3月7日", "09:05"},
    {"es-ES", "1.234.568", "1.234.567,89", "-1.234.568", "1234", "12,5" NBSP "%", "7/3/26",
     "7 de marzo de 2026", "9:05"},
    {"ru-RU", "1" NBSP "234" NBSP "568", "1" NBSP "234" NBSP "567,89", "-1" NBSP "234" NBSP "568",
     "1" NBSP "234", "12,5" NBSP "%", "07.03.2026", "7 марта 2026" NNBSP "г.", "09:05"},
    {"de-DE", "1.234.568", "1.234.567,89", "-1.234.568", "1.234", "12,5" NBSP "%", "07.03.26",
     "7. März 2026", "09:05"},
    {"fr-FR", "1" NNBSP "234" NNBSP "568", "1" NNBSP "234" NNBSP "567,89",
     "-1" NNBSP "234" NNBSP "568", "1" NNBSP "234", "12,5" NBSP "%", "07/03/2026", "7 mars 2026",
     "09:05"},
};

TEST(CultureFormat, NumbersAndDatesInEachCulture) {
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.culture);
        // The sink has to exist before Culture::Get runs, because the check below counts the
        // warnings logged by that lookup. A fresh one per row keeps the counts apart.
        log::TestSink sink;
        const Culture c = Culture::Get(r.culture);
        EXPECT_EQ(c.invariant(), std::string(r.culture).empty());
        EXPECT_EQ(sink.Count(log::Level::Warn), 0u);
        EXPECT_EQ(c.FormatNumber(1234567.891, "N0"), r.n0);
        EXPECT_EQ(c.FormatNumber(1234567.891, "N2"), r.n2);
        // A custom pattern is written with the invariant marks, comma for groups and point for
        // decimals; the culture replaces them on output, so "#,##0" gives -1.234.568 in de-DE.
        EXPECT_EQ(c.FormatNumber(-1234567.891, "#,##0"), r.pattern);
        EXPECT_EQ(c.FormatNumber(1234, "N0"), r.four);
        EXPECT_EQ(c.FormatNumber(0.125, "P1"), r.percent);
        EXPECT_EQ(c.FormatDate(kSaturdayMorning, "d"), r.shortDate);
        EXPECT_EQ(c.FormatDate(kSaturdayMorning, "D"), r.longDate);
        EXPECT_EQ(c.FormatDate(kSaturdayMorning, "t"), r.shortTime);
        // The digits never depend on the culture: only the marks between them do.
        EXPECT_EQ(c.FormatNumber(12345678901234LL, "N0"),
                  "12" + c.groupSeparator() + "345" + c.groupSeparator() + "678" +
                      c.groupSeparator() + "901" + c.groupSeparator() + "234");
    }
}

TEST(CultureFormat, CompositeFormatsTakeTheCulture) {
    const Culture de = Culture::Get("de-DE");
    // The width counts the finished, localised text: "3,50" has four characters and is padded on
    // the left to seven.
    EXPECT_EQ(Format(de, "{0:N0} Gold, [{1,7:N2}] {2}", 12345, 3.5, "ok"),
              "12.345 Gold, [   3,50] ok");
    // The doubled braces are literal ones around the item {0:F1}. 2.25 is an exact tie in binary
    // and rounds away from zero to 2,3.
    EXPECT_EQ(Format(de, "{{{0:F1}}}", 2.25), "{2,3}");  // the digits round as invariant ones
    // Quoted separators in a custom format stay as written.
    EXPECT_EQ(Format(de, "{0:#,##0'.-'}", 1234), "1.234.-");
    EXPECT_EQ(Format(Culture::Get("en"), "{0:N1}", -0.05), "-0.1");
    // A default-constructed Culture must act exactly like calling Format without one.
    EXPECT_EQ(Format(Culture(), "{0:N0}", 1234567), Format("{0:N0}", 1234567));
    // Hexadecimal output takes nothing from the culture; the 4 only pads with zeros.
    EXPECT_EQ(Format(Culture::Get("ko-KR"), "{0:X4}", 255), "00FF");
    // The culture is not counted as an argument: with the single value 1, index 1 is already out
    // of range.
    EXPECT_THROW(Format(de, "{1:N0}", 1), FormatStringError);
    EXPECT_THROW(Format(de, "{0:N0", 1), FormatStringError);
}

TEST(CultureFormat, DatePatternsNamesAndOffsets) {
    EXPECT_EQ(Culture::Get("fr-FR").FormatDate(kSaturdayMorning, "EEEE d MMMM"), "samedi 7 mars");
    EXPECT_EQ(Culture::Get("de").FormatDate(kSaturdayMorning, "EEEE"), "Samstag");
    // LLLL asks for the month name standing alone, which in Russian is "март"; next to a day
    // number the long date above needs the inflected "марта".
    EXPECT_EQ(Culture::Get("ru").FormatDate(kSaturdayMorning, "LLLL"), "март");
    // Seoul is 9 hours ahead: 20:00 UTC is the next morning there.
    const std::int64_t evening = kSaturdayMorning + (10 * 3600 + 54 * 60 + 51) * 1000LL;
    // 09:05:09 plus 10:54:51 is 20:00:00 UTC. The last argument is an offset in minutes, and
    // adding 540 of them must carry the date over to the 8th as well as change the hour.
    EXPECT_EQ(Culture::Get("ko-KR").FormatDate(evening, "yyyy-MM-dd HH:mm", 9 * 60),
              "2026-03-08 05:00");
    EXPECT_EQ(Culture().FormatDate(kSaturdayMorning, "T"), "09:05:09");
    EXPECT_EQ(Culture::Get("ja-JP").FormatDate(kSaturdayMorning, "G"), "2026/03/07 9:05:09");
    EXPECT_THROW(Culture().FormatDate(0, "", 0), FormatStringError);
    // An offset of a whole day, 1440 minutes, is already refused.
    EXPECT_THROW(Culture().FormatDate(0, "d", 24 * 60), FormatStringError);
}

TEST(CultureFormat, UnknownCulturesFallBackToInvariantAndSaySo) {
    for (const char* name : {"xx-YY", "klingon", "12"}) {
        SCOPED_TRACE(name);
        log::TestSink sink;
        const Culture c = Culture::Get(name);
        // An unknown name is no error to the caller: the result is a usable invariant culture, and
        // the warning that quotes the name is the only sign of the fallback.
        EXPECT_TRUE(c.invariant());
        EXPECT_EQ(c.FormatNumber(1234.5, "N1"), "1,234.5");
        EXPECT_TRUE(sink.Contains(std::string("unknown culture '") + name + "'"));
    }
    // One sink spans the next lookups, none of which may warn: the empty name, an underscore in
    // place of the hyphen, and a region that has no row in the table above.
    log::TestSink quiet;
    EXPECT_TRUE(Culture::Get("").invariant());
    EXPECT_EQ(Culture::Get("zh_CN").name(), "zh-CN");
    // The region's own data counts, not just the language: es-ES writes a decimal comma.
    EXPECT_EQ(Culture::Get("es-MX").decimalSeparator(), ".");  // a region of a known language
    EXPECT_EQ(quiet.Count(log::Level::Warn), 0u);
}

}  // namespace
}  // namespace eng::codec
