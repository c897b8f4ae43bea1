#pragma once
// BattleMainCanvas: the battle screen's root. The parts the battle reads are bound by name
// (all optional headless): the pause button "pause_button", the stage text, the last-wave
// panel and the board lock. ShowPause publishes the pause request (the pause panel listens);
// SetModeSetting keeps the mode (the stage text is shown only in stage battles);
// StageReset brings the screen back for a new stage in the same scene.
#include <string>
#include <string_view>

#include "battle/battle_define.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "platform/routine/mono_behaviour.h"
#include "platform/rx/subject.h"

namespace eng {
class GameObject;
}
namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui

namespace Brevik {

class GoDamageText;

class BattleMainCanvas : public eng::MonoBehaviour {
  public:
    static void Reflect(eng::reflect::TypeBuilder<BattleMainCanvas>& t);
    static void RegisterType();

    void Awake() override;

    void ShowPause();
    eng::rx::Observable<eng::rx::Unit> OnShowPause() const { return onShowPause_; }
    int PauseShownCount() const { return pauseShown_; }
    void SetModeSetting(GameDefine::BattleMode mode);
    GameDefine::BattleMode Mode() const { return mode_; }
    void StageReset();
    void SetStageText(const std::string& text);
    void ShowLastWave(bool show);
    void ShowBoardLock(bool show);

    // The pause button (made not interactable when a battle ends).
    void SetPauseInteractable(bool interactable);
    bool IsPauseInteractable() const { return pauseInteractable_; }
    eng::ui::Button* btn_pause_() const { return btn_pause.get(); }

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
    GoDamageText* TakeDamageText(eng::Vector3 world);
    void ResetTextCounters();
    std::string textScratch_;

    eng::Ref<eng::ui::Button> btn_pause;
    eng::Ref<eng::ui::Text> stageText;
    eng::Ref<eng::GameObject> last_wave;
    eng::Ref<eng::GameObject> board_lock;
    eng::rx::Subject<eng::rx::Unit> onShowPause_;
    GameDefine::BattleMode mode_ = GameDefine::BattleMode::NORMAL;
    bool bound_ = false;
    bool pauseInteractable_ = true;
    int pauseShown_ = 0;
};

}  // namespace Brevik
