/*
 * Turns times, texts, file names and level numbers into the forms the game shows or stores,
 * keeping no state of its own between calls. The time texts split a tick count into units, choose
 * a text key by the largest unit reached and hand both to SystemText, which looks up the localized
 * text and fills it. The week functions rest on StartOfWeek, and the font setters choose a name
 * first and then load it through LoadFont. Services, settings and the data folder are reached
 * through GameContext or the current Runtime, so those calls depend on a running game.
 */
#include "foundation/util/game_util.h"

#include "foundation/util/md5_digest.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/game_context.h"
#include "data/localize_manager.h"
#include "data/master_database.h"
#include "foundation/resources/i_asset_loader.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "platform/codec/format.h"
#include "platform/crypto/hash.h"
#include "platform/log/log.h"
#include "platform/runtime/runtime.h"
#include "platform/services/services.h"
#include "platform/ui/font.h"
#include "platform/ui/text.h"

namespace Brevik {

int GameUtil::CalcLevelCurveTo(int level, int fullLevel, float min, float max, float power,
                               float scale, bool clamp) {
    if (fullLevel <= 0)
        throw std::invalid_argument("CalcLevelCurveTo: the full level must be above 0, not " +
                                    std::to_string(fullLevel));
    const float t = static_cast<float>(level) / static_cast<float>(fullLevel);
    // With level 100 of 200, min 10, max 110, power 2 and scale 1 this is 100 * 0.25 + 10 = 35.
    // The scale is applied before the clamp: with scale 4 the value is 140, and the clamp brings
    // it down to 110.
    float v = ((max - min) * std::pow(t, power) + min) * scale;
    if (clamp && v > max) v = max;
    const float rounded = std::nearbyint(v);  // the default rounding: halves to even
    // These tests must come before the cast, because converting NaN or an out-of-range float to
    // int is undefined. NaN arises, for instance, from a negative level with a fractional power,
    // and it would slip through both comparisons.
    if (std::isnan(rounded)) return 0;
    // The limit is 2^31, which a float holds exactly; the largest int is not representable as a
    // float, hence >= here and < for the lower bound.
    if (rounded >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (rounded < -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}

namespace {

using GameDefine::TextKey;
using namespace std::chrono;

constexpr std::int64_t kTicksPerMinute = 60 * Util::kTicksPerSecond;
constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;
constexpr std::int64_t kTicksPerDay = 24 * kTicksPerHour;

auto GameUtilLog() {
    return eng::log::Get("GameUtil");
}

// Replaces in one pass from left to right and does not look again at what it has written: "///"
// with "//" to "/" gives "//", not "/". The searched text must not be empty, as the position would
// then stop advancing and the loop would not end.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (true) {
        const std::size_t hit = text.find(from, pos);
        if (hit == std::string_view::npos) break;
        out.append(text.substr(pos, hit - pos));
        out.append(to);
        pos = hit + from.size();
    }
    out.append(text.substr(pos));
    return out;
}

// The system text of the key filled with the arguments. Without a running game the text
// is missing and reads as its key's name; a text that does not fit the arguments is
// logged and shown unformatted.
template <class... Args>
std::string SystemText(TextKey key, const Args&... args) {
    if (eng::Runtime::Current() == nullptr) return GameDefine::EnumName(key);
    std::string text = GameContext::LocalizeManager().GetCachedSystemText(key);
    // A text without arguments skips the formatter, so braces in it are shown as they are.
    if constexpr (sizeof...(Args) == 0) {
        return text;
    } else {
        try {
            return eng::codec::Format(text, args...);
        } catch (const std::exception& e) {
            GameUtilLog()->error("system text {} does not fit its arguments: {}",
                                 GameDefine::EnumName(key), e.what());
            return text;
        }
    }
}

// Counts a begun day as a whole one, so 1 day and 5 hours gives 2. An exact day also gives 2.
// Callers pass at least one day of ticks.
std::int64_t WholeDaysPlusOne(std::int64_t ticks) {
    return ticks / kTicksPerDay + 1;
}

sys_days DayOf(Util::DateTime time) {
    // floor rounds towards the past, so a time before 1970 also lands on its own day; a plain
    // duration cast would round it up to the next one.
    return floor<days>(time);
}

Util::DateTime AtMidnight(sys_days day) {
    return Util::DateTime(day);
}

bool InRange(char32_t c, char32_t low, char32_t high) {
    return c >= low && c <= high;
}

// The ranges cover kana as well as Han ideographs, so a text written only in Chinese characters
// also counts as Japanese.
bool IsJapaneseChar(char32_t c) {
    return InRange(c, 0x3041, 0x30FF) || InRange(c, 0x31F0, 0x31FF) || InRange(c, 0x3400, 0x4DBF) ||
           InRange(c, 0x4E00, 0x9FCF) || InRange(c, 0xF900, 0xFAFF) || InRange(c, 0xFF65, 0xFF9F);
}

eng::ui::FontPtr LoadFont(std::string_view name) {
    std::string path = "Font/";
    path.append(name);
    auto font = GameContext::AssetLoader().Load<const eng::ui::Font>(path);
    // A missing font is logged and returned as null; both callers then leave the component's
    // present font in place.
    if (!font) GameUtilLog()->error("font {} could not be loaded", path);
    return font;
}

bool IsPlainFileName(std::string_view name) {
    if (name == "." || name == "..") return false;
    // The length 4 is given explicitly so that the NUL belongs to the set; without it the literal
    // would end before the NUL. An empty name passes and stands for the folder itself in
    // GetDataPath.
    return name.find_first_of(std::string_view("/\\:\0", 4)) == std::string_view::npos;
}

}  // namespace

// ---- texts ----

std::string GameUtil::FixText(std::string_view text) {
    if (text.empty()) return {};
    return ReplaceAll(ReplaceAll(text, "//", "/"), "\\n", "\n");
}

// ---- time texts ----

std::string GameUtil::FormatSaveDataTime(DateTime time) {
    const sys_days day = DayOf(time);
    const year_month_day date(day);
    // The distance from midnight lies between zero and one day, as DayOf rounds down, so the hour
    // stays within 0 to 23.
    const hh_mm_ss<TimeSpan> clock(time - AtMidnight(day));
    return SystemText(TextKey::SAVE_DATA_TIME_FORMAT, static_cast<int>(date.year()),
                      static_cast<int>(static_cast<unsigned>(date.month())),
                      static_cast<int>(static_cast<unsigned>(date.day())),
                      static_cast<int>(clock.hours().count()),
                      static_cast<int>(clock.minutes().count()));
}

std::string GameUtil::FormatRemainTime(DateTime end, DateTime now) {
    return FormatRemainTime(end - now);
}

std::string GameUtil::FormatRemainTime(TimeSpan span) {
    // Tests run from the largest unit down, and the first one reached decides the text: 25 hours
    // shows 2 days, 90 minutes shows 1 hour, and 30 seconds shows 1 minute.
    const std::int64_t ticks = span.count();
    if (ticks >= kTicksPerDay) {
        return SystemText(TextKey::REMAIN_TIME_FORMAT_DAY, WholeDaysPlusOne(ticks));
    }
    if (ticks >= kTicksPerHour) {
        return SystemText(TextKey::REMAIN_TIME_FORMAT_HOUR, ticks / kTicksPerHour);
    }
    if (ticks > 0) {
        // The lower bound of 1 keeps a span with seconds left from reading as zero minutes.
        return SystemText(TextKey::REMAIN_TIME_FORMAT_MINUTE,
                          std::max<std::int64_t>(1, ticks / kTicksPerMinute));
    }
    return SystemText(TextKey::PERIOD_EXPIRED);
}

std::string GameUtil::FormatRemainTimeDetail(DateTime end, DateTime now) {
    return FormatRemainSpan(end - now);
}

std::string GameUtil::FormatRemainSpan(TimeSpan span) {
    const std::int64_t ticks = span.count();
    // Each part is the remainder below the next larger unit: 3725 seconds gives hour part 1,
    // minute part 2 and second part 5. A negative span yields negative parts, but it ends at
    // PERIOD_EXPIRED, which does not use them.
    const std::int64_t hourPart = ticks / kTicksPerHour % 24;
    const std::int64_t minutePart = ticks / kTicksPerMinute % 60;
    const std::int64_t secondPart = ticks / Util::kTicksPerSecond % 60;
    if (ticks >= kTicksPerDay) {
        // The day count is raised by one while the hour part is not, so 1 day and 3 hours is shown
        // with 2 and 3.
        return SystemText(TextKey::REMAIN_TIME_FORMAT_DAY_HOUR, WholeDaysPlusOne(ticks), hourPart);
    }
    if (ticks >= kTicksPerHour) {
        return SystemText(TextKey::REMAIN_TIME_FORMAT_HOUR_MINUTE_SEC, ticks / kTicksPerHour,
                          minutePart, secondPart);
    }
    if (ticks > 0) {
        return SystemText(TextKey::REMAIN_TIME_FORMAT_MINUTE_SEC, ticks / kTicksPerMinute,
                          secondPart);
    }
    return SystemText(TextKey::PERIOD_EXPIRED);
}

std::string GameUtil::FormatSeconds(int seconds) {
    return SystemText(TextKey::REMAIN_TIME_FORMAT_MINUTE_SEC, seconds / 60, seconds % 60);
}

std::string GameUtil::FormatDuration(TimeSpan span) {
    // Unlike the remaining-time texts this one has no expired case and no minimum: 30 seconds
    // gives 0 minutes. A span of 90 minutes gives the hour text with 1, a space and the minute
    // text with 30.
    const std::int64_t ticks = span.count();
    if (ticks >= kTicksPerDay) return SystemText(TextKey::TIME_FORMAT_DAY, WholeDaysPlusOne(ticks));
    if (ticks >= kTicksPerHour) {
        return SystemText(TextKey::TIME_FORMAT_HOUR, ticks / kTicksPerHour) + " " +
               SystemText(TextKey::TIME_FORMAT_MINUTE, ticks / kTicksPerMinute % 60);
    }
    return SystemText(TextKey::TIME_FORMAT_MINUTE, ticks / kTicksPerMinute);
}

// ---- weeks ----

GameUtil::DateTime GameUtil::StartOfWeek(DateTime date, weekday day) {
    const sys_days today = DayOf(date);
    // The 7 is added first because the encodings are unsigned and the difference could otherwise
    // wrap. From a Sunday (0) back to Monday (1) it is (7 + 0 - 1) % 7 = 6 days; on the wanted
    // weekday itself it is 0.
    const unsigned back = (7 + weekday(today).c_encoding() - day.c_encoding()) % 7;
    return AtMidnight(today - days(back));
}

GameUtil::DateTime GameUtil::StartOfLastWeek(DateTime date) {
    return StartOfWeek(date - days(7), Monday);
}

GameUtil::DateTime GameUtil::StartOfNextWeek(DateTime date, weekday day) {
    return StartOfWeek(date + days(7), day);
}

int GameUtil::GetWeekOfYear(DateTime date) {
    const sys_days monday = DayOf(StartOfWeek(date, Monday));
    const year y = year_month_day(monday).year();
    const sys_days newYear = sys_days(y / January / 1);
    const int dayOfYear = static_cast<int>((monday - newYear).count());
    const int newYearWeekday = static_cast<int>(weekday(newYear).c_encoding());
    // The offset is the number of days from the Monday of week 1 to 1 January; the 14 keeps the
    // sum positive for a Sunday. In 2025, 1 January is a Wednesday (3), so the offset is 2, and
    // Monday 6 January, day 5 counted from zero, gives (5 + 2) / 7 + 1 = 2.
    const int offset = (newYearWeekday - 1 + 14) % 7;
    return (dayOfYear + offset) / 7 + 1;
}

// ---- fonts and characters ----

std::string_view GameUtil::FontNameFor(GameDefine::Language language) {
    switch (language) {
        case GameDefine::Language::Eng:
            return "ZaviTium";
        case GameDefine::Language::Kor:
            return "ZaviMonsori";
        case GameDefine::Language::Jpn:
            return "JapanFont";
        default:
            return "NotoSansCJKkr-Bold";
    }
}

void GameUtil::SetFontForLanguage(eng::ui::Text* text) {
    if (text == nullptr) return;
    const std::string_view name = FontNameFor(LocalizeManager::PlayerLanguage());
    // Comparing the names avoids loading and setting a font that the component already shows.
    if (text->font() && text->font()->name == name) return;
    if (auto font = LoadFont(name)) text->SetFont(std::move(font));
}

void GameUtil::SetTextWithFont(eng::ui::Text* text, std::string_view value) {
    if (text == nullptr) return;
    // The Japanese test comes first, so a text mixing Han characters and Hangul gets "JapanFont".
    // One matching character is enough.
    const std::string_view name = HasJapaneseChars(value) ? "JapanFont"
                                  : HasHangulChars(value) ? "ZaviMonsori"
                                                          : "NotoSansCJKkr-Bold";
    // If the font does not load, the text is still set and appears in the old font.
    if (auto font = LoadFont(name)) text->SetFont(std::move(font));
    text->SetText(std::string(value));
}

bool GameUtil::HasJapaneseChars(std::string_view text) {
    if (text.empty()) return false;
    const std::u32string chars = eng::ui::DecodeUtf8(text);
    return std::any_of(chars.begin(), chars.end(), IsJapaneseChar);
}

bool GameUtil::HasHangulChars(std::string_view text) {
    if (text.empty()) return false;
    const std::u32string chars = eng::ui::DecodeUtf8(text);
    return std::any_of(chars.begin(), chars.end(), IsHangulChar);
}

bool GameUtil::IsHangulChar(char32_t c) {
    // The ranges are the composed syllables and the compatibility letters, such as a lone "ㅋ"; the
    // conjoining letters from 0x1100 are not counted.
    return InRange(c, 0xAC00, 0xD7A3) || InRange(c, 0x3131, 0x318E);
}

std::string GameUtil::WrapTextLines(eng::ui::Text* text, std::string_view value) {
    if (text == nullptr) return std::string(value);
    // Wrapping must be on before the generation settings are taken, since the layout below is to
    // show where the component would break the lines.
    text->SetHorizontalOverflow(eng::ui::HorizontalWrapMode::Wrap);
    eng::Vector2 extents{0, 0};
    if (const eng::RectTransform* rect = text->rectTransform()) {
        const eng::Rect r = rect->rect();
        extents = {r.width, r.height};
    }
    const eng::ui::TextLayout layout =
        eng::ui::TextGenerator::Populate(value, text->GetGenerationSettings(extents));
    // Line starts are used as character indexes, so the text is cut as code points; cutting the
    // UTF-8 bytes would split multi-byte characters.
    const std::u32string chars = eng::ui::DecodeUtf8(value);
    std::u32string joined;
    joined.reserve(chars.size() + layout.lines.size());
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        // Both ends are clamped to the text, and a line whose end does not lie after its start
        // becomes empty, so odd indexes from the layout cannot read outside the buffer.
        const std::size_t start = std::min(
            static_cast<std::size_t>(std::max(layout.lines[i].startCharIdx, 0)), chars.size());
        const std::size_t end =
            i + 1 < layout.lines.size()
                ? std::min(static_cast<std::size_t>(std::max(layout.lines[i + 1].startCharIdx, 0)),
                           chars.size())
                : chars.size();
        std::u32string_view line(chars.data() + start, end > start ? end - start : 0);
        // A line that ends at a line feed keeps it; the join below adds the break, so
        // keeping both would double every explicit break.
        if (i + 1 < layout.lines.size() && !line.empty() && line.back() == U'\n') {
            line.remove_suffix(1);
        }
        // Runs after the line feed is removed and applies to the first line as well. Just one mark
        // goes: a line starting with ",," keeps the second comma.
        if (!line.empty() && line.front() == U'、') {
            line.remove_prefix(1);
        } else if (!line.empty() && line.front() == U',') {
            line.remove_prefix(1);
        }
        // The feed goes before each line but the first, so the result has no added feed at its
        // end. For "ab\ncd" with line starts 0 and 3, the lines "ab" and "cd" join to "ab\ncd"
        // again.
        if (i > 0) joined.push_back(U'\n');
        joined.append(line);
    }
    // The component is left on Overflow whatever mode it had before, so it adds no breaks of its
    // own to a text that already carries them. The result is only returned; the caller has to set
    // it.
    text->SetHorizontalOverflow(eng::ui::HorizontalWrapMode::Overflow);
    return eng::ui::EncodeUtf8(joined);
}

