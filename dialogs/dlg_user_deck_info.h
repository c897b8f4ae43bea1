#pragma once
// dlg_user_deck_info: a player snapshot's deck: the monsters of its current team, its
// equipped items and the total upgrade level of those monsters. A monster cell opens the
// monster detail read-only with the snapshot's equipment and level; an equipment cell (tap or
// long press) opens the item detail. Snapshots come from other players: their lists are the
// profile's, read checked; a monster without a master row is drawn without an icon (its
// detail shows "Unknown").
// It changes nothing in the player data.
#include <memory>
#include <optional>
#include <vector>

#include "data/pvp_history_entry.h"
#include "foundation/ui/dialog_base.h"
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "player/player_equip_item.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

namespace eng::ui {
class Button;
class Image;
class ScrollRect;
class Text;
}  // namespace eng::ui

namespace Brevik {
class MonsterSaveEntry;
}

namespace Brevik::Dialogs {

class dlg_user_deck_info;

// One monster of the deck.
class dlg_user_deck_info_item : public eng::Behaviour {
  public:
    static void Reflect(eng::reflect::TypeBuilder<dlg_user_deck_info_item>& t);
    void SetData(dlg_user_deck_info* dialog, std::shared_ptr<MonsterSaveEntry> record,
                 std::vector<PlayerEquipItem> equipment, int totalUpgradeLevel);
    void SetEmpty();

  private:
    void OnTapped();

    eng::Ref<eng::Transform> iconRoot;
    eng::Ref<eng::ui::Image> icon;
    eng::Ref<eng::ui::Text> txt_level;
    eng::Ref<eng::ui::Text> txt_evolution;
    eng::Ref<eng::ui::Button> btnBox;
    eng::Ref<dlg_user_deck_info> dialog_;
    std::shared_ptr<MonsterSaveEntry> record_;
    std::vector<PlayerEquipItem> equipment_;
    int totalUpgradeLevel_ = 0;
};

// One equipped item of the deck.
class dlg_user_deck_info_equip : public eng::Behaviour {
  public:
    static void Reflect(eng::reflect::TypeBuilder<dlg_user_deck_info_equip>& t);
    void SetData(const PlayerEquipItem& item, bool isNew);
    void SetEmpty();
    bool HasNewBadge() const { return static_cast<bool>(newBadge_); }

  private:
    void OnTapped();

    eng::Ref<eng::Transform> iconRoot;
    eng::Ref<eng::ui::Image> icon;
    eng::Ref<eng::ui::Text> txt_count;
    eng::Ref<eng::ui::Button> btnBox;
    std::optional<PlayerEquipItem> item_;
    eng::Ref<eng::GameObject> newBadge_;
};

class dlg_user_deck_info : public Core::Dialog::DialogBase {
  public:
    static constexpr const char* kDialogName = "dlg_user_deck_info";
    static void Reflect(eng::reflect::TypeBuilder<dlg_user_deck_info>& t);
    static void RegisterType();

    void SetData(const PvpHistoryEntry& entry);

  private:
    eng::Ref<eng::ui::Button> btn_close, btn_ok, closeButton;
    eng::Ref<eng::ui::Text> txt_close, title, txt_upgrade_level, static_upgrade_level, txt_board,
        txt_hero, txt_equip, txt_empty;
    eng::Ref<eng::Transform> board_scroll_grid;
    eng::Ref<eng::Transform> equip_grid;
    eng::Ref<eng::ui::ScrollRect> board_scroll;
    eng::Ref<eng::ui::ScrollRect> hero_scroll;
    eng::Ref<eng::Transform> hero_scroll_grid;
    std::optional<PvpHistoryEntry> entry_;
};

}  // namespace Brevik::Dialogs
