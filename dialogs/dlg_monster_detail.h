#pragma once
// dlg_monster_detail: one monster's detail box: its slot, name, caps, summon time and cost,
// damage type and class, six stat rows with the next level's values and the equipment
// bonus, the damage reductions, the equipment that applies, its skills and passives (those
// of later evolutions locked) and, in editable mode, the coin-paid level upgrade, the way
// into evolution and the merge lock. It keeps only its entry, its equipment copy and the
// total level; every SetData rebuilds all rows. Its close stream is OnCloseEvent.
//
// The level upgrade pays and stores in one deferred-save scope, so a crash between the two
// writes never loses the coins or the level; its price is rounded half to even and kept in
// 64 bits (a table price near the cap times two rates passes 2^31).
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "data/game_define.h"
#include "foundation/ui/dialog_base.h"
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/protect/masked.h"
#include "platform/reflect/type_builder.h"
#include "player/monster_stat.h"
#include "player/player_equip_item.h"

namespace eng {
class GameObject;
class RectTransform;
class Transform;
}  // namespace eng

namespace eng::ui {
class Button;
class Image;
class Slider;
class Text;
}  // namespace eng::ui

namespace Brevik {
class MonsterSaveEntry;
class OwnedMonster;
}  // namespace Brevik

namespace Brevik::Dialogs {

// One stat row: title, current value, next value with its arrow, equipment bonus.
class status_item : public eng::Behaviour {
  public:
    static void Reflect(eng::reflect::TypeBuilder<status_item>& t);
    void SetData(GameDefine::TextKey titleKey, int current, int next, int bonus, bool showNext,
                 bool showBonus);
    // Only the value, where the arrow would be.
    void SetData(int value);

  private:
    eng::Ref<eng::ui::Text> title;
    eng::Ref<eng::ui::Text> current;
    eng::Ref<eng::ui::Text> next;
    eng::Ref<eng::ui::Text> equip;
    eng::Ref<eng::ui::Image> arrow;
};

// One equipment icon of the detail; a tap opens the item's detail.
class dlg_monster_apply_equip_item : public eng::Behaviour {
  public:
    static void Reflect(eng::reflect::TypeBuilder<dlg_monster_apply_equip_item>& t);
    void SetData(const PlayerEquipItem& item);

  private:
    eng::Ref<eng::ui::Image> frame;
    eng::Ref<eng::ui::Image> icon;
    std::optional<PlayerEquipItem> item_;
};

class dlg_monster_detail : public Core::Dialog::DialogBase {
  public:
    static constexpr const char* kDialogName = "dlg_monster_detail";
    static void Reflect(eng::reflect::TypeBuilder<dlg_monster_detail>& t);
    static void RegisterType();

    void SetData(std::shared_ptr<MonsterSaveEntry> entry, std::vector<PlayerEquipItem> equipment,
                 int totalUpgradeLevel, int editable, int hideEvolution, int showEquipBonus);
    void Refresh();
    const std::shared_ptr<MonsterSaveEntry>& Entry() const { return entry_; }
    int TotalUpgradeLevel() const { return totalUpgradeLevel_; }
    int Editable() const { return editable_ ? 1 : 0; }
    float UpgradePriceRate() const { return upgradePriceRate_.Get(); }

    // The price of the entry's next level at this dialog's evolution factor.
    std::int64_t UpgradePrice() const;
    // Price rate x table price x evolution factor in single precision, rounded half to
    // even, saturated into 64 bits (never negative).
    static std::int64_t ComputeUpgradePrice(float monsterRate, int tablePrice, float evolutionRate);

  private:
    void OnDestroy() override;
    void OnUpgradeClicked();
    void OnEvolutionClicked(bool editable);
    void OnMergeLockChanged(float value);
    void BuildRows(const OwnedMonster& monster);
    void ShowUnknown();

    eng::Ref<eng::ui::Button> btn_upgrade;
    eng::Ref<eng::ui::Button> btn_evolution;
    eng::Ref<eng::ui::Text> txt_evolution;
    eng::Ref<eng::Transform> evolution_mark;
    eng::Ref<eng::ui::Text> priceLabel;
    eng::Ref<eng::ui::Text> evolution_count;
    eng::Ref<eng::ui::Text> static_evolution_count;
    eng::Ref<eng::ui::Text> txt_summon_time;
    eng::Ref<eng::ui::Text> txt_summon_cost;
    eng::Ref<eng::ui::Text> static_attack_type;
    eng::Ref<eng::ui::Text> attack_type;
    eng::Ref<eng::ui::Text> mon_type;
    eng::Ref<eng::ui::Text> max_level;
    eng::Ref<eng::ui::Text> static_max_count;
    eng::Ref<eng::ui::Text> max_count;
    eng::Ref<eng::ui::Button> btn_close;
    eng::Ref<eng::ui::Button> btn_info;
    eng::Ref<eng::ui::Image> icon;
    eng::Ref<eng::ui::Image> mask;
    eng::Ref<eng::ui::Text> level;
    eng::Ref<eng::ui::Text> evolution;
    eng::Ref<eng::ui::Slider> sldier_lock;
    eng::Ref<eng::Transform> apply_equip_root;
    eng::Ref<eng::RectTransform> scroll_rt;
    eng::Ref<eng::Transform> skill_root;
    eng::Ref<status_item> atk, hp, def, res, spd, move;
    eng::Ref<eng::ui::Text> def_reduce;
    eng::Ref<eng::ui::Text> res_reduce;
    eng::Ref<eng::ui::Text> title;
    eng::Ref<eng::ui::Button> btn_upgrade_10;
    eng::Ref<eng::ui::Button> btn_inventory;

    std::shared_ptr<MonsterSaveEntry> entry_;
    eng::Masked<float> upgradePriceRate_{1.0f};
    bool editable_ = true;
    MonsterStat stat_;
    bool showEquipBonus_ = true;
    int totalUpgradeLevel_ = 0;
    std::vector<PlayerEquipItem> equipment_;
};

}  // namespace Brevik::Dialogs
