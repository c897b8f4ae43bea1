#pragma once
// dlg_item_detail: one inventory item or equipment piece: name, description, icon, count
// (equipment: level/max). Opened with use allowed (the inventory only), a consume item gets
// the use button: a boost is used here (one taken from the save, its time added, one save
// for both; refused when none is left), an upgrade or soul item only leads away.
#include <optional>

#include "foundation/ui/dialog_base.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "player/saved_item_records.h"

namespace eng::ui {
class Button;
class Image;
class Text;
}  // namespace eng::ui

namespace Brevik {
class PlayerEquipItem;
}

namespace Brevik::Dialogs {

class dlg_item_detail : public Core::Dialog::DialogBase {
  public:
    static constexpr const char* kDialogName = "dlg_item_detail";
    static void Reflect(eng::reflect::TypeBuilder<dlg_item_detail>& t);
    static void RegisterType();

    void SetData(const InventoryItem& item, int viewOnly);
    void SetData(const PlayerEquipItem& equip);
    void UseItem();

  private:
    void BindAndLabel();
    void ShowButtons(bool useRow);

    eng::Ref<eng::ui::Text> txt_desc;
    eng::Ref<eng::ui::Text> txt_title;
    eng::Ref<eng::ui::Image> icon;
    eng::Ref<eng::ui::Text> txt_count;
    eng::Ref<eng::ui::Button> btn_close;
    eng::Ref<eng::GameObject> btn_root1;
    eng::Ref<eng::GameObject> btn_root2;
    eng::Ref<eng::ui::Button> btn_ok1;
    eng::Ref<eng::ui::Text> txt_confirm;
    eng::Ref<eng::ui::Button> btn_ok2;
    eng::Ref<eng::ui::Text> txt_confirm2;
    eng::Ref<eng::ui::Button> btn_use;
    eng::Ref<eng::ui::Text> txt_use;
    std::optional<InventoryItem> item;
};

}  // namespace Brevik::Dialogs
