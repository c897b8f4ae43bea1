/*
 * Lets the player type or draw a nickname, checks it and stores it after a confirmation. SetData
 * must run first: it binds the widgets, loads the bad words, creates the name generator and wires
 * the buttons. A press on the continue button then goes through OnClickChange, CheckName and the
 * yes/no question to ConfirmChange. The character, length and width rules work on UTF-16 units,
 * whereas bad words are matched on the original UTF-8 bytes.
 */
#include "dialogs/dlg_nickname_input.h"

#include <chrono>
#include <exception>
#include <utility>

#include "data/game_context.h"
#include "data/localize_manager.h"
#include "foundation/time/cooldown_manager.h"
#include "foundation/ui/ugui_dialog_manager.h"
#include "foundation/util/game_util.h"
#include "foundation/util/random_name_generator.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "platform/log/log.h"
#include "platform/reflect/registry.h"
#include "platform/resources/resources.h"
#include "platform/resources/text_asset.h"
#include "platform/services/services.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "player/seeded_random.h"
#include "player/user_data_manager.h"

namespace Brevik::Dialogs {

using eng::reflect::Bind;
using GameDefine::TextKey;
using Util::UiUtil;

namespace {

// This is 1,048,576 bytes, and a resource of exactly that size is still accepted. The error text
// in LoadBadWords names the limit too, so change both together.
constexpr std::size_t kMaxBadWordBytes = 1 << 20;

auto NicknameLog() {
    return eng::log::Get("Nickname");
}

// Tells whether a unit takes two columns: Hangul syllables and compatibility jamo, CJK ideographs,
// hiragana and katakana, the halfwidth katakana included. Everything else takes one. A surrogate
// also counts as one, so a character stored as a pair still adds two.
bool Wide(char16_t u) {
    if ((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z'))
        return false;
    return (u >= 0xAC00 && u <= 0xD7A3) || (u >= 0x3131 && u <= 0x318E) ||
           (u >= 0x3400 && u <= 0x4DBF) || (u >= 0x4E00 && u <= 0x9FCF) ||
           (u >= 0xF900 && u <= 0xFAFF) || (u >= 0x3041 && u <= 0x309F) ||
           (u >= 0x30A0 && u <= 0x30FF) || (u >= 0x31F0 && u <= 0x31FF) ||
           (u >= 0xFF65 && u <= 0xFF9F);
}

// The device's local seconds (0 to 59); the run's clock when no device answers.
int LocalSeconds() {
    std::chrono::system_clock::time_point now;
    try {
        now = eng::services::Services::Current().device().localNow();
    } catch (const std::exception& e) {
        NicknameLog()->warn("no device clock ({}): the name seed reads 0", e.what());
        return 0;
    }
    // Subtracting the start of the minute leaves the seconds within it: 12:34:56.7 floors to
    // 12:34:00, and the remaining 56.7 s is cut to 56.
    const auto minute = std::chrono::floor<std::chrono::minutes>(now);
    return static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(now - minute).count());
}

// A missing resource, an oversized one and a failing load all end in the one handler below. The
// empty list it returns keeps the dialog usable, with the other name rules still in force.
std::vector<std::string> LoadBadWords() {
    try {
        auto asset = eng::Resources::Load<eng::TextAsset>(dlg_nickname_input::kBadWordResource);
        if (!asset) throw std::runtime_error("no such resource");
        if (asset->size() > kMaxBadWordBytes) throw std::runtime_error("larger than 1 MiB");
        return dlg_nickname_input::SplitBadWords(asset->text());
    } catch (const std::exception& e) {
        NicknameLog()->error("resource \"{}\" cannot be read: {}; no word is refused",
                             dlg_nickname_input::kBadWordResource, e.what());
        return {};
    }
}

}  // namespace

void dlg_nickname_input::Reflect(eng::reflect::TypeBuilder<dlg_nickname_input>& t) {
    t.Base<Core::Dialog::DialogBase>()
        .Field("btn_close", &dlg_nickname_input::btn_close, Bind("btn_close"))
        .Field("title", &dlg_nickname_input::title, Bind("title"))
        .Field("desc", &dlg_nickname_input::desc, Bind("desc"))
        .Field("input_code", &dlg_nickname_input::input_code, Bind("input_code"))
        .Field("txtplace", &dlg_nickname_input::txtplace, Bind("input_code/txtplace"))
        .Field("txt_input", &dlg_nickname_input::txt_input, Bind("input_code/txt_input"))
        .Field("btn_continue", &dlg_nickname_input::btn_continue, Bind("btn_continue"))
        .Field("txt_changenick", &dlg_nickname_input::txt_changenick,
               Bind("btn_continue/txt_changenick"))
        .Field("button_random", &dlg_nickname_input::button_random, Bind("button_random"))
        .Field("txt_random", &dlg_nickname_input::txt_random, Bind("button_random/txt_random"));
}

void dlg_nickname_input::RegisterType() {
    eng::reflect::Registry::Register<dlg_nickname_input>(kDialogName);
}

// Decodes one character per pass: the lead byte gives the first bits and the number of
// continuation bytes, each of which adds six bits. For C3 A9 the lead leaves 3, and (3 << 6) |
// 0x29 gives U+00E9. Lead bytes 0x80 to 0xC1 and those above 0xF4 cannot start a valid character
// and end the decoding.
std::optional<std::u16string> dlg_nickname_input::ToUtf16(std::string_view name) {
    std::u16string out;
    // UTF-16 needs no more units than UTF-8 needs bytes, so this one reservation is enough.
    out.reserve(name.size());
    std::size_t i = 0;
    while (i < name.size()) {
        const auto b = static_cast<unsigned char>(name[i]);
        char32_t cp = 0;
        int extra = 0;
        if (b < 0x80) {
            cp = b;
        } else if (b >= 0xC2 && b <= 0xDF) {
            cp = b & 0x1F;
            extra = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            cp = b & 0x0F;
            extra = 2;
        } else if (b >= 0xF0 && b <= 0xF4) {
            cp = b & 0x07;
            extra = 3;
        } else {
            return std::nullopt;
        }
        // Tests the index of the character's last byte before the loop reads it, so a name cut off
        // in mid-character is refused instead of read past its end.
        if (i + static_cast<std::size_t>(extra) >= name.size()) return std::nullopt;
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(name[i + static_cast<std::size_t>(k)]);
            if ((c & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Overlong forms, surrogates and code points beyond the range are no UTF-8.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return std::nullopt;
        // Characters beyond U+FFFF become a surrogate pair. U+1F600 leaves v = 0xF600, whose upper
        // bits give 0xD83D and whose lower ten give 0xDE00.
        if (cp >= 0x10000) {
            const char32_t v = cp - 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += 1 + static_cast<std::size_t>(extra);
    }
    return out;
}

// One Hangul syllable followed by "a1" measures 2 + 1 + 1 = 4. With kMaxWidth at 16, eight
// syllables or sixteen Latin letters just fit.
int dlg_nickname_input::GetNameWidth(const std::u16string& name) {
    int width = 0;
    for (char16_t u : name) width += Wide(u) ? 2 : 1;
    return width;
}

// Only the listed ASCII characters are matched. Space, hyphen, underscore, full stop and comma are
// not among them and pass.
bool dlg_nickname_input::CheckingSpecialText(const std::u16string& name) {
    static constexpr std::u16string_view kForbidden = u"~!@#$%^&*()=+|\\/:;?\"<>'";
    return name.find_first_of(kForbidden) != std::u16string::npos;
}

// Catches single consonants and vowels from the compatibility jamo block, such as an unfinished
// syllable leaves behind. Composed syllables start at 0xAC00 and pass.
bool dlg_nickname_input::HasHangulJamo(const std::u16string& name) {
    for (char16_t u : name)
        if (u >= 0x3130 && u <= 0x318F) return true;
    return false;
}

bool dlg_nickname_input::HasControlText(const std::u16string& name) {
    for (char16_t u : name)
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029) return true;
    return false;
}

// For "a,,b," the passes start at 0, 2, 3 and 5 and yield "a", nothing, "b" and nothing. The loop
// condition admits a start equal to the size, which a trailing comma produces; the search then
// finds no comma and the break ends the loop.
std::vector<std::string> dlg_nickname_input::SplitBadWords(std::string_view text) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        const std::size_t end = comma == std::string_view::npos ? text.size() : comma;
        if (end > start) words.emplace_back(text.substr(start, end - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return words;
}

// A plain, case-sensitive substring search: the word "bad" also refuses "xbadx" but not "Bad".
bool dlg_nickname_input::IsBadWord(std::string_view name) const {
    for (const auto& word : badWords)
        if (!word.empty() && name.find(word) != std::string_view::npos) return true;
    return false;
}

// The order decides which message the player sees when several rules are broken. The conversion
// result has to be tested first because the later checks dereference it. Length counts units and
// not columns: a single Hangul syllable is too short although it is two wide, and nine syllables
// are long enough but fail at width 18.
std::optional<TextKey> dlg_nickname_input::CheckName(std::string_view name) const {
    const auto units = ToUtf16(name);
    if (!units || HasControlText(*units) || CheckingSpecialText(*units) || HasHangulJamo(*units))
        return TextKey::INPUT_INVALID_CHR;
    if (units->size() < static_cast<std::size_t>(kMinLength)) return TextKey::INPUT_NICK_MORE_2;
    if (GetNameWidth(*units) > kMaxWidth) return TextKey::INPUT_NICK_MAX;
    if (IsBadWord(name)) return TextKey::INPUT_NICK_BAD_WORD;
    return std::nullopt;
}

void dlg_nickname_input::SetData() {
    Util::UiBinder::BindComponents(*this);
    badWords = LoadBadWords();
    UiUtil::SetText(title.get(), TextKey::NICKNAME_TITLE);
    UiUtil::SetText(desc.get(), TextKey::NICKNAME_DESC);
    UiUtil::SetText(txt_changenick.get(), TextKey::CHANGE_NICKNAME);

    // The generator receives the same source for both parameters, so they share its state. There
    // are just sixty possible seeds, 0 to 59.
    auto random = std::make_shared<SeededRandom>(LocalSeconds());
    names_ = std::make_shared<RandomNameGenerator>(random, random);
    eng::Ref<dlg_nickname_input> self(this);
    // The drawn name is merely put into the input field; it passes the same checks as a typed one
    // once the player continues.
    UiUtil::SetOnClick(button_random.get(), [self] {
        if (!self || !self->input_code || !self->names_) return;
        self->input_code->SetText(self->names_->GetRandomName());
    });

    // The current nickname appears as the placeholder and not as input, so pressing continue
    // without typing or drawing a name does nothing.
    const std::string nick = GameContext::UserDataManager().GetNick();
    if (nick.empty())
        UiUtil::SetText(txtplace.get(), TextKey::NICKNAME_PLACE_HOLDER);
    else
        GameUtil::SetTextWithFont(txtplace.get(), nick);

    UiUtil::SetOnClick(btn_close.get(), [self] {
        if (self) self->Close(true);
    });
    SetCloseButton(btn_close.get());
    UiUtil::SetOnClick(btn_continue.get(), [self] {
        if (self) self->OnClickChange();
    });
}

void dlg_nickname_input::OnClickChange() {
    if (!input_code) return;
    std::string name = input_code->text();
    if (name.empty()) return;
    auto& dialogs = GameContext::DialogManager();
    if (const auto broken = CheckName(name)) {
        dialogs.ShowOk(*broken, {}, 42);
        return;
    }
    const std::string question =
        GameContext::LocalizeManager().FormatSystemText(TextKey::ASK_NICK_CONFIRM, name);
    eng::Ref<dlg_nickname_input> self(this);
    // The callback keeps its own copy of the name, so the text that was checked and shown in the
    // question is the text that gets stored, whatever the field holds by then.
    dialogs.ShowYesNo(
        question,
        [self, name](bool yes) {
            if (yes && self) self->ConfirmChange(name);
        },
        true, true);
}

// The cooldown is stamped after the store has succeeded. On a refusal the method returns early, so
// the player loses no change and the dialog stays open for another try.
void dlg_nickname_input::ConfirmChange(std::string name) {
    if (!GameContext::UserDataManager().SetNick(std::move(name))) {
        NicknameLog()->error("the player data refused the checked nickname");
        GameContext::DialogManager().ShowOk(std::string_view("SYSTEM ERROR"), {}, 42);
        return;
    }
    GameContext::Cooldowns().Stamp(GameDefine::CooldownKind::NICK_NAME_CHANGE);
    Close(true);
}

}  // namespace Brevik::Dialogs
