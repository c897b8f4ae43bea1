/*
 * Keeps an edited string as UTF-8, and filters and edits it as code points. Text set by code goes
 * through Set, typed text through Append; both ask Validate about one character at a time, store
 * the result, refresh the label and then notify. Focus starts in ActivateInputField, which saves
 * the text for the back key, and finishes in EndEdit, which fires onEndEdit once per edit.
 * Listeners may destroy the field, so methods that go on after notifying hold a Ref to it and test
 * it first.
 */
#include "platform/ui/input_field.h"

#include <string_view>

#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"
#include "platform/ui/text_generator.h"
#include "platform/ui/ui_internal.h"

namespace eng::ui {

namespace {

bool IsAsciiLetter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char32_t c) {
    return c >= '0' && c <= '9';
}
// Letters of other scripts (Hangul, kana, ideographs, accented Latin, ...), approximately.
bool IsOtherLetter(char32_t c) {
    // Starts at the accented Latin letters and leaves out the multiplication and division signs,
    // general punctuation, CJK punctuation, and the fullwidth digits and signs before fullwidth
    // 'A'.
    return c >= 0xC0 && c != 0xD7 && c != 0xF7 && !(c >= 0x2000 && c <= 0x206F) &&
           !(c >= 0x3000 && c <= 0x303F) && !(c >= 0xFF00 && c <= 0xFF20);
}

}  // namespace

void InputField::SetCharacterLimit(int n) {
    characterLimit_ = std::max(0, n);
    // Runs the present text through the new limit, so a longer text is cut at once and listeners
    // hear of it.
    Set(text_, true);
}

void InputField::SetContentType(ContentType t) {
    // Stored before the text is filtered again below, because Validate reads it to refuse '-' for
    // Pin.
    contentType_ = t;
    password_ = false;
    switch (t) {
        case ContentType::Standard:
        case ContentType::Autocorrected:
            validation_ = CharacterValidation::None;
            break;
        case ContentType::IntegerNumber:
            validation_ = CharacterValidation::Integer;
            break;
        case ContentType::DecimalNumber:
            validation_ = CharacterValidation::Decimal;
            break;
        case ContentType::Alphanumeric:
            validation_ = CharacterValidation::Alphanumeric;
            break;
        case ContentType::Name:
            validation_ = CharacterValidation::Name;
            break;
        case ContentType::EmailAddress:
            validation_ = CharacterValidation::EmailAddress;
            break;
        case ContentType::Password:
            validation_ = CharacterValidation::None;
            password_ = true;
            break;
        case ContentType::Pin:
            validation_ = CharacterValidation::Integer;
            password_ = true;
            break;
        case ContentType::Custom:
            // Custom keeps the validation already in force; the masking was still switched off
            // above.
            break;
    }
    Set(text_, true);
}

void InputField::SetCharacterValidation(CharacterValidation v) {
    validation_ = v;
    // A validation chosen by hand no longer matches a preset. Leaving Pin this way also lets
    // Integer take a leading '-' again.
    contentType_ = ContentType::Custom;
    Set(text_, true);
}

