#pragma once
// dlg_equip_detail: one piece of player equipment from the inventory (name, effect at its
// level, level out of the maximum, icon) with its sale for stones. A sale takes one count
// first and credits the stones only when the take went through, both in one save.
#include <optional>

#include "foundation/ui/dialog_base.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "player/player_equip_item.h"

namespace eng::ui {
class Button;
class Image;
class Text;
}  // namespace eng::ui

namespace Brevik::Dialogs {

class dlg_equip_detail : public Core::Dialog::DialogBase {
  public:
    static constexpr const char* kDialogName = "dlg_equip_detail";
    static constexpr int kDefaultSellPrice = 80;
    static void Reflect(eng::reflect::TypeBuilder<dlg_equip_detail>& t);
    static void RegisterType();

    void SetData(const PlayerEquipItem& item);
    static int SellPrice();

  private:
    void OnSellClicked();
    void OnSellAnswered(bool yes);

    eng::Ref<eng::ui::Text> txt_title;
    eng::Ref<eng::ui::Text> txt_desc;
    eng::Ref<eng::ui::Text> txt_count;
    eng::Ref<eng::ui::Text> txt_confirm;
    eng::Ref<eng::ui::Text> txt_use;
    eng::Ref<eng::ui::Text> txt_sellprice;
    eng::Ref<eng::ui::Image> icon;
    eng::Ref<eng::ui::Image> sell_icon;
    eng::Ref<eng::ui::Button> btn_close;
    eng::Ref<eng::ui::Button> btn_ok;
    eng::Ref<eng::ui::Button> btn_sell;
    std::optional<PlayerEquipItem> item_;
};

}  // namespace Brevik::Dialogs
