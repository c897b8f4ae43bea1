#pragma once
// InputField: an editable text line. Tap to focus (it becomes the event system's
// selection); while focused, typed text (Input::inputString) is appended through the
// content-type validation, Backspace deletes the last character, Return ends the edit
// (single line) and a tap elsewhere ends it too. Contract:
//  - characterLimit counts code points (0: no limit); content type filters every
//    character typed or set: IntegerNumber (digits, a leading '-'), DecimalNumber (plus
//    one '.'), Alphanumeric (ASCII letters and digits), Pin (as IntegerNumber, shown as
//    '*'), Name (letters and single spaces, words capitalised), EmailAddress (ASCII
//    letters, digits, one '@', "!#$%&'*+-/=?^_`{|}~", no "..") and Standard /
//    Autocorrected / Password (anything; Password shows '*' per character). Single-line
//    fields drop newlines and tabs. An OnValidateInput function replaces the filter.
//  - The back key while focused (unless already used) restores the text from when the edit
//    began, then ends it, and marks the back key used.
//  - One Return, one end: the Return that focuses a selected field does not also end it.
//  - SetText applies the limit and the filter, then notifies onValueChanged when the text
//    changed; SetTextWithoutNotify does not notify.
//  - onEndEdit gets the text when an edit ends (Return, deactivation, tap elsewhere);
//    onSubmit gets it first when Return (or Enter) ends it.
//  - textComponent shows the text; placeholder is shown only while the text is empty.
//  - Not interactable: taps do not focus it, typing is ignored.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace eng::ui {

class Text;
class Graphic;

class InputField : public Selectable, public IPointerClickHandler, public ISubmitHandler {
  public:
    enum class ContentType {
        Standard,
        Autocorrected,
        IntegerNumber,
        DecimalNumber,
        Alphanumeric,
        Name,
        EmailAddress,
        Password,
        Pin,
        Custom
    };
    enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };
    enum class CharacterValidation { None, Integer, Decimal, Alphanumeric, Name, EmailAddress };
    using OnChangeEvent = UIEvent<const std::string&>;
    using SubmitEvent = UIEvent<const std::string&>;
    // Gets the text so far, the insert position (code points) and the character; returns
    // the character to insert, or 0 to refuse it.
    using OnValidateInput = std::function<char32_t(const std::string&, int, char32_t)>;

    InputField() = default;
    InputField(const InputField&) = default;

    const std::string& text() const { return text_; }
    void SetText(std::string t) { Set(std::move(t), true); }
    void SetTextWithoutNotify(std::string t) { Set(std::move(t), false); }

    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int n);
    ContentType contentType() const { return contentType_; }
    void SetContentType(ContentType t);
    LineType lineType() const { return lineType_; }
    void SetLineType(LineType t) { lineType_ = t; }
    CharacterValidation characterValidation() const { return validation_; }
    void SetCharacterValidation(CharacterValidation v);
    bool readOnly() const { return readOnly_; }
    void SetReadOnly(bool v) { readOnly_ = v; }
    bool multiLine() const { return lineType_ != LineType::SingleLine; }
    void SetOnValidateInput(OnValidateInput fn) { onValidateInput_ = std::move(fn); }

    Text* textComponent() const { return textComponent_.get(); }
    void SetTextComponent(Text* t);
    Graphic* placeholder() const { return placeholder_.get(); }
    void SetPlaceholder(Graphic* g);

    OnChangeEvent& onValueChanged() { return onValueChanged_; }
    SubmitEvent& onEndEdit() { return onEndEdit_; }
    SubmitEvent& onSubmit() { return onSubmit_; }

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    // Types as the keyboard would (validation and limit per character); notifies once.
    void Append(std::string_view typed);
    void Backspace();

    // The string shown by the text component (stars for passwords).
    std::string displayedText() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnAfterClone(const CloneContext& ctx) override;

  private:
    void Set(std::string t, bool notify);
    char32_t Validate(const std::u32string& sofar, int pos, char32_t ch) const;
    void UpdateLabel();
    void EndEdit();

    std::string text_;
    int characterLimit_ = 0;
    ContentType contentType_ = ContentType::Standard;
    LineType lineType_ = LineType::SingleLine;
    CharacterValidation validation_ = CharacterValidation::None;
    bool readOnly_ = false;
    bool password_ = false;
    OnValidateInput onValidateInput_;
    Ref<Text> textComponent_;
    Ref<Graphic> placeholder_;
    OnChangeEvent onValueChanged_;
    SubmitEvent onEndEdit_;
    SubmitEvent onSubmit_;
    bool focused_ = false;
    std::string originalText_;
    std::int64_t activatedFrame_ = -1;
};

}  // namespace eng::ui