// Returns the character to insert, perhaps with its case changed, or 0 to refuse it. The line
// break and tab test comes before the custom function, so that function cannot let them into a
// single-line field.
char32_t InputField::Validate(const std::u32string& sofar, int pos, char32_t ch) const {
    if (ch == 0) return 0;
    if (!multiLine() && (ch == '\n' || ch == '\r' || ch == '\t')) return 0;
    // The function gets the text as UTF-8 while pos counts code points, so pos is not a byte index
    // into that string.
    if (onValidateInput_) return onValidateInput_(EncodeUtf8(sofar), pos, ch);
    const auto at = [&](int i) -> char32_t {
        // Positions outside the text read as a space, so the neighbour tests below need no special
        // case at either end.
        return i >= 0 && i < static_cast<int>(sofar.size()) ? sofar[static_cast<size_t>(i)] : U' ';
    };
    switch (validation_) {
        case CharacterValidation::None:
            return ch;
        case CharacterValidation::Integer:
        case CharacterValidation::Decimal: {
            bool beforeDash = pos == 0 && !sofar.empty() && sofar[0] == '-';
            if (beforeDash) return 0;
            if (IsDigit(ch)) return ch;
            if (ch == '-' && pos == 0 && contentType_ != ContentType::Pin) return ch;
            // Typing "-1.2.3" leaves "-1.23": the second '.' finds one already in the text and is
            // refused.
            if (ch == '.' && validation_ == CharacterValidation::Decimal &&
                sofar.find(U'.') == std::u32string::npos)
                return ch;
            return 0;
        }
        case CharacterValidation::Alphanumeric:
            return IsAsciiLetter(ch) || IsDigit(ch) ? ch : 0;
        case CharacterValidation::Name: {
            if (IsAsciiLetter(ch)) {
                // Case follows the position in the word: "john  SMITH" becomes "John Smith", with
                // the second space refused because a space comes before it.
                bool wordStart = pos == 0 || at(pos - 1) == ' ';
                if (wordStart && ch >= 'a' && ch <= 'z') return ch - 'a' + 'A';
                if (!wordStart && ch >= 'A' && ch <= 'Z') return ch - 'A' + 'a';
                return ch;
            }
            if (IsOtherLetter(ch)) return ch;
            if (ch == ' ' && pos > 0 && at(pos - 1) != ' ') return ch;
            return 0;
        }
        case CharacterValidation::EmailAddress: {
            if (IsAsciiLetter(ch) || IsDigit(ch)) return ch;
            if (ch == '@') return sofar.find(U'@') == std::u32string::npos ? ch : 0;
            if (std::u32string_view(U"!#$%&'*+-/=?^_`{|}~").find(ch) != std::u32string_view::npos)
                return ch;
            if (ch == '.') return at(pos - 1) != '.' && at(pos) != '.' ? ch : 0;
            return 0;
        }
    }
    return 0;
}

void InputField::Set(std::string t, bool notify) {
    std::u32string in = DecodeUtf8(t);
    std::u32string out;
    // When this is false Validate would let all but the null character through, and the loop drops
    // that one itself.
    const bool filter =
        validation_ != CharacterValidation::None || onValidateInput_ || !multiLine();
    for (char32_t c : in) {
        // The limit counts accepted characters, so refused ones use up no room.
        if (characterLimit_ > 0 && static_cast<int>(out.size()) >= characterLimit_) break;
        if (c == 0) continue;
        // Validate sees the text accepted so far, not the raw input, so a rule such as "one '.'"
        // ignores characters that were dropped.
        char32_t v = filter ? Validate(out, static_cast<int>(out.size()), c) : c;
        if (v != 0) out.push_back(v);
    }
    std::string result = EncodeUtf8(out);
    if (result == text_) {
        // The label is refreshed even when the text is unchanged, but listeners are not called.
        UpdateLabel();
        return;
    }
    text_ = std::move(result);
    UpdateLabel();
    // Must stay the last step, since a listener may destroy the field.
    if (notify) onValueChanged_.Invoke(text_);
}

void InputField::Append(std::string_view typed) {
    // Read-only stops typing here and in Backspace; Set does not test it, so code can still change
    // the text.
    if (!IsInteractable() || readOnly_) return;
    std::u32string cur = DecodeUtf8(text_);
    bool changed = false;
    for (char32_t c : DecodeUtf8(typed)) {
        if (characterLimit_ > 0 && static_cast<int>(cur.size()) >= characterLimit_) break;
        char32_t v = Validate(cur, static_cast<int>(cur.size()), c);
        if (v == 0) continue;
        cur.push_back(v);
        changed = true;
    }
    if (!changed) return;
    text_ = EncodeUtf8(cur);
    UpdateLabel();
    onValueChanged_.Invoke(text_);
}

void InputField::Backspace() {
    if (!IsInteractable() || readOnly_ || text_.empty()) return;
    std::u32string cur = DecodeUtf8(text_);
    // Removes a whole code point, so a letter stored as several UTF-8 bytes is not cut in half.
    cur.pop_back();
    text_ = EncodeUtf8(cur);
    UpdateLabel();
    onValueChanged_.Invoke(text_);
}

