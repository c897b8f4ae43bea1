#pragma once
// dlg_challenge_select_mode: the hub of the challenge modes: the boss list, the defence list
// and the dungeon. The lists need a synced server clock; the dungeon also needs the last map
// at UNLOCK_CHALLENGE_DUNGEON, an app that is no update target and a nickname (asked for,
// then the dungeon opens once one is entered).
#include "foundation/ui/dialog_base.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"

namespace eng {
class GameObject;
}
namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui

namespace Brevik {

class dlg_challenge_select_mode : public Core::Dialog::DialogBase {
  public:
    static constexpr const char* kDialogName = "dlg_challenge_select_mode";
    static void Reflect(eng::reflect::TypeBuilder<dlg_challenge_select_mode>& t);
    static void RegisterType();

    void SetData();
    bool IsSet() const { return set_; }

  private:
    template <class TList>
    void OpenList();
    void OnDungeon();
    void OpenDungeon();

    eng::Ref<eng::ui::Button> btn_close;
    eng::Ref<eng::ui::Button> btn_ok;
    eng::Ref<eng::ui::Button> btn_boss;
    eng::Ref<eng::ui::Button> btn_defence;
    eng::Ref<eng::ui::Button> btn_dungeon;
    eng::Ref<eng::ui::Text> txt_close;
    eng::Ref<eng::ui::Text> title;
    eng::Ref<eng::ui::Text> txt_desc;
    eng::Ref<eng::ui::Text> txt_boss;
    eng::Ref<eng::ui::Text> txt_defence;
    eng::Ref<eng::ui::Text> txt_dungeon;
    eng::Ref<eng::GameObject> dungeon_lock;
    bool set_ = false;
};

}  // namespace Brevik
