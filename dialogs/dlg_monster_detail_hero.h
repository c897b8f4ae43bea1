#pragma once
// dlg_monster_detail_hero: the detail of one hero record: the monster view of the player's
// monster entry of its kind (stat rows always with the value one level up, no cap and no
// added level, and the equipment bonus), without upgrade, evolution or merge lock, and three
// actions on the record: delete it, return it to the board, disintegrate it. Each asks
// first and, on yes, calls the opener's action and closes; the dialog changes no player
// data. A record whose monster entry or master row is missing opens an empty view with the
// three buttons.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/ui/dialog_base.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "player/player_equip_item.h"
#include "player/user_deck.h"

namespace eng {
class RectTransform;
class Transform;
}  // namespace eng

namespace eng::ui {
class Button;
class Image;
class Text;
}  // namespace eng::ui

namespace Brevik {
class MonsterSaveEntry;
}

namespace Brevik::Dialogs {

class status_item;

class dlg_monster_detail_hero : public Core::Dialog::DialogBase {
  public:
    static constexpr const char* kDialogName = "dlg_monster_detail_hero";
    static void Reflect(eng::reflect::TypeBuilder<dlg_monster_detail_hero>& t);
    static void RegisterType();

    using Action = std::function<void()>;
    void SetData(UserDeck hero, std::vector<PlayerEquipItem> equipment, int totalUpgradeLevel,
                 Action onDelete, Action onReturnBoard, Action onDisintegrate);

  private:
    void OnDestroy() override;
    void Fill(const MonsterSaveEntry* entry);
    void ShowEmpty();
    void OnReturnBoardClicked();
    void OnDisintegrateClicked();
    void OnDeleteClicked();
    // On yes, while open: the action, then the close.
    void Answered(bool yes, const Action& action);

    eng::Ref<eng::ui::Image> icon;
    eng::Ref<eng::ui::Image> mask;
    eng::Ref<eng::ui::Text> level;
    eng::Ref<eng::ui::Text> evolution;
    eng::Ref<eng::ui::Text> title;
    eng::Ref<eng::ui::Text> evolution_count;
    eng::Ref<eng::ui::Text> static_evolution_count;
    eng::Ref<eng::ui::Text> static_attack_type;
    eng::Ref<eng::ui::Text> attack_type;
    eng::Ref<eng::ui::Text> mon_type;
    eng::Ref<eng::ui::Text> max_level;
    eng::Ref<eng::ui::Text> txt_summon_time;
    eng::Ref<eng::ui::Text> txt_summon_cost;
    eng::Ref<eng::Transform> apply_equip_root;
    eng::Ref<eng::RectTransform> scroll_rt;
    eng::Ref<eng::Transform> skill_root;
    eng::Ref<status_item> atk, hp, def, res, spd, move;
    eng::Ref<eng::ui::Text> def_reduce;
    eng::Ref<eng::ui::Text> res_reduce;
    eng::Ref<eng::ui::Button> btn_delete;
    eng::Ref<eng::ui::Text> txt_delete;
    eng::Ref<eng::ui::Button> btn_board;
    eng::Ref<eng::ui::Text> txt_returnboard;
    eng::Ref<eng::ui::Text> txt_price_returnboard;
    eng::Ref<eng::ui::Button> btn_inventory;
    eng::Ref<eng::ui::Text> txt_inventory;
    eng::Ref<eng::ui::Button> btn_close;

    std::optional<UserDeck> hero_;
    std::vector<PlayerEquipItem> equipment_;
    int totalUpgradeLevel_ = 0;
    Action onDelete_, onReturnBoard_, onDisintegrate_;
};

}  // namespace Brevik::Dialogs
