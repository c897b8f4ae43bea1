// Input fields: typing through the input queue, content types, the character limit,
// the end of an edit, placeholder and password display.
#include <string>
#include <vector>

#include "widget_fixture.h"

namespace eng::ui::testing {
namespace {

// Builds one field with a label and a placeholder, and records each value change in `changes_` and
// each finished edit in `ends_`. Tests drive it with taps and queued keys, or call the field
// directly, then compare the text with these records.
class InputFieldTest : public UiTest {
  protected:
    InputFieldTest() {
        canvas_ = MakeCanvas("canvas");
        GameObject* go = MakeImage("input_code", canvas_, {0, 200}, {600, 80})->gameObject();
        field_ = go->AddComponent<InputField>();
        label_ = MakeRect("txt_input", go, {}, {600, 80})->AddComponent<Text>();
        // The label and the placeholder cover the same 600 x 80 area as the field's image. With
        // raycasts off, neither can take the tap meant for the field.
        label_->SetRaycastTarget(false);
        placeholder_ = MakeRect("txtplace", go, {}, {600, 80})->AddComponent<Text>();
        placeholder_->SetRaycastTarget(false);
        field_->SetTextComponent(label_);
        field_->SetPlaceholder(placeholder_);
        field_->onValueChanged().AddListener(
            [this](const std::string& t) { changes_.push_back(t); });
        field_->onEndEdit().AddListener([this](const std::string& t) { ends_.push_back(t); });
    }
    // The listeners write into this fixture: the widgets go before it does.
    void TearDown() override { Object::DestroyImmediate(canvas_); }
    // Text goes into the input queue and not to the field, so it arrives only if the field has
    // focus. Draining makes the result visible before the call returns.
    void Type(const std::string& text) {
        Input().queue().PushText(text);
        DrainInput(runtime_);
    }
    void Key(input::KeyCode k) {
        Input().queue().PushKeyPress(k);
        DrainInput(runtime_);
    }

