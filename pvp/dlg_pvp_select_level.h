#pragma once
// dlg_pvp_select_level: the difficulty choice of a PVP match against one opponent of the
// lobby: both battle rates (each opens that side's deck), one row per difficulty from EASY
// to ULTIMATE with its factors and win score; a confirmed row reserves the lobby for the
// return, starts the match and moves through the loading scene to the PVP battle.
#include <memory>

#include "data/game_define.h"
#include "foundation/ui/dialog_base.h"
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"

namespace eng::ui {
class Button;
class GridLayoutGroup;
class Image;
class ScrollRect;
class Text;
}  // namespace eng::ui

namespace Brevik {

class PvpHistoryEntry;
class dlg_pvp_list;
class dlg_pvp_select_level;

class dlg_pvp_select_level_item : public eng::Behaviour {
  public:
    static constexpr const char* kTemplate = "Dialog/UGUI/dlg_pvp_select_level_item";
    static void Reflect(eng::reflect::TypeBuilder<dlg_pvp_select_level_item>& t);
    void SetData(dlg_pvp_select_level* dialog, GameDefine::PvpDifficulty difficulty);
    GameDefine::PvpDifficulty GetDifficulty() const { return difficulty_; }

  private:
    eng::Ref<eng::ui::Text> title;
    eng::Ref<eng::ui::Text> desc;
    eng::Ref<eng::ui::Text> score;
    eng::Ref<eng::ui::Button> mainbutton;
    eng::Ref<eng::ui::Image> image_;
    GameDefine::PvpDifficulty difficulty_ = GameDefine::PvpDifficulty::EASY;
    eng::Ref<dlg_pvp_select_level> dialog_;
};

class dlg_pvp_select_level : public Core::Dialog::DialogBase {
  public:
    static constexpr const char* kDialogName = "dlg_pvp_select_level";
    static void Reflect(eng::reflect::TypeBuilder<dlg_pvp_select_level>& t);
    static void RegisterType();

    // The lobby may be null (the match then starts without a reservation).
    void SetData(dlg_pvp_list* lobby, std::shared_ptr<PvpHistoryEntry> entry);
    void OnClickDifficulty(GameDefine::PvpDifficulty difficulty);

    int GetMyBattleRate() const { return myRate_; }
    int GetEnemyBattleRate() const { return enemyRate_; }

  private:
    void StartBattle(GameDefine::PvpDifficulty difficulty);

    eng::Ref<eng::ui::Button> btn_close;
    eng::Ref<eng::ui::Button> btn_ok;
    eng::Ref<eng::ui::Button> btn_my_battlerate;
    eng::Ref<eng::ui::Button> btn_enemy_battlerate;
    eng::Ref<eng::ui::Text> title;
    eng::Ref<eng::ui::Text> txt_desc;
    eng::Ref<eng::ui::Text> static_my_battlerate;
    eng::Ref<eng::ui::Text> txt_my_battlerate;
    eng::Ref<eng::ui::Text> static_enemy_battlerate;
    eng::Ref<eng::ui::Text> txt_enemy_battlerate;
    eng::Ref<eng::ui::ScrollRect> scrollRect;
    eng::Ref<eng::ui::GridLayoutGroup> grid;

    eng::Ref<dlg_pvp_list> lobby_;
    std::shared_ptr<PvpHistoryEntry> entry_;
    int myRate_ = 0;
    int enemyRate_ = 0;
};

}  // namespace Brevik
