/*
 * Converts between date-time texts and tick-based UTC instants. TryParseDateTime trims the text,
 * walks it once from left to right with a Reader, and gives up at the first part that does not
 * fit. It then adds up days since 1970, time of day and zone offset as ticks, and checks the sum
 * before making a DateTime. FormatDateTime goes the other way, splitting ticks into whole days and
 * a remainder.
 */
#include "foundation/util/date_time.h"

#include <cctype>
#include <cstdio>

namespace Brevik::Util {

namespace {

// A forward-only cursor over a view, so the text must outlive it. At the end Peek gives '\0',
// which is neither a digit nor a separator, so reads there fail without passing the end.
class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}
    bool AtEnd() const { return pos_ >= text_.size(); }
    char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
    bool Take(char c) {
        if (Peek() != c) return false;
        ++pos_;
        return true;
    }
    // Exactly `minDigits` to `maxDigits` decimal digits.
    std::optional<int> Number(int minDigits, int maxDigits, int* digitsRead = nullptr) {
        int value = 0;
        int digits = 0;
        // Stops at maxDigits and leaves further digits unread: Number(4, 4) on "20240115" gives
        // 2024 and leaves "0115". The callers ask for at most 7 digits, which an int holds.
        while (digits < maxDigits && std::isdigit(static_cast<unsigned char>(Peek()))) {
            value = value * 10 + (text_[pos_++] - '0');
            ++digits;
        }
        // Digits already taken are not given back, so a caller cannot retry at the same place.
        if (digits < minDigits) return std::nullopt;
        if (digitsRead) *digitsRead = digits;
        return value;
    }
    void SkipSpaces() {
        while (Peek() == ' ') ++pos_;
    }

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

}  // namespace

std::optional<DateTime> TryParseDateTime(std::string_view input) {
    Reader in(Trim(input));
    const auto year = in.Number(4, 4);
    if (!year) return std::nullopt;
    const char separator = in.Peek();
    if (separator != '-' && separator != '/') return std::nullopt;
    in.Take(separator);
    const auto month = in.Number(1, 2);
    // The second separator must repeat the first: "2024-01/15" is refused.
    if (!month || !in.Take(separator)) return std::nullopt;
    const auto day = in.Number(1, 2);
    // std::chrono accepts year 0, but the tick count starts at year 1.
    if (!day || *year < 1) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{*year},
                                           std::chrono::month{static_cast<unsigned>(*month)},
                                           std::chrono::day{static_cast<unsigned>(*day)}};
    if (!date.ok()) return std::nullopt;

    std::int64_t timeTicks = 0;
    std::int64_t offsetTicks = 0;
    if (!in.AtEnd()) {
        if (!in.Take('T')) {
            if (in.Peek() != ' ') return std::nullopt;
            in.SkipSpaces();
        }
        const auto hour = in.Number(1, 2);
        if (!hour || !in.Take(':')) return std::nullopt;
        const auto minute = in.Number(2, 2);
        if (!minute) return std::nullopt;
        int second = 0;
        std::int64_t fraction = 0;
        if (in.Take(':')) {
            const auto s = in.Number(2, 2);
            if (!s) return std::nullopt;
            second = *s;
            if (in.Take('.')) {
                int digits = 0;
                const auto f = in.Number(1, 7, &digits);
                if (!f) return std::nullopt;
                fraction = *f;
                // Scales the fraction to seven digits, which are ticks: ".25" reads 25 with two
                // digits, and five more factors of ten make 2,500,000 ticks, a quarter second.
                for (int i = digits; i < 7; ++i) fraction *= 10;
            }
        }
        if (*hour > 23 || *minute > 59 || second > 59) return std::nullopt;
        timeTicks =
            ((static_cast<std::int64_t>(*hour) * 60 + *minute) * 60 + second) * kTicksPerSecond +
            fraction;
        in.SkipSpaces();
        // With neither 'Z' nor a sign the offset stays 0. Anything left over, such as an offset
        // after 'Z', fails the AtEnd test below.
        if (!in.Take('Z') && (in.Peek() == '+' || in.Peek() == '-')) {
            int sign = 1;
            if (in.Take('-')) {
                sign = -1;
            } else {
                in.Take('+');
            }
            const auto offHour = in.Number(2, 2);
            if (!offHour) return std::nullopt;
            // The colon is optional, so "+0930" and "+09:30" read alike.
            in.Take(':');
            const auto offMinute = in.Number(2, 2);
            if (!offMinute || *offHour > 14 || *offMinute > 59) return std::nullopt;
            offsetTicks = sign * (static_cast<std::int64_t>(*offHour) * 60 + *offMinute) * 60 *
                          kTicksPerSecond;
        }
        if (!in.AtEnd()) return std::nullopt;
    }
    const auto days = std::chrono::sys_days(date).time_since_epoch().count();
    // The offset is subtracted to reach UTC: 09:00 at +09:00 becomes 00:00.
    const std::int64_t ticks =
        kUnixEpochTicks + days * 86400LL * kTicksPerSecond + timeTicks - offsetTicks;
    // A valid date can still leave the range through its offset: 0001-01-01T00:00+01:00 lands an
    // hour below zero.
    if (!IsValidTicks(ticks)) return std::nullopt;
    return FromTicks(ticks);
}

std::string FormatDateTime(DateTime time) {
    const std::int64_t ticks = ToTicks(time);
    const std::int64_t sinceEpoch = ticks - kUnixEpochTicks;
    const std::int64_t dayTicks = 86400LL * kTicksPerSecond;
    std::int64_t days = sinceEpoch / dayTicks;
    std::int64_t rest = sinceEpoch % dayTicks;
    // Division truncates toward zero, so instants before 1970 need the day rounded down. One tick
    // before the epoch gives days 0 and rest -1, corrected to day -1 and the last tick of
    // 1969-12-31.
    if (rest < 0) {
        rest += dayTicks;
        --days;
    }
    const std::chrono::year_month_day date{
        std::chrono::sys_days{std::chrono::days{static_cast<int>(days)}}};
    const std::int64_t seconds = rest / kTicksPerSecond;
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d.%07lldZ",
                  static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(seconds / 3600),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60),
                  static_cast<long long>(rest % kTicksPerSecond));
    return buffer;
}

}  // namespace Brevik::Util
