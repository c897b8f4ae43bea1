#pragma once
// dlg_monster_max_up: tells that a monster has just gained an added level, with its slot
// (icon, level with the added levels, evolution, frame colour).
#include "foundation/ui/dialog_base.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"

namespace eng::ui {
class Button;
class Image;
class Text;
}  // namespace eng::ui

namespace Brevik {
class MonsterSaveEntry;
}

namespace Brevik::Dialogs {

class dlg_monster_max_up : public Core::Dialog::DialogBase {
  public:
    static constexpr const char* kDialogName = "dlg_monster_max_up";
    static void Reflect(eng::reflect::TypeBuilder<dlg_monster_max_up>& t);
    static void RegisterType();

    void SetData(const MonsterSaveEntry& entry);

  private:
    eng::Ref<eng::ui::Text> txt_title;
    eng::Ref<eng::ui::Text> txt_desc;
    eng::Ref<eng::ui::Image> icon;
    eng::Ref<eng::ui::Image> mask;
    eng::Ref<eng::ui::Text> txt_level;
    eng::Ref<eng::ui::Text> txt_evolution;
    eng::Ref<eng::ui::Button> btn_close;
};

}  // namespace Brevik::Dialogs
