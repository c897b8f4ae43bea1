/*
 * Turns a play script into a list of steps, one per line, and stops with a ScriptError at the
 * first line it cannot accept, so a caller gets the whole list or nothing. ParseScript cuts the
 * text into lines, trims and splits each one, checks the number of words and then fills the fields
 * its verb needs. The helpers pass views into the caller's text, which must stay alive during the
 * call.
 */
#include "app/script/script_parser.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace Brevik::Script {

namespace {

// Key names and their eng::input::KeyCode values (kept here so the parser links alone).
constexpr std::pair<std::string_view, int> kKeys[] = {
    {"Escape", 27},   {"Back", 27},    {"Return", 13}, {"Enter", 13}, {"Space", 32},  {"Tab", 9},
    {"Backspace", 8}, {"Delete", 127}, {"Up", 273},    {"Down", 274}, {"Right", 275}, {"Left", 276},
    {"F1", 282},      {"F2", 283},     {"F3", 284},    {"F4", 285},   {"F5", 286},    {"F6", 287},
    {"F7", 288},      {"F8", 289},     {"F9", 290},    {"F10", 291},  {"F11", 292},   {"F12", 293},
};

// Listed names must match exactly, while single letters ignore case: "C" and "c" both give 99, and
// "7" gives 55. 0 stands for unknown, which ParseScript reports as an error.
int KeyCodeOf(std::string_view name) {
    for (const auto& [n, code] : kKeys)
        if (n == name) return code;
    if (name.size() == 1) {
        const char c = name[0];
        if (c >= 'A' && c <= 'Z') return 97 + (c - 'A');
        if (c >= 'a' && c <= 'z') return 97 + (c - 'a');
        if (c >= '0' && c <= '9') return 48 + (c - '0');
    }
    return 0;
}

// The carriage return counts as space so that lines ending in CR LF are trimmed clean; the line
// feed is missing because ParseScript has already split there.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && IsSpace(s[i])) ++i;
        const std::size_t start = i;
        while (i < s.size() && !IsSpace(s[i])) ++i;
        // Trailing space moves i to the end without a word, and the test keeps an empty one out of
        // the list.
        if (i > start) words.push_back(s.substr(start, i - start));
    }
    return words;
}

// Seconds in (0, kMaxSeconds]: plain decimal digits with an optional fraction.
bool ParseSeconds(std::string_view text, double& seconds) {
    // The length limit comes first, so strtod is never given a long run of digits.
    if (text.empty() || text.size() > 16) return false;
    bool dot = false;
    bool digit = false;
    for (char c : text) {
        if (c == '.') {
            // strtod would read "1.2.3" as 1.2 and ignore the rest, so a second dot is refused
            // here. Signs, exponents and words such as "inf" fail on their letters or signs.
            if (dot) return false;
            dot = true;
        } else if (c >= '0' && c <= '9') {
            digit = true;
        } else {
            return false;
        }
    }
    // Refuses a lone "."; both ".5" and "5." pass.
    if (!digit) return false;
    // strtod needs a terminating zero, which a view into the script does not have.
    const std::string copy(text);
    const double v = std::strtod(copy.c_str(), nullptr);
    if (!std::isfinite(v) || v <= 0 || v > kMaxSeconds) return false;
    // Written only on success, so a refused text leaves the caller's value as it was.
    seconds = v;
    return true;
}

bool IsPrintable(std::string_view s) {
    // The bytes are read as unsigned so that those from 0x80 up, as in UTF-8 names, pass; as
    // signed chars they would be negative and fall below 0x20.
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

}  // namespace

const char* StepName(StepKind kind) {
    switch (kind) {
        case StepKind::Tap:
            return "tap";
        case StepKind::Key:
            return "key";
        case StepKind::Wait:
            return "wait";
        case StepKind::WaitScene:
            return "wait-scene";
        case StepKind::WaitDialog:
            return "wait-dialog";
        case StepKind::WaitClosed:
            return "wait-closed";
        case StepKind::Quit:
            return "quit";
        case StepKind::Tutorial:
            return "tutorial";
        case StepKind::Battle:
            return "battle";
        case StepKind::Dismiss:
            return "dismiss";
        case StepKind::Away:
            return "away";
    }
    // Reached only by a value outside the listed kinds.
    return "?";
}