    GameObject* canvas_;
    InputField* field_;
    Text* label_;
    Text* placeholder_;
    std::vector<std::string> changes_, ends_;
};

TEST_F(InputFieldTest, TapFocusesTypingAppendsReturnEndsTheEdit) {
    EXPECT_TRUE(placeholder_->enabled());
    Type("ignored");  // not focused yet
    EXPECT_EQ(field_->text(), "");

    Tap(*field_->gameObject());
    EXPECT_TRUE(field_->isFocused());
    Type("ab");
    Type("c");
    Key(input::KeyCode::Backspace);
    EXPECT_EQ(field_->text(), "ab");
    EXPECT_EQ(label_->text(), "ab");
    EXPECT_FALSE(placeholder_->enabled());
    // One entry per change, not per character: "ab" was pushed as a single text event and is
    // reported once. Backspace counts as a change too.
    EXPECT_EQ(changes_, (std::vector<std::string>{"ab", "abc", "ab"}));

    Key(input::KeyCode::Return);
    EXPECT_FALSE(field_->isFocused());
    EXPECT_EQ(ends_, (std::vector<std::string>{"ab"}));
    Type("x");
    EXPECT_EQ(field_->text(), "ab");
}

TEST_F(InputFieldTest, TapElsewhereEndsTheEditAndEscapeRestores) {
    Tap(*field_->gameObject());
    Type("hello");
    // The field is centred at (960, 540 + 200) and spans 660 to 1260 by 700 to 780 on screen, so
    // (10, 10) is well outside it.
    TapAt({10, 10});
    EXPECT_FALSE(field_->isFocused());
    EXPECT_EQ(ends_, (std::vector<std::string>{"hello"}));

    Tap(*field_->gameObject());
    Type(" world");
    // Escape goes back to the text the edit started with, "hello", dropping " world". The edit
    // still ends with a notification, which carries the restored text.
    Key(input::KeyCode::Escape);
    EXPECT_EQ(field_->text(), "hello");
    EXPECT_EQ(ends_.back(), "hello");
    EXPECT_FALSE(field_->isFocused());
}

TEST_F(InputFieldTest, CharacterLimitCountsCharactersNotBytes) {
    field_->SetCharacterLimit(4);
    Tap(*field_->gameObject());
    // Six Hangul syllables at three UTF-8 bytes each. The limit of 4 keeps four whole syllables,
    // which is 12 bytes; counting bytes would cut inside the second one.
    Type("닉네임입니다");
    EXPECT_EQ(field_->text(), "닉네임입");
    Type("x");
    EXPECT_EQ(field_->text(), "닉네임입");
    // The limit applies to text set by code as well as to typed text.
    field_->SetText("abcdefgh");
    EXPECT_EQ(field_->text(), "abcd");
    field_->SetCharacterLimit(2);  // shortening the limit trims the text
    EXPECT_EQ(field_->text(), "ab");
}

TEST_F(InputFieldTest, ContentTypesFilterWhatIsTypedAndSet) {
    struct Case {
        InputField::ContentType type;
        std::string typed;
        std::string expect;
    };
    // Rejected characters are dropped one by one and the rest is kept. A minus survives only at
    // the front of a number, so "12a-3" gives "123" while "-42" stays. "-1.5.2" loses its second
    // point. The name row collapses the double space and fixes the case, and the email row drops
    // the repeated dot, the second @ and the space.
    const Case cases[] = {
        {InputField::ContentType::IntegerNumber, "12a-3", "123"},
        {InputField::ContentType::IntegerNumber, "-42", "-42"},
        {InputField::ContentType::IntegerNumber, "4.5", "45"},
        {InputField::ContentType::DecimalNumber, "-1.5.2", "-1.52"},
        {InputField::ContentType::Alphanumeric, "ab_12 c!", "ab12c"},
        {InputField::ContentType::Pin, "-12x3", "123"},
        {InputField::ContentType::Name, "john  SMITH", "John Smith"},
        {InputField::ContentType::EmailAddress, "a..b@@c.d e", "a.b@c.de"},
        {InputField::ContentType::Standard, "any\ttext\n!", "anytext!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Go back to Standard and empty the text first, so each row starts clean and no text from
        // the previous row is filtered under the new type.
        field_->SetContentType(InputField::ContentType::Standard);
        field_->SetText("");
        field_->SetContentType(c.type);
        field_->ActivateInputField();
        Type(c.typed);
        EXPECT_EQ(field_->text(), c.expect);
        // End the edit before using SetText, so the second check covers the path from code with
        // the field out of focus.
        field_->DeactivateInputField();
        field_->SetText(c.typed);
        EXPECT_EQ(field_->text(), c.expect) << "SetText filters the same way";
    }
}

TEST_F(InputFieldTest, ChangingToIntegerOnlyFiltersTheCurrentText) {
    field_->SetText("a1b2");
    field_->SetContentType(InputField::ContentType::IntegerNumber);
    EXPECT_EQ(field_->text(), "12");
}

TEST_F(InputFieldTest, PasswordShowsStarsPerCharacter) {
    field_->SetContentType(InputField::ContentType::Password);
    // Two Hangul syllables and two Latin letters are 3 + 3 + 1 + 1 = 8 bytes but four characters,
    // hence four stars. Only the label is masked; `text()` keeps the real value.
    field_->SetText("비밀pw");
    EXPECT_EQ(field_->text(), "비밀pw");
    EXPECT_EQ(label_->text(), "****");
}

TEST_F(InputFieldTest, NonInteractableFieldIgnoresTapsAndTyping) {
    field_->SetInteractable(false);
    Tap(*field_->gameObject());
    EXPECT_FALSE(field_->isFocused());
    // Append counts as user input and is refused like typing, whereas SetText below still works on
    // a non-interactable field.
    field_->Append("x");
    EXPECT_EQ(field_->text(), "");
    field_->SetText("set from code");  // code may still set it
    EXPECT_EQ(field_->text(), "set from code");
}

TEST_F(InputFieldTest, SetTextNotifiesOnlyOnChangeAndCustomValidatorWins) {
    field_->SetText("a");
    field_->SetText("a");
    // The text becomes "b" without a report, and the repeated "a" above is no change, so only the
    // first SetText is recorded.
    field_->SetTextWithoutNotify("b");
    EXPECT_EQ(changes_, (std::vector<std::string>{"a"}));
    // The validator returns the character to keep, or 0 to drop it. Both x's in "axbx" are
    // dropped, leaving "ab".
    field_->SetOnValidateInput(
        [](const std::string&, int, char32_t c) -> char32_t { return c == 'x' ? 0 : c; });
    field_->SetText("axbx");
    EXPECT_EQ(field_->text(), "ab");
}

TEST_F(InputFieldTest, DisablingEndsTheEdit) {
    Tap(*field_->gameObject());
    Type("q");
    // Deactivating the object ends the edit inside the call: the text typed so far is reported and
    // focus is lost with no frame or queue drain in between.
    field_->gameObject()->SetActive(false);
    EXPECT_EQ(ends_, (std::vector<std::string>{"q"}));
    EXPECT_FALSE(field_->isFocused());
}

}  // namespace
}  // namespace eng::ui::testing
