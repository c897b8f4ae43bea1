#include "battle_view/battle_main_canvas.h"

#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "platform/core/game_object.h"
#include "platform/reflect/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace Brevik {

using eng::reflect::Bind;

void BattleMainCanvas::Reflect(eng::reflect::TypeBuilder<BattleMainCanvas>& t) {
    t.Field("btn_pause", &BattleMainCanvas::btn_pause, Bind("pause_button", true, false))
        .Field("stageText", &BattleMainCanvas::stageText, Bind("stageText", true, false))
        .Field("last_wave", &BattleMainCanvas::last_wave, Bind("last_wave", true, false))
        .Field("board_lock", &BattleMainCanvas::board_lock, Bind("board_lock", true, false));
}

void BattleMainCanvas::RegisterType() {
    eng::reflect::Registry::Register<BattleMainCanvas>("BattleMainCanvas");
}

void BattleMainCanvas::Awake() {
    BindParts();
}

void BattleMainCanvas::BindParts() {
    if (bound_) return;
    bound_ = true;
    Util::UiBinder::BindComponents(*this);
}

void BattleMainCanvas::ShowPause() {
    ++pauseShown_;
    onShowPause_.OnNext({});
}

void BattleMainCanvas::SetModeSetting(GameDefine::BattleMode mode) {
    BindParts();
    mode_ = mode;
    if (stageText) stageText->gameObject()->SetActive(mode == GameDefine::BattleMode::NORMAL);
}

void BattleMainCanvas::StageReset() {
    BindParts();
    ShowLastWave(false);
    SetPauseInteractable(true);
    ResetTextCounters();
}

void BattleMainCanvas::SetStageText(const std::string& text) {
    BindParts();
    Util::UiUtil::SetText(stageText.get(), text);
}

void BattleMainCanvas::ShowLastWave(bool show) {
    BindParts();
    if (last_wave) last_wave->SetActive(show);
}

void BattleMainCanvas::ShowBoardLock(bool show) {
    BindParts();
    if (board_lock) board_lock->SetActive(show);
}

void BattleMainCanvas::SetPauseInteractable(bool interactable) {
    BindParts();
    pauseInteractable_ = interactable;
    if (btn_pause) btn_pause->SetInteractable(interactable);
}

}  // namespace Brevik
