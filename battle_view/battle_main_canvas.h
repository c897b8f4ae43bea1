#pragma once
// BattleMainCanvas: the battle screen's root. Every part is bound by name (each optional:
// a missing one is skipped): currencies ("{0:N0}" in the player's language's culture,
// following the player data's streams), the coin-event badge, the menu labels and badges,
// the boss and community buttons, the pause button and the back key (Escape released, only
// with experience above 0, no dialog, no network overlay, no tutorial and the game running),
// the HUD widgets and board panels. SetModeSetting switches the HUD per mode; ShowPause
// opens the pause panel while the pause button is shown; StageReset brings the screen back
// for the next stage of a group. The floating texts live in battle_main_canvas_texts.cpp.
#include <cstdint>
#include <string>
#include <string_view>

#include "battle/battle_define.h"
#include "data/game_define.h"
#include "platform/codec/culture_format.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "platform/routine/mono_behaviour.h"
#include "platform/rx/composite_disposable.h"

namespace eng {
class GameObject;
class RectTransform;
}  // namespace eng
namespace eng::anim {
class Animator;
}
namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui

namespace Brevik {

class BattleStatusReport;
class BattleTipNoticeLine;
class BossBattleHpBar;
class GoDamageText;
class InventoryItem;
class PanelLastWave;
class pnl_board_lock;
class pnl_board_pvp;
class pnl_board_select_mode;
class pnl_pause;

class BattleMainCanvas : public eng::MonoBehaviour {
  public:
    static void Reflect(eng::reflect::TypeBuilder<BattleMainCanvas>& t);
    // This type and every HUD part it binds.
    static void RegisterType();

    void Awake() override;

    void ShowPause();
    int PauseShownCount() const { return pauseShown_; }
    void SetModeSetting(GameDefine::BattleMode mode);
    GameDefine::BattleMode Mode() const { return mode_; }
    void RightButtonEnable(bool enable);
    void StageReset();
    void SetStageText(const std::string& text);
    void ShowLastWave(bool show);
    void ShowBoardLock(bool show);

    // The pause button (made not interactable when a battle ends).
    void SetPauseInteractable(bool interactable);
    bool IsPauseInteractable() const { return pauseInteractable_; }

    // The culture the player's language writes numbers in (cached at creation).
    const eng::codec::Culture& culture() const { return culture_; }
    static eng::codec::Culture CultureOf(GameDefine::Language language);

    eng::ui::Button* btn_pause_() const { return btn_pause.get(); }
    eng::ui::Button* btn_boss_() const { return btn_boss.get(); }
    eng::ui::Button* btn_cafe_() const { return btn_cafe.get(); }
    eng::ui::Text* gold_() const { return gold.get(); }
    eng::ui::Text* gem_() const { return gem.get(); }
    eng::ui::Text* ruby_() const { return ruby.get(); }
    eng::ui::Text* txt_event_gold_() const { return txt_event_gold.get(); }
    eng::GameObject* event_gold_root_() const { return event_gold_root.get(); }
    eng::RectTransform* goldTrm_() const { return goldTrm.get(); }
    eng::RectTransform* right_buttons_() const { return right_buttons.get(); }
    eng::GameObject* background_dungeon_() const { return background_dungeon.get(); }
    eng::GameObject* board_dungeon_() const { return board_dungeon.get(); }
    eng::GameObject* mission_new_() const { return mission_new.get(); }
    eng::GameObject* inventory_new_() const { return inventory_new.get(); }
    eng::GameObject* player_equip_new_() const { return player_equip_new.get(); }
    eng::GameObject* lock_player_equip_() const { return lock_player_equip.get(); }
    eng::ui::Button* btn_player_equip_() const { return btn_player_equip.get(); }
    eng::GameObject* boss_new_() const { return boss_new.get(); }
    eng::GameObject* lock_boss_() const { return lock_boss.get(); }
    eng::GameObject* board_touch_lock_() const { return board_touch_lock.get(); }
    BattleTipNoticeLine* tip_line_() const { return tip_line.get(); }
    BattleStatusReport* battle_status_report_() const { return battle_status_report.get(); }
    BossBattleHpBar* bosshpBar_() const { return bosshpBar.get(); }
    pnl_pause* pnl_pause_() const { return pnl_pause_ref.get(); }
    pnl_board_lock* board_Lock_() const { return board_Lock.get(); }
    pnl_board_pvp* board_pvp_() const { return board_pvp.get(); }
    PanelLastWave* pnl_last_wave_() const { return pnl_last_wave.get(); }
    eng::ui::Text* label(std::string_view name) const;

