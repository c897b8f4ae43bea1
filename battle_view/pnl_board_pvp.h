#pragma once
// pnl_board_pvp: the information board of a PVP battle: the battle time ("{0:N2}Sec" of the
// battle's game time, each frame) and one row per monster of each side (a copy of
// "UI/pnl_board_pvp_item" under "player_root" or "enemy_root"), the opponent's nickname shown
// as plain text. It shows itself 2 s (game time) after SetData.
// pnl_board_pvp_item: one row: the side's frame colour, the monster's icon and its HP share;
// the row leaves once its monster's share reaches 0, or the monster dies or is gone (removed
// by any road).
#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "platform/routine/mono_behaviour.h"
#include "platform/rx/subscription.h"

namespace eng {
class RectTransform;
class Transform;
}  // namespace eng
namespace eng::ui {
class CanvasGroup;
class Image;
class Slider;
class Text;
}  // namespace eng::ui

namespace Brevik {

class BattleSideController;
class GoMonster;

class pnl_board_pvp_item : public eng::MonoBehaviour {
  public:
    static void Reflect(eng::reflect::TypeBuilder<pnl_board_pvp_item>& t);
    static void RegisterType();

    void SetData(bool playerSide, GoMonster* monster);
    void Update() override;
    GoMonster* monster() const { return monster_.get(); }
    float Hp() const;

  private:
    eng::Ref<eng::ui::Image> frame;
    eng::Ref<eng::ui::Image> icon;
    eng::Ref<eng::ui::Slider> hpbar;
    eng::Ref<GoMonster> monster_;
    bool watching_ = false;
};

class pnl_board_pvp : public eng::MonoBehaviour {
  public:
    static constexpr const char* kItemTemplate = "UI/pnl_board_pvp_item";

    pnl_board_pvp() = default;
    // A copy starts with no subscriptions.
    pnl_board_pvp(const pnl_board_pvp& other) : eng::MonoBehaviour(other) {}

    static void Reflect(eng::reflect::TypeBuilder<pnl_board_pvp>& t);
    static void RegisterType();

    void SetData(BattleSideController* player, BattleSideController* enemy);
    void Show();
    void Update() override;

    static std::string TimeText(float seconds);
    eng::Transform* PlayerRoot() const;
    eng::Transform* EnemyRoot() const;
    std::string BattleTimeText() const;
    eng::ui::Text* EnemyName() const { return txt_enemy.get(); }

  private:
    void AddRow(bool playerSide, GoMonster* monster);
    static eng::Routine ShowLater(eng::Ref<pnl_board_pvp> self);

    eng::Ref<eng::ui::CanvasGroup> contents;
    eng::Ref<eng::ui::Text> battle_time;
    eng::Ref<eng::RectTransform> player_root;
    eng::Ref<eng::RectTransform> enemy_root;
    eng::Ref<eng::ui::Text> static_player;
    eng::Ref<eng::ui::Text> static_enemy;
    eng::Ref<eng::ui::Text> txt_enemy;
    std::vector<eng::rx::Subscription> subscriptions_;
    bool running_ = false;
};

// An empty component kept on the board's upgrade-mode object of the screen layout.
class pnl_board_select_mode : public eng::MonoBehaviour {
  public:
    static void RegisterType();
};

}  // namespace Brevik
