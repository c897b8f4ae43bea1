#pragma once
// dlg_nickname_input: the player chooses the nickname other players see. The change button
// checks the typed name (characters, length, width, bad words), asks, and on yes stores it
// (saved at once) and stamps NICK_NAME_CHANGE; the random button fills in a name drawn from
// a source seeded by the device's local seconds. It charges nothing and checks no cooldown.
// - Lengths and widths count the UTF-16 units of the text (a character beyond U+FFFF is two).
// - Text that is no valid UTF-8, or holds a control character or a line break, is refused
//   like a forbidden character: it would reach other players and the backend.
// - "bad_word" entries are used as they stand; empty entries (an empty resource, a
//   trailing or a double comma) are dropped, since an empty entry would match every name.
//   A missing resource is logged as an error and leaves the list empty.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/game_define.h"
#include "foundation/ui/dialog_base.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"

namespace eng::ui {
class Button;
class InputField;
class Text;
}  // namespace eng::ui

namespace Brevik {
class RandomNameGenerator;
}

namespace Brevik::Dialogs {

class dlg_nickname_input : public Core::Dialog::DialogBase {
  public:
    static constexpr const char* kDialogName = "dlg_nickname_input";
    static constexpr const char* kBadWordResource = "bad_word";
    static constexpr int kMinLength = 2;
    static constexpr int kMaxWidth = 16;
    static void Reflect(eng::reflect::TypeBuilder<dlg_nickname_input>& t);
    static void RegisterType();

    void SetData();

    // The name's UTF-16 units; nullopt for text that is no valid UTF-8.
    static std::optional<std::u16string> ToUtf16(std::string_view name);
    static int GetNameWidth(const std::u16string& name);
    static bool CheckingSpecialText(const std::u16string& name);
    static bool HasHangulJamo(const std::u16string& name);
    // C0 and C1 controls, DEL and the line and paragraph separators.
    static bool HasControlText(const std::u16string& name);
    static std::vector<std::string> SplitBadWords(std::string_view text);
    bool IsBadWord(std::string_view name) const;
    // The first rule the name breaks (nullopt: it passes; an empty name breaks none but is
    // refused without a message, see Check).
    std::optional<GameDefine::TextKey> CheckName(std::string_view name) const;
    const std::vector<std::string>& BadWords() const { return badWords; }

  private:
    void OnClickChange();
    void ConfirmChange(std::string name);

    eng::Ref<eng::ui::Button> btn_close;
    eng::Ref<eng::ui::Text> title;
    eng::Ref<eng::ui::Text> desc;
    eng::Ref<eng::ui::InputField> input_code;
    eng::Ref<eng::ui::Text> txtplace;
    eng::Ref<eng::ui::Text> txt_input;
    eng::Ref<eng::ui::Button> btn_continue;
    eng::Ref<eng::ui::Text> txt_changenick;
    eng::Ref<eng::ui::Button> button_random;
    eng::Ref<eng::ui::Text> txt_random;
    std::vector<std::string> badWords;
    std::shared_ptr<RandomNameGenerator> names_;
};

}  // namespace Brevik::Dialogs