// ---- files ----

std::filesystem::path GameUtil::GetDataPath(std::string_view name) {
    // The name is checked before the Runtime, so a bad name gives std::invalid_argument even when
    // no game runs. The message shows the name only up to its first NUL.
    if (!IsPlainFileName(name)) {
        throw std::invalid_argument(
            "GameUtil::GetDataPath: '" + std::string(name.substr(0, name.find('\0'))) +
            "' is not a plain file name (no path separators, drives, '.' or '..')");
    }
    eng::Runtime* runtime = eng::Runtime::Current();
    if (runtime == nullptr) throw std::logic_error("GameUtil::GetDataPath needs a running Runtime");
    const std::filesystem::path& root = runtime->application().persistentDataPath();
    if (root.empty()) {
        throw std::logic_error("GameUtil::GetDataPath: the run has no persistent data path");
    }
    std::filesystem::path folder = root / kDataFolderName;
    // Only the path is built here; neither the folder nor the file is created.
    if (name.empty()) return folder;
    return folder / std::filesystem::path(std::string(name));
}

std::string GameUtil::GetBytesMd5(std::span<const std::uint8_t> bytes) {
    return eng::crypto::Md5Hex(bytes);
}

std::string GameUtil::GetFileMd5(const std::filesystem::path& path) {
    return eng::crypto::Md5HexOfFile(path);
}

