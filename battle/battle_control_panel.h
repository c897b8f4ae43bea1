#pragma once
// BattleControlPanel: the row of summon buttons and the soul control at the bottom of the
// battle screen. Init (once per battle) makes one summon button per team monster under
// "grid" (square cells: 175 for 8 or more, 200 for 7, 220 for 6 or fewer), hands the side's
// soul gauge to "soulButton" and, every frame, shows the button's state (Max at the last
// level, On when the level-up is affordable, else Off) and "mySoulText" as "souls/max"
// (souls truncated). A soul-button click levels the gauge up when it can and then plays
// "se_summon_speed".
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/ref.h"
#include "platform/routine/mono_behaviour.h"

namespace eng::ui {
class GridLayoutGroup;
class Text;
}  // namespace eng::ui

namespace Brevik {

namespace Core {
class IAssetLoader;
}
class BattleSlotSummoner;
class BattleSoulButton;
class BattleSoulGauge;
class GoSummonButton;
class OwnedMonster;

class BattleControlPanel final : public eng::MonoBehaviour {
  public:
    static constexpr const char* kSummonButtonTemplate = "Battle/summon_button";

    static float CellSizeFor(int teamSize);

    // `loader` gives the summon-button template; without it (or without the template) each
    // button is a plain object "summon_button" (logged). The side and gauge must outlive
    // the panel.
    void Init(BattleSlotSummoner& side, BattleSoulGauge* gauge,
              const std::vector<std::shared_ptr<OwnedMonster>>& team,
              Core::IAssetLoader* loader = nullptr);
    void Reset() {}
    void OnSoulButtonClick();
    void RefreshSoulView();
    void SetLevelUpSound(std::function<void()> play) { levelUpSound_ = std::move(play); }

    const std::vector<GoSummonButton*>& buttons() const { return buttons_; }
    eng::ui::GridLayoutGroup* grid() const { return grid_.get(); }
    BattleSoulButton* soulButton() const { return soulButton_.get(); }
    eng::ui::Text* mySoulText() const { return mySoulText_.get(); }

  private:
    eng::Ref<eng::ui::GridLayoutGroup> grid_;
    eng::Ref<BattleSoulButton> soulButton_;
    eng::Ref<eng::ui::Text> mySoulText_;
    BattleSoulGauge* gauge_ = nullptr;
    std::vector<GoSummonButton*> buttons_;
    std::function<void()> levelUpSound_;
};

}  // namespace Brevik
