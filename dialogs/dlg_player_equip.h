#pragma once
// dlg_player_equip: which player equipment is worn. The top row holds one cell per slot the
// player upgrade of equipment slots can ever give: the equipped items, the free slots of the
// current level, then the locked ones. Below, every equipment item owned; a tap equips or
// unequips it, its info button opens the equipment detail (where it can be sold), and the
// buy button opens the equipment random box. Equipping and unequipping save at once.
//
// The slot maximum is the slot value at the upgrade's last level by the value's own rule
// (its CommonTable when it has one), never below the current value. The slot test guards
// equipping only: with every slot in use an equipped row still comes off.
#include <memory>
#include <optional>
#include <vector>

#include "foundation/ui/dialog_base.h"
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "player/player_equip_item.h"
#include "player/saved_item_records.h"

namespace eng {
class GameObject;
class GameObjectTemplate;
class RectTransform;
class Transform;
}  // namespace eng

namespace eng::ui {
class Button;
class Image;
class ScrollRect;
class Text;
}  // namespace eng::ui

namespace Brevik::Dialogs {

class dlg_player_equip;

// One slot of the top row: an equipped item, a free slot or a locked one.
class dlg_player_equip_item_top : public eng::Behaviour {
  public:
    static void Reflect(eng::reflect::TypeBuilder<dlg_player_equip_item_top>& t);
    void SetData(dlg_player_equip* dialog, const InventoryItem& item, bool unused);
    void SetEmpty();
    void Lock();

    const std::optional<InventoryItem>& Data() const { return data_; }
    bool IsLocked() const;

  private:
    void BindFields();

    eng::Ref<eng::Transform> iconRoot;
    eng::Ref<eng::ui::Image> icon;
    eng::Ref<eng::ui::Text> txt_count;
    eng::Ref<eng::ui::Button> btnBox;
    eng::Ref<eng::ui::Button> btn_info;
    eng::Ref<eng::Transform> lock_ob;
    eng::Ref<dlg_player_equip> dialog_;
    std::optional<InventoryItem> data_;
    std::optional<PlayerEquipItem> equip_;
};

// One owned equipment item of the inventory list.
class dlg_player_equip_item : public eng::Behaviour {
  public:
    static void Reflect(eng::reflect::TypeBuilder<dlg_player_equip_item>& t);
    void SetData(dlg_player_equip* dialog, const InventoryItem& item, bool equipped, bool isNew);
    void SetEquipView(bool equipped);
    void SetEmpty();
    void Lock();

    const std::optional<InventoryItem>& Data() const { return data_; }
    bool HasNewBadge() const { return static_cast<bool>(newBadge_); }

  private:
    void OpenDetail();

    eng::Ref<eng::Transform> iconRoot;
    eng::Ref<eng::ui::Image> icon;
    eng::Ref<eng::ui::Text> txt_count;
    eng::Ref<eng::ui::Button> btnBox;
    eng::Ref<eng::ui::Button> btn_info;
    eng::Ref<eng::Transform> equip_root;
    eng::Ref<eng::ui::Text> txt_equiped;
    eng::Ref<eng::ui::Text> txt_name;
    eng::Ref<eng::ui::Text> txt_desc;
    eng::Ref<dlg_player_equip> dialog_;
    std::optional<InventoryItem> data_;
    std::optional<PlayerEquipItem> equip_;
    eng::Ref<eng::GameObject> newBadge_;
};

class dlg_player_equip : public Core::Dialog::DialogBase {
  public:
    static constexpr const char* kDialogName = "dlg_player_equip";
    // The plain preference holding the id of the equipment to mark new (0: none).
    static constexpr const char* kNewEquipKey = "NEW_PLAYER_EQUIP";
    static void Reflect(eng::reflect::TypeBuilder<dlg_player_equip>& t);
    static void RegisterType();

    void SetData();
    int FillCount() const { return fills_; }

    void RefreshEquippedView();
    void RefreshInventoryView();
    void RefreshAll();
    void OnClickItem(dlg_player_equip_item* row);
    void OnClickTop(dlg_player_equip_item_top* cell);
    void OnBuyClicked();
    // Opens the detail of an item; the inventory list is rebuilt when it closes.
    void OpenEquipDetail(const PlayerEquipItem& item);

    // V: the equipment that can be worn at the player's slot level.
    static float SlotValue();
    // M: the slot cells shown, the value at the upgrade's last level (at least V).
    static float SlotMaximum();

    const std::vector<eng::Ref<dlg_player_equip_item_top>>& SlotCells() const { return cells_; }
    const std::vector<eng::Ref<dlg_player_equip_item>>& Rows() const { return rows_; }

  private:
    void OnUnequipAnswered(bool yes, int id);
    dlg_player_equip_item* RowOf(int id) const;

    eng::Ref<eng::ui::Button> btn_close;
    eng::Ref<eng::ui::Button> btn_ok;
    eng::Ref<eng::ui::Button> btn_info;
    eng::Ref<eng::ui::Button> btn_buy;
    eng::Ref<eng::ui::Button> closeButton;
    eng::Ref<eng::ui::Text> txt_close;
    eng::Ref<eng::ui::Text> txt_buy;
    eng::Ref<eng::ui::Text> title;
    eng::Ref<eng::ui::Text> desc;
    eng::Ref<eng::ui::Text> txt_current_equip_static;
    eng::Ref<eng::ui::Text> txt_empty;
    eng::Ref<eng::ui::ScrollRect> invenScrollRect;
    eng::Ref<eng::RectTransform> invenRoot;
    eng::Ref<eng::ui::ScrollRect> currentEquipRect;
    eng::Ref<eng::RectTransform> current_equip_root;

    std::vector<eng::Ref<dlg_player_equip_item_top>> cells_;
    std::vector<eng::Ref<dlg_player_equip_item>> rows_;
    std::shared_ptr<eng::GameObjectTemplate> rowTemplate_;
    std::shared_ptr<eng::GameObjectTemplate> topTemplate_;
    int fills_ = 0;
};

}  // namespace Brevik::Dialogs