bool GameUtil::IsFileHashMatch(const std::filesystem::path& path, std::string_view expected) {
    const auto digest = Util::NormalizeMd5(expected);
    // With the error code, a path that cannot be examined gives false instead of an exception. An
    // expected text without a digest also ends here, before the file is read.
    std::error_code ec;
    if (!digest || !std::filesystem::is_regular_file(path, ec)) return false;
    try {
        return GetFileMd5(path) == *digest;
    } catch (const std::exception&) {
        // The file can still vanish or prove unreadable after the check above; that counts as no
        // match.
        return false;
    }
}

void GameUtil::CopyDirectory(const std::filesystem::path& source,
                             const std::filesystem::path& destination, bool recursive,
                             bool overwrite) {
    namespace fs = std::filesystem;
    if (!fs::is_directory(source)) {
        throw DirectoryNotFoundError("Source directory does not exist or could not be found: " +
                                     source.string());
    }
    std::vector<fs::path> subfolders;
    std::vector<fs::path> files;
    // The listing is complete before anything is written, so what this call creates does not turn
    // up in its own loop. Entries that are neither folders nor regular files are skipped.
    for (const fs::directory_entry& entry : fs::directory_iterator(source)) {
        if (entry.is_directory()) {
            subfolders.push_back(entry.path());
        } else if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    fs::create_directories(destination);
    // With none, copy_file throws on a file that already exists. Files copied before that stay, as
    // nothing is rolled back.
    const auto options = overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none;
    for (const fs::path& file : files) {
        fs::copy_file(file, destination / file.filename(), options);
    }
    if (!recursive) return;
    for (const fs::path& folder : subfolders) {
        // Each subfolder is handled as a new source, so an empty one is created at the destination
        // too.
        CopyDirectory(folder, destination / folder.filename(), true, overwrite);
    }
}

// ---- parsers ----

int GameUtil::ParseIntAfter(std::string_view text, char c) {
    const std::size_t at = text.find(c);
    // The same -1 also results from a text such as "a:-1", so it does not prove that the character
    // is missing.
    if (at == std::string_view::npos) return -1;
    std::string_view rest = text.substr(at + 1);
    // The untrimmed rest is kept for the error messages, because the view is narrowed below.
    const std::string shown(rest);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
    // from_chars takes a minus sign but no plus sign, so one plus is removed by hand: "x: +12 "
    // after ':' gives 12.
    if (!rest.empty() && rest.front() == '+') rest.remove_prefix(1);
    int value = 0;
    const char* end = rest.data() + rest.size();
    const auto [ptr, ec] = std::from_chars(rest.data(), end, value);
    // Overflow is tested first, so a number too large for an int is reported as such even with
    // letters behind it.
    if (ec == std::errc::result_out_of_range) {
        throw std::out_of_range("GameUtil::ParseIntAfter: '" + shown + "' does not fit an int");
    }
    // Requiring the parse to reach the end rejects a text like "12a", of which from_chars alone
    // would accept the 12.
    if (rest.empty() || ec != std::errc() || ptr != end) {
        throw std::invalid_argument("GameUtil::ParseIntAfter: '" + shown + "' is not an integer");
    }
    return value;
}

void GameUtil::LogEnumCastError(std::string_view text, std::string_view typeName) {
    // ParseEnum in the header calls this for a text it cannot convert, which keeps the logger out
    // of the template.
    GameUtilLog()->error("casting error value {} to {}", text, typeName);
}

// ---- device ----

bool GameUtil::IsOnline() {
    eng::Runtime* runtime = eng::Runtime::Current();
    // Without a Runtime there is nothing to ask, and the answer is offline.
    if (runtime == nullptr) return false;
    return runtime->application().internetReachability() != eng::NetworkReachability::NotReachable;
}

void GameUtil::AskReview() {
    GameContext::DialogManager().ShowYesNo(GameDefine::TextKey::ASK_REVIEW, [](bool yes) {
        if (yes) OpenStorePage();
    });
}

void GameUtil::OpenStorePage() {
    // The empty string is the fallback for the constant, and the test below turns it into doing
    // nothing.
    const std::string url = GameContext::MasterDatabase().GetCommonString(
        GameDefine::CommonValueKey::URL_STORE_AOS, "");
    if (url.empty()) return;
    eng::services::Services::Current().urls().OpenURL(url);
}

}  // namespace Brevik