    // Floating texts and the coin counter's world point (battle_main_canvas_texts.cpp).
    static BattleMainCanvas* Find();
    void SpawnDamageText(bool isPlayer, int damage, eng::Vector3 world, eng::Color colour,
                         bool critical, bool spread);
    void SpawnDamageText(bool isPlayer, std::string_view text, eng::Vector3 world,
                         eng::Color colour, bool critical, bool spread);
    void SpawnHealText(bool isPlayer, int amount, eng::Vector3 world);
    void OnDespawndDamageText(GoDamageText& text);
    eng::Vector3 GetPosGoldByWorld() const;
    int playerTextCount = 0;
    int enemyTextCount = 0;

  private:
    void BindParts();
    void SetUp();
    void OnClickPause();
    void OnClickBoss();
    void OnClickCommunity();
    void OnInventoryItemChanged(const InventoryItem& item);
    void WriteCoin(std::int64_t coin);
    void WriteCount(eng::ui::Text* text, int value);
    bool BackKeyAllowed() const;
    static eng::Routine WatchBackKey(eng::Ref<BattleMainCanvas> self);
    GoDamageText* TakeDamageText(eng::Vector3 world);
    void ResetTextCounters();
    std::string textScratch_;

    eng::Ref<eng::RectTransform> top_ui, bottom_ui, goldTrm;
    eng::Ref<eng::ui::Text> gold, gem, ruby;
    eng::Ref<eng::GameObject> event_gold_root;
    eng::Ref<eng::ui::Text> txt_event_gold;
    eng::Ref<eng::ui::Button> btn_pause;
    eng::Ref<eng::RectTransform> left_buttons, right_buttons;
    eng::Ref<eng::GameObject> background_dungeon, board_dungeon;
    eng::Ref<BattleTipNoticeLine> tip_line;
    eng::Ref<pnl_pause> pnl_pause_ref;
    eng::Ref<eng::RectTransform> world_ui;
    eng::Ref<BattleStatusReport> battle_status_report;
    eng::Ref<eng::ui::Text> stageText;
    eng::Ref<eng::GameObject> left_buff_root, right_buff_root, special_skill_root;
    eng::Ref<eng::ui::Button> btn_gift, btn_mission, btn_leaderboard, btn_cafe, btn_chat,
        btn_hero_book, btn_boss, btn_summon_sort, btn_inventory, btn_player_equip;
    eng::Ref<eng::ui::Text> txt_gift, txt_mission, txt_leaderboard, txt_cafe, txt_chat,
        txt_hero_book, txt_challenge, txt_summon_sort, txt_inven, txt_equip;
    eng::Ref<eng::GameObject> gift_new, mission_new, boss_new, lock_boss, inventory_new,
        lock_player_equip, player_equip_new;
    eng::Ref<eng::GameObject> main_board, bottom_board_root, board_touch_lock;
    eng::Ref<pnl_board_lock> board_Lock;
    eng::Ref<pnl_board_pvp> board_pvp;
    eng::Ref<BossBattleHpBar> bosshpBar;
    eng::Ref<eng::anim::Animator> tutorial_animator;
    eng::Ref<PanelLastWave> pnl_last_wave;
    eng::Ref<pnl_board_select_mode> pnl_board_upgrade_mode;

    eng::rx::CompositeDisposable subscriptions_;
    eng::codec::Culture culture_;
    GameDefine::BattleMode mode_ = GameDefine::BattleMode::NORMAL;
    bool bound_ = false;
    bool pauseInteractable_ = true;
    int pauseShown_ = 0;
};

}  // namespace Brevik
