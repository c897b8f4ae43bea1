/*
 * Writes numbers and dates for a culture, with separators, percent placement and date patterns
 * taken from ICU. Numbers are first formatted by the invariant FormatValue and only then have
 * their separators replaced, so the digits stay the same in every culture. Dates go straight to
 * ICU, with fixed patterns for the invariant culture. Composite strings have each item formatted
 * first, and the finished texts are then placed by the invariant FormatArgs. Culture data is
 * cached by the requested name and shared read-only between Culture values.
 */
#include "platform/codec/culture_format.h"

#include <unicode/datefmt.h>
#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/numfmt.h>
#include <unicode/simpletz.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <map>
#include <mutex>
#include <set>

#include "platform/log/log.h"

namespace eng::codec {

// The defaults describe the invariant culture. MakeData overwrites what ICU can answer, so a
// failed query leaves the default in place.
struct Culture::Data {
    std::string name;
    bool invariant = true;
    icu::Locale locale;
    std::string group = ",";
    std::string decimal = ".";
    std::string percentPrefix;
    std::string percentSuffix = " %";
    bool groupFourDigits = true;
};

namespace {

// Literal ',' and '.' of a custom format stand in for themselves, not for separators.
constexpr std::string_view kLiteralComma = "\xEE\x80\x80";  // U+E000
constexpr std::string_view kLiteralDot = "\xEE\x80\x81";    // U+E001

std::string Utf8(const icu::UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

// One block serves every invariant Culture; the static local is initialised once even when threads
// race to it.
const std::shared_ptr<const Culture::Data>& InvariantData() {
    static const auto data = [] {
        auto d = std::make_shared<Culture::Data>();
        // Numbers never consult this locale for the invariant culture; FormatDate uses it for
        // English day and month names.
        d->locale = icu::Locale("en_US_POSIX");
        return std::shared_ptr<const Culture::Data>(d);
    }();
    return data;
}

// ICU also accepts well-formed tags of languages it has no data for, so the language is looked up
// among the available locales. The region is not compared.
bool HasData(const icu::Locale& locale) {
    static const std::set<std::string> languages = [] {
        std::set<std::string> out;
        int32_t count = 0;
        const icu::Locale* all = icu::Locale::getAvailableLocales(count);
        for (int32_t i = 0; i < count; ++i) out.insert(all[i].getLanguage());
        return out;
    }();
    return languages.count(locale.getLanguage()) > 0;
}

std::shared_ptr<const Culture::Data> MakeData(const icu::Locale& locale) {
    auto d = std::make_shared<Culture::Data>();
    d->invariant = false;
    d->locale = locale;
    UErrorCode status = U_ZERO_ERROR;
    d->name = locale.toLanguageTag<std::string>(status);
    if (U_FAILURE(status)) d->name = locale.getName();
    // ICU calls do nothing when handed a status that already holds a failure, so it is reset
    // before each independent query.
    status = U_ZERO_ERROR;
    icu::DecimalFormatSymbols symbols(locale, status);
    if (U_SUCCESS(status)) {
        d->group = Utf8(symbols.getSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol));
        d->decimal = Utf8(symbols.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol));
    }
    // Where the percent sign goes, and whether four-digit numbers are grouped, as the
    // culture's own formats show them.
    status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> percent(
        icu::NumberFormat::createPercentInstance(locale, status));
    if (U_SUCCESS(status)) {
        icu::UnicodeString text;
        percent->format(0.5, text);
        std::string s = Utf8(text);
        // Formatting 0.5 shows where the sign goes: whatever surrounds "50" becomes prefix and
        // suffix. If the culture writes other digits, "50" is not found and the defaults stay.
        if (auto at = s.find("50"); at != std::string::npos) {
            d->percentPrefix = s.substr(0, at);
            d->percentSuffix = s.substr(at + 2);
        }
    }
    // (The number formatter applies the culture's minimum grouping; the older
    // NumberFormat does not.)
    status = U_ZERO_ERROR;
    icu::UnicodeString four = icu::number::NumberFormatter::withLocale(locale)
                                  .formatDouble(1234.0, status)
                                  .toString(status);
    if (U_SUCCESS(status)) d->groupFourDigits = Utf8(four) != "1234";
    return d;
}

// A standard format is one ASCII letter followed by nothing but digits, such as "N2", or is empty.
// Everything else, such as "#,##0", is a custom format.
bool IsStandard(std::string_view spec) {
    if (spec.empty()) return true;
    char c = spec[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    for (char r : spec.substr(1))
        if (r < '0' || r > '9') return false;
    return true;
}

// Custom formats: ',' and '.' inside quotes or after a backslash become stand-ins.
std::string MaskLiterals(std::string_view spec) {
    std::string out;
    char quote = 0;
    for (std::size_t i = 0; i < spec.size(); ++i) {
        char c = spec[i];
        bool literal = quote != 0;
        // The flag was set before the quote closes, but quote characters are copied unchanged
        // either way; only the same kind of quote ends the section.
        if (quote && c == quote) {
            quote = 0;
        } else if (!quote && (c == '\'' || c == '"')) {
            quote = c;
        } else if (!quote && c == '\\' && i + 1 < spec.size()) {
            // The backslash stays for FormatValue to interpret. Taking the next character here
            // also keeps an escaped quote from opening a quoted section.
            out += c;
            c = spec[++i];
            literal = true;
        }
        if (literal && c == ',')
            out += kLiteralComma;
        else if (literal && c == '.')
            out += kLiteralDot;
        else
            out += c;
    }
    return out;
}

// The invariant text with the culture's separators.
std::string Localise(std::string_view text, const Culture::Data& d) {
    // A single pass into a new string lets separators swap roles: "1,234.5" becomes "1.234,5" for
    // German, and a "." just written is not read again as a decimal mark.
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == ',') {
            // "1,234" in a culture that leaves four digits alone: a single digit before the
            // only separator of the number, three after, no more.
            std::size_t start = i;
            while (start > 0 && text[start - 1] >= '0' && text[start - 1] <= '9') --start;
            std::size_t end = i + 1;
            while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
            // For "1,234.50" one digit precedes the comma and three follow, so Spanish gives
            // "1234,50". In "1,234,567" the first comma is followed by another separator and the
            // second has three digits before it, so both stay.
            const bool four = i - start == 1 && end - i - 1 == 3 &&
                              (end >= text.size() || text[end] != ',') &&
                              (start == 0 || text[start - 1] != ',');
            if (!(four && !d.groupFourDigits)) out += d.group;
        } else if (c == '.') {
            out += d.decimal;
        } else if (text.substr(i, 3) == kLiteralComma) {
            // Restores the literal character that MaskLiterals hid, untouched by the culture.
            out += ',';
            i += 2;
        } else if (text.substr(i, 3) == kLiteralDot) {
            out += '.';
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

Culture::Culture() : data_(InvariantData()) {}

Culture Culture::Get(std::string_view name) {
    if (name.empty() || name == "iv" || name == "invariant") return Culture();
    static std::mutex mutex;
    // Keys are the names as requested, so "zh_CN" and "zh-CN" get separate entries. The
    // transparent comparison lets a string_view be looked up without building a string.
    static std::map<std::string, std::shared_ptr<const Data>, std::less<>> known;
    {
        std::lock_guard lock(mutex);
        if (auto it = known.find(name); it != known.end()) return Culture(it->second);
    }
    std::string tag(name);
    // Language tags use hyphens, so ICU-style underscores are converted before parsing.
    for (char& c : tag)
        if (c == '_') c = '-';
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(tag, status);
    if (U_FAILURE(status) || locale.isBogus() || std::string_view(locale.getLanguage()).empty() ||
        !HasData(locale)) {
        log::Get("Codec")->warn("unknown culture '{}': numbers and dates use the invariant culture",
                                name);
        // Nothing is cached for an unknown name, so each request for it logs the warning again.
        return Culture();
    }
    // Runs outside the lock so that slow ICU work does not hold up other lookups. Two threads may
    // build the same culture; emplace keeps the first and both return that one.
    auto data = MakeData(locale);
    std::lock_guard lock(mutex);
    auto [it, added] = known.emplace(std::string(name), std::move(data));
    return Culture(it->second);
}

const std::string& Culture::name() const {
    return data_->name;
}

bool Culture::invariant() const {
    return data_->invariant;
}

const std::string& Culture::groupSeparator() const {
    return data_->group;
}

const std::string& Culture::decimalSeparator() const {
    return data_->decimal;
}

std::string Culture::FormatNumber(const FormatArg& value, std::string_view spec) const {
    // Text and Bool values are returned as they are; otherwise commas and dots inside a text would
    // be replaced as if they were separators.
    if (data_->invariant || value.kind() == FormatArg::Kind::Text ||
        value.kind() == FormatArg::Kind::Bool)
        return FormatValue(value, spec);
    if (!IsStandard(spec)) return Localise(FormatValue(value, MaskLiterals(spec)), *data_);
    const char letter = spec.empty() ? 'G' : spec[0];
    std::string text = FormatValue(value, spec);
    // The invariant " %" is cut off and the culture's own prefix and suffix are put around the
    // number. The minus sign is taken off first so that it stays in front of a prefix: "-50 %"
    // with the prefix "%" and no suffix becomes "-%50".
    if ((letter == 'P' || letter == 'p') && text.size() > 2 &&
        text.compare(text.size() - 2, 2, " %") == 0) {
        text.resize(text.size() - 2);
        std::string sign;
        if (!text.empty() && text[0] == '-') {
            sign = "-";
            text.erase(0, 1);
        }
        return sign + data_->percentPrefix + Localise(text, *data_) + data_->percentSuffix;
    }
    // Hexadecimal digits have no separators to replace.
    if (letter == 'X' || letter == 'x') return text;
    return Localise(text, *data_);
}

std::string Culture::FormatDate(std::int64_t unixMillis, std::string_view spec,
                                int utcOffsetMinutes) const {
    using icu::DateFormat;
    const icu::Locale& locale = data_->locale;
    std::unique_ptr<DateFormat> format;
    UErrorCode status = U_ZERO_ERROR;
    // This ICU call takes no status and reports failure by returning null, so the check after the
    // switch tests the pointer as well as the status.
    auto styles = [&](DateFormat::EStyle date, DateFormat::EStyle time) {
        format.reset(DateFormat::createDateTimeInstance(date, time, locale));
    };
    // The invariant culture writes fixed forms, as .NET's invariant culture does.
    auto pattern = [&](std::string_view p) {
        format =
            std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString::fromUTF8(icu::StringPiece(
                                                        p.data(), static_cast<int32_t>(p.size()))),
                                                    locale, status);
    };
    const bool inv = data_->invariant;
    // Only a one-character format can be a standard letter. Longer ones, and single letters
    // without a case below, are used as ICU patterns.
    const char letter = spec.size() == 1 ? spec[0] : 0;
    switch (letter) {
        case 'd':
            inv ? pattern("MM/dd/yyyy") : styles(DateFormat::kShort, DateFormat::kNone);
            break;
        case 'D':
            inv ? pattern("EEEE, dd MMMM yyyy") : styles(DateFormat::kLong, DateFormat::kNone);
            break;
        case 't':
            inv ? pattern("HH:mm") : styles(DateFormat::kNone, DateFormat::kShort);
            break;
        case 'T':
            inv ? pattern("HH:mm:ss") : styles(DateFormat::kNone, DateFormat::kMedium);
            break;
        case 'g':
            inv ? pattern("MM/dd/yyyy HH:mm") : styles(DateFormat::kShort, DateFormat::kShort);
            break;
        case 'G':
            inv ? pattern("MM/dd/yyyy HH:mm:ss") : styles(DateFormat::kShort, DateFormat::kMedium);
            break;
        case 'f':
            inv ? pattern("EEEE, dd MMMM yyyy HH:mm")
                : styles(DateFormat::kLong, DateFormat::kShort);
            break;
        case 'F':
            inv ? pattern("EEEE, dd MMMM yyyy HH:mm:ss")
                : styles(DateFormat::kLong, DateFormat::kMedium);
            break;
        default:
            if (spec.empty()) throw FormatStringError("an empty date format");
            pattern(spec);
    }
    if (U_FAILURE(status) || !format)
        throw FormatStringError("the date format '" + std::string(spec) + "' is not valid (" +
                                u_errorName(status) + ")");
    // The limit is 18 hours either way, which also keeps the offset in milliseconds well within 32
    // bits.
    if (utcOffsetMinutes < -18 * 60 || utcOffsetMinutes > 18 * 60)
        throw FormatStringError("a UTC offset of " + std::to_string(utcOffsetMinutes) +
                                " minutes is out of range");
    // The formatter takes ownership of the zone. Its offset is fixed, with no daylight saving: 540
    // minutes become 32,400,000 ms.
    format->adoptTimeZone(new icu::SimpleTimeZone(utcOffsetMinutes * 60 * 1000, "UTC"));
    icu::UnicodeString out;
    // UDate also counts milliseconds since 1970 in UTC, so no scaling is needed.
    format->format(static_cast<UDate>(unixMillis), out);
    return Utf8(out);
}

std::string FormatArgs(const Culture& culture, std::string_view format,
                       std::span<const FormatArg> args) {
    if (culture.invariant()) return FormatArgs(format, args);
    // Each numeric item is formatted in the culture here; the invariant formatter then
    // places the texts (alignment, braces) and reports malformed format strings.
    std::string rewritten;
    std::vector<std::string> texts;
    rewritten.reserve(format.size());
    const std::size_t size = format.size();
    std::size_t i = 0;
    while (i < size) {
        char c = format[i];
        // Escaped braces stay doubled because the rewritten string is parsed once more by the
        // invariant formatter.
        if ((c == '{' || c == '}') && i + 1 < size && format[i + 1] == c) {
            rewritten.append(2, c);
            i += 2;
            continue;
        }
        if (c != '{') {
            rewritten += c;
            ++i;
            continue;
        }
        const std::size_t close = format.find('}', i);
        if (close == std::string_view::npos) return FormatArgs(format, args);  // it throws
        std::string_view item = format.substr(i + 1, close - i - 1);
        std::size_t digits = 0;
        while (digits < item.size() && item[digits] >= '0' && item[digits] <= '9') ++digits;
        // An item this loop cannot read sends the original string to the invariant formatter, so
        // that any error concerns the caller's text and not the rewritten one. The six-digit limit
        // also keeps stoul from overflowing.
        if (digits == 0 || digits > 6 || item.find('{') != std::string_view::npos)
            return FormatArgs(format, args);
        const std::size_t index = std::stoul(std::string(item.substr(0, digits)));
        if (index >= args.size()) return FormatArgs(format, args);
        std::string_view rest = item.substr(digits);
        std::string_view spec;
        // The first colon ends the alignment; later ones belong to the format.
        if (auto colon = rest.find(':'); colon != std::string_view::npos) {
            spec = rest.substr(colon + 1);
            rest = rest.substr(0, colon);
        }
        // Each item gets its own text and a new index, so one argument can appear in several
        // formats: "{0:N0} {0,10:N2}" becomes "{0} {1,10}". The format is dropped because it has
        // already been applied.
        texts.push_back(culture.FormatNumber(args[index], spec));
        rewritten += '{';
        rewritten += std::to_string(texts.size() - 1);
        rewritten += rest;  // the alignment, if any
        rewritten += '}';
        i = close + 1;
    }
    // The views point into texts, so they are taken only once it has stopped growing; a
    // reallocation could leave earlier ones dangling.
    std::vector<FormatArg> placed;
    placed.reserve(texts.size());
    for (const auto& t : texts) placed.emplace_back(std::string_view(t));
    return FormatArgs(rewritten, placed);
}

}  // namespace eng::codec
