#pragma once
// dlg_option: the full options dialog. It shows the nickname and the app id, holds the
// battery, music and effect switches (written at the tap) and opens the account, language,
// review, leaderboard and credits screens on top of itself.
#include "foundation/ui/dialog_base.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"

namespace eng::ui {
class Button;
class Image;
class Text;
}  // namespace eng::ui

namespace Brevik {
class ToggleButton;
}

namespace Brevik::Dialogs {

class dlg_option : public Core::Dialog::DialogBase {
  public:
    static constexpr const char* kDialogName = "dlg_option";
    // Opened by the nickname button once its cooldown is ready.
    static constexpr const char* kNicknameDialog = "dlg_nickname_input";

    static void Reflect(eng::reflect::TypeBuilder<dlg_option>& t);
    static void RegisterType();

    void SetData();

    // Battery saving on for a value above 0, off otherwise, with the click sound (for a
    // slider a template may bind; SetData does not wire it).
    void OnBatteryValue(float value);

  private:
    void OnNickname();
    void OnLeaderboard();

    eng::Ref<eng::ui::Text> title;
    eng::Ref<eng::ui::Text> uid;
    eng::Ref<eng::ui::Text> uid_tip;
    eng::Ref<eng::ui::Button> btn_uid;
    eng::Ref<eng::ui::Button> button_data;
    eng::Ref<eng::ui::Text> txt_datacloud;
    eng::Ref<eng::ui::Button> button_continue;
    eng::Ref<eng::ui::Text> txt_datacontinue;
    eng::Ref<eng::ui::Button> button_nick;
    eng::Ref<eng::ui::Text> txt_nick;
    eng::Ref<eng::ui::Text> txt_my_nick;
    eng::Ref<eng::ui::Button> button_coupon;
    eng::Ref<eng::ui::Text> txt_coupon;
    eng::Ref<eng::ui::Button> button_login;
    eng::Ref<eng::ui::Text> txt_loginbonus;
    eng::Ref<eng::ui::Button> button_leader;
    eng::Ref<eng::ui::Text> txt_leader;
    eng::Ref<eng::ui::Button> button_review;
    eng::Ref<eng::ui::Text> txt_review;
    eng::Ref<eng::ui::Button> button_credits;
    eng::Ref<eng::ui::Text> txt_credits;
    eng::Ref<eng::ui::Button> button_language;
    eng::Ref<eng::ui::Text> txt_language;
    eng::Ref<eng::ui::Image> icon_language;
    eng::Ref<eng::ui::Button> button_cafe;
    eng::Ref<eng::ui::Text> txt_cafe;
    eng::Ref<eng::ui::Button> btn_close;
    eng::Ref<eng::ui::Button> btn_ok;
    eng::Ref<ToggleButton> battery;
    eng::Ref<ToggleButton> bgm;
    eng::Ref<ToggleButton> se;
};

}  // namespace Brevik::Dialogs
