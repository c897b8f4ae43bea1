#pragma once
// Culture formats: numbers and dates written the way a language and region write them,
// with the culture data of ICU. The invariant culture (Culture::Invariant(), the default
// everywhere) is what Format gives: "1,234.5"; its dates are .NET's invariant forms.
//
//   Culture ko = Culture::Get("ko-KR");
//   ko.FormatNumber(1234567, "N0")                     -> "1,234,567"
//   Culture::Get("de-DE").FormatNumber(1234.5, "N2")   -> "1.234,50"
//   Format(Culture::Get("fr-FR"), "{0:N0} or", 12345)  -> "12\u202F345 or"
//   Culture::Get("ja-JP").FormatDate(t, "D")           -> "2026年12月30日"
//
// Names are BCP 47 tags or ICU names ("en", "en-US", "zh_CN", "zh-Hans"); a name whose
// language ICU has no data for ("xx", "klingon") gives the invariant culture and logs a
// warning (logger "Codec"); "" and "iv" name the invariant culture itself.
//
// Numbers take every format Format takes (N, F, P, E, D, X, G, R and custom formats such as
// "#,##0"): the digits are exactly the invariant ones; the culture sets the group
// separator, the decimal mark and where the percent sign goes. Mind the spaces: ICU (CLDR
// 42 here) writes French groups with U+202F (narrow no-break space), Russian ones with
// U+00A0 (no-break space), and the space before a percent sign as U+00A0 (French, Russian,
// German, Spanish); German and Spanish group with '.', the others with ','. Groups are of
// three digits; a culture whose data leaves four-digit numbers ungrouped (Spanish: "1234"
// but "12.345") does so here too.
//
// Dates are a UTC instant (milliseconds since 1970) shown at a fixed offset from UTC
// (minutes, default 0), by the .NET-style standard letters "d" (short date), "D" (long
// date), "t" (short time), "T" (time with seconds), "g" (d t), "G" (d T), "f" (D t), "F"
// (D T), or by an ICU date pattern ("yyyy-MM-dd HH:mm", "MMMM d", "EEEE"), names in the
// culture's language. ICU 72 puts U+202F in some dates and times: English before AM/PM
// ("9:05\u202FPM"), Russian before "г." ("7 марта 2026\u202Fг."). The invariant culture
// writes "d" as "03/07/2026", "D" as "Saturday, 07 March 2026", "t" as "09:05", "T" as
// "09:05:09" (English names).
//
// Cultures are small values, safe to copy and to use from any thread. Failures (a pattern
// ICU rejects, a number format Format rejects) throw FormatStringError.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/codec/format.h"

namespace eng::codec {

class Culture {
  public:
    // The invariant culture.
    Culture();
    static Culture Invariant() { return Culture(); }
    // The culture of `name`; unknown names give the invariant culture (logged).
    static Culture Get(std::string_view name);

    // The canonical name ("ko-KR", "fr"), "" for the invariant culture.
    const std::string& name() const;
    bool invariant() const;
    const std::string& groupSeparator() const;
    const std::string& decimalSeparator() const;

    // One number with one format, as "{0:spec}" gives it in this culture.
    std::string FormatNumber(const FormatArg& value, std::string_view spec = {}) const;
    // A date and time (milliseconds since 1970-01-01 UTC) at `utcOffsetMinutes` from UTC.
    std::string FormatDate(std::int64_t unixMillis, std::string_view spec,
                           int utcOffsetMinutes = 0) const;

    struct Data;

  private:
    explicit Culture(std::shared_ptr<const Data> data) : data_(std::move(data)) {}
    std::shared_ptr<const Data> data_;
};

// Composite formatting (see Format) with the culture's numbers.
std::string FormatArgs(const Culture& culture, std::string_view format,
                       std::span<const FormatArg> args);

template <class... Args>
std::string Format(const Culture& culture, std::string_view format, const Args&... args) {
    const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
    return FormatArgs(culture, format, list);
}

}  // namespace eng::codec
