#pragma once
// GameUtil: the game's static utilities (this file: text, time, fonts and files).
//  - Texts from the data files are fixed up ("//" -> "/", then backslash-n -> line feed).
//  - Time texts are system texts used as composite formats; date-times are UTC ticks and
//    their kind is ignored. Weeks start on the given weekday (Sunday 0 ... Saturday 6);
//    the week of the year is counted at the date's Monday, with week 1 the week holding
//    1 January.
//  - Fonts follow the player's language, or the characters of a player-typed text.
//  - Files live in the data folder "<persistent data path>/FennData"; GetDataPath takes
//    plain file names only (no separators, no "." or "..", nothing absolute), since some
//    names come from remote configuration. MD5 texts are 32 upper-case hex digits.
//  - Parsers that the Parts let fail pass the error to the caller; ParseEnum and ParseList
//    never fail.
// Frame-loop only; the texts, fonts and the store page need a running game (a Runtime).
#include <charconv>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <vector>

#include "data/game_define_enums.h"
#include "foundation/util/date_time.h"
#include "platform/codec/json_record.h"

namespace eng::ui {
class Text;
}

namespace Brevik {

// The source folder of GameUtil::CopyDirectory is missing.
class DirectoryNotFoundError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class GameUtil {
  public:
    using DateTime = Util::DateTime;
    using TimeSpan = Util::TickDuration;

    static constexpr const char* kDataFolderName = "FennData";

    // ---- texts ----
    // An empty text stays empty; "//" becomes "/", then backslash-n becomes a line feed.
    static std::string FixText(std::string_view text);

    // ---- items ----
    // The item id that shows a currency as an item: COIN 1, GEM 2, RUBY 3, DIAMOND 4,
    // MEDAL 5, STONE 6, SOUL_TICKET 7; 0 for a kind that is no currency.
    static int GetCurrencyItemId(GameDefine::ItemKind kind);

    // ---- level curves ----
    // round(((max - min) * (level / fullLevel)^power + min) * scale), all in single
    // precision (the division a float division); with clamp a value above max is max
    // first. Rounds to the nearest integer, an exact half to the even one; never fails (a
    // result outside int saturates, NaN gives 0).
    static int CalcLevelCurveTo(int level, int fullLevel, float min, float max, float power,
                                float scale, bool clamp);
    // CalcLevelCurveTo with the full level 200.
    static int CalcLevelCurve(int level, float min, float max, float power, float scale,
                              bool clamp) {
        return CalcLevelCurveTo(level, kLevelCurveFullLevel, min, max, power, scale, clamp);
    }
    static constexpr int kLevelCurveFullLevel = 200;

    // ---- time texts ----
    // SAVE_DATA_TIME_FORMAT with year, month, day, hour, minute.
    static std::string FormatSaveDataTime(DateTime time);
    // One unit: REMAIN_TIME_FORMAT_DAY (whole days + 1), _HOUR (whole hours), _MINUTE (at
    // least 1), or PERIOD_EXPIRED for a span of zero or less.
    static std::string FormatRemainTime(DateTime end, DateTime now);
    static std::string FormatRemainTime(TimeSpan span);
    // FormatRemainSpan(end - now).
    static std::string FormatRemainTimeDetail(DateTime end, DateTime now);
    // REMAIN_TIME_FORMAT_DAY_HOUR (days + 1, hour part), _HOUR_MINUTE_SEC (whole hours,
    // minute part, second part), _MINUTE_SEC (whole minutes, second part), or
    // PERIOD_EXPIRED.
    static std::string FormatRemainSpan(TimeSpan span);
    // REMAIN_TIME_FORMAT_MINUTE_SEC with seconds / 60 and seconds % 60 (3725: 62 and 5).
    static std::string FormatSeconds(int seconds);
    // TIME_FORMAT_DAY (days + 1), TIME_FORMAT_HOUR + " " + TIME_FORMAT_MINUTE (whole hours,
    // minute part), or TIME_FORMAT_MINUTE (whole minutes).
    static std::string FormatDuration(TimeSpan span);

    // ---- time comparisons and weeks ----
    // a <= b.
    static bool IsNotAfter(DateTime a, DateTime b) { return a <= b; }
    // a < b.
    static bool IsBefore(DateTime a, DateTime b) { return a < b; }
    // The given weekday on or before the date, at midnight.
    static DateTime StartOfWeek(DateTime date, std::chrono::weekday weekday);
    // StartOfWeek(date - 7 days, Monday).
    static DateTime StartOfLastWeek(DateTime date);
    // StartOfWeek(date + 7 days, weekday).
    static DateTime StartOfNextWeek(DateTime date, std::chrono::weekday weekday);
    // The week number of the date's Monday in that Monday's year (1 January 2025, a
    // Wednesday, counts at Monday 30 December 2024: 53).
    static int GetWeekOfYear(DateTime date);

    // ---- fonts and characters ----
    // The font of the player's language ("ZaviTium" English, "ZaviMonsori" Korean,
    // "JapanFont" Japanese, "NotoSansCJKkr-Bold" the others), loaded from "Font/<name>"
    // through the game's asset loader unless the text shows it already.
    static void SetFontForLanguage(eng::ui::Text* text);
    // The font for the characters of `value` (Japanese, else Hangul, else the CJK font),
    // always loaded and set, then the text itself.
    static void SetTextWithFont(eng::ui::Text* text, std::string_view value);
    // The font name SetFontForLanguage picks for a language.
    static std::string_view FontNameFor(GameDefine::Language language);
    static bool HasJapaneseChars(std::string_view text);
    static bool HasHangulChars(std::string_view text);
    static bool IsHangulChar(char32_t c);
    // The text with a line feed where the component would wrap it; lines lose one leading
    // "、" (else ","). Without a component the text comes back unchanged.
    static std::string WrapTextLines(eng::ui::Text* text, std::string_view value);

