#pragma once
// Account continuation: dlg_continue_select (issue or enter a code), dlg_continue_code
// (this account's code, issued once; copy and mail) and dlg_continue_input (the take-over).
// Codes are keys to an account: they never reach a log.
// The take-over checks the record's uid as an app id, loads that account's cloud save,
// applies it, and only then adopts the app id: a failure on the way changes nothing on
// this device ("SYSTEM ERROR"). One take-over at a time; only a key-safe code (letters,
// digits, '-', '_'; exactly 20 while CHECK_DATA_CONTINUE_LENGTH is 1) is looked up.
#include <optional>
#include <string>
#include <string_view>

#include "foundation/ui/dialog_base.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"

namespace eng::ui {
class Button;
class InputField;
class Text;
}  // namespace eng::ui

namespace Brevik::Dialogs {

class dlg_continue_select : public Core::Dialog::DialogBase {
  public:
    static constexpr const char* kDialogName = "dlg_continue_select";
    static void Reflect(eng::reflect::TypeBuilder<dlg_continue_select>& t);
    static void RegisterType();
    void SetData();

  private:
    void OnGenerate();
    void OnInput();

    eng::Ref<eng::ui::Button> btn_close;
    eng::Ref<eng::ui::Button> btn_ok;
    eng::Ref<eng::ui::Text> txtclose;
    eng::Ref<eng::ui::Text> title;
    eng::Ref<eng::ui::Text> txt_desc;
    eng::Ref<eng::ui::Button> btn_generate;
    eng::Ref<eng::ui::Text> txt_generate;
    eng::Ref<eng::ui::Button> btn_input;
    eng::Ref<eng::ui::Text> txt_input;
};

class dlg_continue_code : public Core::Dialog::DialogBase {
  public:
    static constexpr const char* kDialogName = "dlg_continue_code";
    static constexpr const char* kMailAddress = "input_your_mail_adress";
    static void Reflect(eng::reflect::TypeBuilder<dlg_continue_code>& t);
    static void RegisterType();
    void SetData();

    // The engine's URL escaping with every '+' written as %20.
    static std::string EscapeMailText(std::string_view text);
    static std::string MailLink(std::string_view address, std::string_view code);
    static void SendMail(std::string_view address, std::string_view code);
    bool IsIssuing() const { return issuing_; }

  private:
    // Stores an issued code whether or not the dialog is still open.
    static void OnContinueResult(eng::Ref<dlg_continue_code> self, std::string code);

    eng::Ref<eng::ui::Button> btn_close;
    eng::Ref<eng::ui::Button> btn_ok;
    eng::Ref<eng::ui::Button> btn_mail;
    eng::Ref<eng::ui::Text> txtmail;
    eng::Ref<eng::ui::Button> btn_copy;
    eng::Ref<eng::ui::Text> txt_copy;
    eng::Ref<eng::ui::Text> title;
    eng::Ref<eng::ui::Text> txt_desc;
    eng::Ref<eng::ui::Text> txt_code;
    bool issuing_ = false;
};

class dlg_continue_input : public Core::Dialog::DialogBase {
  public:
    static constexpr const char* kDialogName = "dlg_continue_input";
    static constexpr const char* kTitleScene = "ScTitle";
    static constexpr std::size_t kCodeLength = 20;
    static constexpr const char* kGameCenterCheckKey = "is_gamecenter_check";

    static void Reflect(eng::reflect::TypeBuilder<dlg_continue_input>& t);
    static void RegisterType();
    void SetData();

    // Letters, digits, '-' and '_' only; exactly kCodeLength of them when `checkLength`.
    static bool IsKeySafe(std::string_view code, bool checkLength);
    bool IsSigningIn() const { return isSigningIn; }
    bool IsContinuing() const { return isContinuing; }

  private:
    void OnContinue();
    void LoadRecord(std::string code);
    void ContinueWithUid(std::string uid);
    void EndContinuing();

    eng::Ref<eng::ui::Button> btn_close;
    eng::Ref<eng::ui::Text> title;
    eng::Ref<eng::ui::Text> txt_desc;
    eng::Ref<eng::ui::InputField> input_code;
    eng::Ref<eng::ui::Button> btn_continue;
    eng::Ref<eng::ui::Text> txt_continue;
    eng::Ref<eng::ui::Text> static_important;
    eng::Ref<eng::ui::Text> placeholder;
    bool isSigningIn = false;
    bool isContinuing = false;
};

}  // namespace Brevik::Dialogs