std::vector<Step> ParseScript(std::string_view text, std::string_view source) {
    const std::string where(source);
    if (text.size() > kMaxBytes)
        throw ScriptError(where + ": longer than " + std::to_string(kMaxBytes) + " bytes");
    std::vector<Step> steps;
    int number = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        // A last line without a line feed runs to the end of the text; pos then goes one past it
        // and the loop ends.
        if (end == std::string_view::npos) end = text.size();
        const std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        // Raised before blank lines and comments are skipped, so the numbers in errors and steps
        // match the script as an editor shows it.
        ++number;
        auto fail = [&](const std::string& reason) {
            return ScriptError(where + ":" + std::to_string(number) + ": " + reason);
        };
        // Measured before trimming, so surrounding spaces count too.
        if (raw.size() > kMaxLineBytes)
            throw fail("longer than " + std::to_string(kMaxLineBytes) + " bytes");
        const std::string_view line = Trim(raw);
        // A comment must have a line of its own: in "tap x # note" the extra words count as
        // arguments and the line is refused.
        if (line.empty() || line.front() == '#') continue;
        if (!IsPrintable(line)) throw fail("a control character in the line");
        const auto words = Words(line);
        // There is at least one word, since the trimmed line is not empty.
        const std::string_view verb = words[0];
        Step step;
        step.line = number;
        // Counts the words after the verb. Each branch calls it before reading words[1] or
        // words[2], which may not exist: "tap" alone has 0 arguments, needs 1 and throws here.
        auto arguments = [&](std::size_t least, std::size_t most) {
            const std::size_t n = words.size() - 1;
            if (n < least || n > most)
                throw fail(std::string(verb) + " takes " +
                           (least == most ? std::to_string(least)
                                          : std::to_string(least) + " to " + std::to_string(most)) +
                           " argument" + (most == 1 ? "" : "s"));
        };
        if (verb == "tap") {
            step.kind = StepKind::Tap;
            arguments(1, 1);
            step.argument = words[1];
        } else if (verb == "key") {
            step.kind = StepKind::Key;
            arguments(1, 1);
            step.argument = words[1];
            step.keyCode = KeyCodeOf(words[1]);
            if (step.keyCode == 0) throw fail("an unknown key name");
        } else if (verb == "wait") {
            step.kind = StepKind::Wait;
            arguments(1, 1);
            if (!ParseSeconds(words[1], step.seconds))
                throw fail("wait takes seconds in (0, " + std::to_string(int(kMaxSeconds)) + "]");
        } else if (verb == "wait-scene" || verb == "wait-dialog" || verb == "wait-closed") {
            step.kind = verb == "wait-scene"    ? StepKind::WaitScene
                        : verb == "wait-dialog" ? StepKind::WaitDialog
                                                : StepKind::WaitClosed;
            arguments(1, 2);
            step.argument = words[1];
            // The default is set first and replaced only when a third word is given: "wait-scene
            // ScMain 120" waits up to 120, "wait-scene ScMain" up to the default.
            step.seconds = kDefaultLimitSeconds;
            if (words.size() == 3 && !ParseSeconds(words[2], step.seconds))
                throw fail("a wait's limit is seconds in (0, " + std::to_string(int(kMaxSeconds)) +
                           "]");
        } else if (verb == "tutorial" || verb == "battle") {
            step.kind = verb == "tutorial" ? StepKind::Tutorial : StepKind::Battle;
            arguments(0, 1);
            step.seconds = verb == "tutorial" ? kDefaultLimitSeconds : kDefaultBattleSeconds;
            if (words.size() == 2 && !ParseSeconds(words[1], step.seconds))
                throw fail(std::string(verb) + "'s limit is seconds in (0, " +
                           std::to_string(int(kMaxSeconds)) + "]");
        } else if (verb == "dismiss") {
            step.kind = StepKind::Dismiss;
            arguments(1, 2);
            step.argument = words[1];
            step.seconds = kDefaultDismissSeconds;
            if (words.size() == 3 && !ParseSeconds(words[2], step.seconds))
                throw fail("dismiss's wait is seconds in (0, " + std::to_string(int(kMaxSeconds)) +
                           "]");
        } else if (verb == "away") {
            step.kind = StepKind::Away;
            arguments(1, 1);
            if (!ParseSeconds(words[1], step.seconds))
                throw fail("away takes seconds in (0, " + std::to_string(int(kMaxSeconds)) + "]");
        } else if (verb == "quit") {
            step.kind = StepKind::Quit;
            arguments(0, 0);
        } else {
            throw fail(
                "an unknown step (tap, key, wait, wait-scene, wait-dialog, wait-closed, "
                "tutorial, battle, dismiss, away, quit)");
        }
        // Tested before the step is added, so exactly kMaxSteps steps are accepted. Blank lines
        // and comments do not count.
        if (steps.size() >= kMaxSteps)
            throw fail("more than " + std::to_string(kMaxSteps) + " steps");
        steps.push_back(std::move(step));
    }
    return steps;
}

}  // namespace Brevik::Script
