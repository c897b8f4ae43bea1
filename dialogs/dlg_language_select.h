#pragma once
// dlg_language_select: the language choice. English, Korean and Japanese are always offered;
// the others only while their unlock constant is 1. Choosing another language asks first,
// then stores it and starts the game over at the title scene in that language.
#include <string_view>

#include "data/game_define.h"
#include "foundation/ui/dialog_base.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"

namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui

namespace Brevik::Dialogs {

class dlg_language_select : public Core::Dialog::DialogBase {
  public:
    static constexpr const char* kDialogName = "dlg_language_select";
    // Where a chosen language restarts the game.
    static constexpr const char* kRestartScene = "ScTitle";

    static void Reflect(eng::reflect::TypeBuilder<dlg_language_select>& t);
    static void RegisterType();

    void SetData();

  private:
    void Choose(GameDefine::Language language, GameDefine::TextKey question);

    eng::Ref<eng::ui::Button> btn_close;
    eng::Ref<eng::ui::Button> btn_ok;
    eng::Ref<eng::ui::Text> txtclose;
    eng::Ref<eng::ui::Text> title;
    eng::Ref<eng::ui::Text> txt_desc;
    eng::Ref<eng::ui::Button> btn_eng;
    eng::Ref<eng::ui::Text> txt_eng;
    eng::Ref<eng::ui::Button> btn_kor;
    eng::Ref<eng::ui::Text> txt_kor;
    eng::Ref<eng::ui::Button> btn_jpn;
    eng::Ref<eng::ui::Text> txt_jpn;
    eng::Ref<eng::ui::Button> btn_chn;
    eng::Ref<eng::ui::Text> txt_chn;
    eng::Ref<eng::ui::Button> btn_es;
    eng::Ref<eng::ui::Text> txt_es;
    eng::Ref<eng::ui::Button> btn_ru;
    eng::Ref<eng::ui::Text> txt_ru;
    eng::Ref<eng::ui::Button> btn_de;
    eng::Ref<eng::ui::Text> txt_de;
    eng::Ref<eng::ui::Button> btn_fr;
    eng::Ref<eng::ui::Text> txt_fr;
};

}  // namespace Brevik::Dialogs