std::string InputField::displayedText() const {
    if (!password_) return text_;
    // One star per code point, not per byte: "añb" is four bytes and shows three stars.
    return std::string(static_cast<size_t>(CodePointCount(text_)), '*');
}

void InputField::SetTextComponent(Text* t) {
    textComponent_ = t;
    UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* g) {
    placeholder_ = g;
    UpdateLabel();
}

void InputField::UpdateLabel() {
    if (Text* t = textComponent_.get()) t->SetText(displayedText());
    if (Graphic* p = placeholder_.get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    // The focused_ test also ends the loop back from selection: Select can lead to OnSelect, which
    // calls this method again. That is why focused_ is set before Select, and why a second call
    // does not overwrite originalText_.
    if (focused_ || !IsActive() || !IsInteractable()) return;
    focused_ = true;
    activatedFrame_ = detail::FrameCount();
    originalText_ = text_;
    Select();
}

void InputField::EndEdit() {
    if (!focused_) return;
    // Cleared before the listeners run, so one that deactivates or deselects the field does not
    // fire onEndEdit a second time.
    focused_ = false;
    onEndEdit_.Invoke(text_);
}

void InputField::DeactivateInputField() {
    EndEdit();
}

void InputField::OnPointerDown(PointerEventData& e) {
    Ref<InputField> me(this);
    Selectable::OnPointerDown(e);
    if (!me) return;
    if (e.button == PointerEventData::InputButton::Left) ActivateInputField();
}

void InputField::OnPointerClick(PointerEventData&) {}

void InputField::OnSubmit(BaseEventData&) {
    if (!IsActive() || !IsInteractable()) return;
    if (!focused_) ActivateInputField();
}

void InputField::OnSelect(BaseEventData& e) {
    Selectable::OnSelect(e);
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& e) {
    Ref<InputField> me(this);
    DeactivateInputField();
    if (!me) return;  // onEndEdit destroyed the field (say, closing its dialog)
    Selectable::OnDeselect(e);
}

void InputField::Update() {
    if (!focused_) return;
    Runtime* rt = Runtime::Current();
    if (!rt) return;
    auto& input = rt->Service<input::Input>();
    // Listeners may destroy the field at any of the steps below.
    Ref<InputField> me(this);
    if (input.backKeyDown()) {
        input.UseBackKey();
        // The text is restored before the edit ends, so onEndEdit gets the old text. Set may call
        // onValueChanged first, hence the test of me.
        Set(originalText_, true);
        if (me) EndEdit();
        return;
    }
    if (!input.inputString().empty()) Append(input.inputString());
    if (!me) return;
    // Handled after the typed text, so a Backspace in the same frame deletes the last character
    // just typed.
    if (input.GetKeyDown(input::KeyCode::Backspace)) Backspace();
    if (!me) return;
    const bool enter =
        input.GetKeyDown(input::KeyCode::Return) || input.GetKeyDown(input::KeyCode::KeypadEnter);
    // The Return that focused the field (a submit to the selected field) does not end it too.
    if (enter && activatedFrame_ != detail::FrameCount()) {
        // Only this line type takes Return as text, through Append with its limit and filter.
        // MultiLineSubmit ends the edit as a single line does.
        if (lineType_ == LineType::MultiLineNewline) {
            Append("\n");
        } else {
            Ref<InputField> self(this);
            onSubmit_.Invoke(text_);
            if (self) EndEdit();
        }
    }
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    UpdateLabel();
}

void InputField::OnDisable() {
    // onEndEdit runs while the field is being disabled and may destroy it; the base class must not
    // be called then.
    Ref<InputField> me(this);
    DeactivateInputField();
    if (!me) return;
    Selectable::OnDisable();
}

void InputField::OnAfterClone(const CloneContext& ctx) {
    Selectable::OnAfterClone(ctx);
    // The defaulted copy constructor also copies focus and the references to the source's label
    // and placeholder. The clone starts without focus, and its references and listeners are mapped
    // through the clone context.
    focused_ = false;
    textComponent_ = ctx.Map(textComponent_);
    placeholder_ = ctx.Map(placeholder_);
    onValueChanged_.Remap(ctx);
    onEndEdit_.Remap(ctx);
    onSubmit_.Remap(ctx);
}

}  // namespace eng::ui