    // ---- files ----
    // The data folder, or the file of that plain name in it. std::invalid_argument for a
    // name with a path separator, "." or "..", a drive or root, or a NUL;
    // std::logic_error without a Runtime or a persistent data path.
    static std::filesystem::path GetDataPath(std::string_view name = {});
    static std::string GetBytesMd5(std::span<const std::uint8_t> bytes);
    // Reads the file as a stream; passes read errors to the caller.
    static std::string GetFileMd5(const std::filesystem::path& path);
    // False for an empty expected hash or a missing file; else an exact, case-sensitive
    // comparison with GetFileMd5.
    static bool IsFileHashMatch(const std::filesystem::path& path, std::string_view expected);
    // Copies the files of `source` into `destination` (created when missing), and with
    // `recursive` every subfolder the same way. DirectoryNotFoundError ("Source directory
    // does not exist or could not be found: <source>") when the source is missing; other
    // file errors (a file that exists without `overwrite`) pass to the caller.
    static void CopyDirectory(const std::filesystem::path& source,
                              const std::filesystem::path& destination, bool recursive,
                              bool overwrite);

    // ---- parsers and JSON ----
    // The integer after the first `c`; -1 when there is none. std::invalid_argument when
    // the rest is not an integer, std::out_of_range when it does not fit.
    static int ParseIntAfter(std::string_view text, char c);
    // The value named by the text (case-sensitive) or given as a decimal number; on failure
    // the error log "casting error value <text> to <Type>" and the value numbered 0.
    template <class E>
    static E ParseEnum(std::string_view text);
    // The non-empty pieces between separators, converted (integers, floating point, bool,
    // text, enums of GameDefine); the first piece that does not convert ends the list.
    template <class T>
    static std::vector<T> ParseList(std::string_view text, char separator);
    template <class T>
    static std::string ToJson(const T& value) {
        return eng::codec::DumpJson(value);
    }
    // eng::codec::JsonError (a CodecError) for text that is not JSON of a T.
    template <class T>
    static T FromJson(std::string_view text) {
        return eng::codec::ParseJson<T>(text);
    }
    template <class T>
    static std::vector<T> FromJsonList(std::string_view text) {
        return eng::codec::ParseJson<std::vector<T>>(text);
    }

    // ---- device ----
    // Any internet reachability (carrier data or local network); sends nothing.
    static bool IsOnline();
    // Opens the address of the game constant URL_STORE_AOS (nothing when it is empty).
    static void OpenStorePage();
    // Asks for a review (ASK_REVIEW, yes/no); yes opens the store page.
    static void AskReview();

  private:
    static void LogEnumCastError(std::string_view text, std::string_view typeName);
    template <class T>
    static bool TryConvert(std::string_view piece, T& out);
};

template <class E>
E GameUtil::ParseEnum(std::string_view text) {
    static_assert(std::is_enum_v<E>, "ParseEnum needs an enumeration");
    if (auto value = GameDefine::TryParseEnum<E>(text)) return *value;
    LogEnumCastError(text, GameDefine::EnumNames<E>::kTypeName);
    return static_cast<E>(0);
}

template <class T>
bool GameUtil::TryConvert(std::string_view piece, T& out) {
    if constexpr (std::is_same_v<T, std::string>) {
        out = std::string(piece);
        return true;
    } else if constexpr (std::is_same_v<T, bool>) {
        auto lower = [](std::string_view s, std::string_view word) {
            if (s.size() != word.size()) return false;
            for (std::size_t i = 0; i < s.size(); ++i) {
                const char ch =
                    s[i] >= 'A' && s[i] <= 'Z' ? static_cast<char>(s[i] - 'A' + 'a') : s[i];
                if (ch != word[i]) return false;
            }
            return true;
        };
        if (lower(piece, "true")) return out = true, true;
        if (lower(piece, "false")) return out = false, true;
        return false;
    } else if constexpr (std::is_enum_v<T>) {
        auto value = GameDefine::TryParseEnum<T>(piece);
        if (!value) return false;
        out = *value;
        return true;
    } else {
        static_assert(std::is_arithmetic_v<T>, "ParseList converts numbers, bools, texts, enums");
        std::string_view digits = piece;
        while (!digits.empty() && digits.front() == ' ') digits.remove_prefix(1);
        while (!digits.empty() && digits.back() == ' ') digits.remove_suffix(1);
        if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
        if (digits.empty()) return false;
        const char* end = digits.data() + digits.size();
        const auto [ptr, ec] = std::from_chars(digits.data(), end, out);
        return ec == std::errc() && ptr == end;
    }
}

template <class T>
std::vector<T> GameUtil::ParseList(std::string_view text, char separator) {
    std::vector<T> out;
    std::size_t pos = 0;
    while (pos <= text.size() && !text.empty()) {
        const std::size_t next = text.find(separator, pos);
        const std::string_view piece =
            text.substr(pos, next == std::string_view::npos ? std::string_view::npos : next - pos);
        if (!piece.empty()) {
            T value{};
            if (!TryConvert(piece, value)) break;
            out.push_back(std::move(value));
        }
        if (next == std::string_view::npos) break;
        pos = next + 1;
    }
    return out;
}

}  // namespace Brevik
