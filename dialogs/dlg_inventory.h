#pragma once
// dlg_inventory: the currency balances and the inventory's items as a grid of cells sorted
// by item id (at least 20 cells, padded with empty ones), the item last received in a battle
// marked new once. A tap opens the item's detail; when a detail that can change counts
// closes, Refresh drops the cells that ran out and updates the others. It changes nothing
// in the save itself.
#include <optional>
#include <vector>

#include "foundation/ui/dialog_base.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "player/saved_item_records.h"

namespace eng {
class RectTransform;
}
namespace eng::ui {
class Button;
class Image;
class ScrollRect;
class Text;
}  // namespace eng::ui

namespace Brevik::Dialogs {

class dlg_inventory;

class dlg_inventory_item : public eng::Behaviour {
  public:
    static constexpr const char* kNewIconPath = "UI/new_icon";
    static void Reflect(eng::reflect::TypeBuilder<dlg_inventory_item>& t);

    void SetData(dlg_inventory* owner, const InventoryItem& item, bool isNew);
    void SetEmpty();
    void Refresh();
    void SetCount(int count) {
        if (data_) data_->SetCount(count);
    }
    // The item as last read; none in an empty cell.
    const std::optional<InventoryItem>& Data() const { return data_; }
    eng::GameObject* NewIcon() const { return newIcon.get(); }
    eng::ui::Button* Box() const { return btnBox.get(); }

  private:
    void BindOnce();
    void OnTap();

    eng::Ref<eng::GameObject> iconRoot;
    eng::Ref<eng::ui::Image> icon;
    eng::Ref<eng::GameObject> monster_root;
    eng::Ref<eng::ui::Image> frame;
    eng::Ref<eng::ui::Image> monster_icon;
    eng::Ref<eng::ui::Text> txt_count;
    eng::Ref<eng::ui::Button> btnBox;
    eng::Ref<dlg_inventory> owner;
    std::optional<InventoryItem> data_;
    eng::Ref<eng::GameObject> newIcon;
    bool bound_ = false;
};

class dlg_inventory : public Core::Dialog::DialogBase {
  public:
    static constexpr const char* kDialogName = "dlg_inventory";
    static constexpr const char* kCellPath = "Dialog/UGUI/dlg_inventory_item";
    static constexpr const char* kNewItemKey = "NEW_ITEM_CONSUME";
    static constexpr int kMinCells = 20;
    static constexpr int kColumns = 5;
    static void Reflect(eng::reflect::TypeBuilder<dlg_inventory>& t);
    static void RegisterType();

    void SetData();
    void Refresh();
    const std::vector<eng::Ref<dlg_inventory_item>>& Rows() const { return rows; }

  private:
    eng::Ref<eng::ui::Button> btn_close;
    eng::Ref<eng::ui::Button> btn_ok;
    eng::Ref<eng::ui::Text> txt_close;
    eng::Ref<eng::ui::Text> title;
    eng::Ref<eng::ui::Text> desc;
    eng::Ref<eng::ui::ScrollRect> scrollRect;
    eng::Ref<eng::RectTransform> contentRoot;
    eng::Ref<eng::ui::Button> closeButton_;
    std::vector<eng::Ref<dlg_inventory_item>> rows;
};

}  // namespace Brevik::Dialogs
