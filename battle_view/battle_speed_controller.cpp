/*
 * Switches the base time scale between 1 and the rate of the user's speed-up item. Init binds the
 * widget on its first call, then restores the stored on/off choice through Play or Stop. The
 * inherited countdown spends the item through TickItem and calls OnRateChanged or Hide when the
 * rate moves or the time runs out. isOn and the base scale change together in Play, Stop and Hide.
 */
#include "battle_view/battle_speed_controller.h"

#include "app/save_dictionary.h"
#include "data/game_context.h"
#include "foundation/sound/sound_player.h"
#include "foundation/time/time_scale_control.h"
#include "foundation/util/ui_util.h"
#include "platform/core/game_object.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"

namespace Brevik {

namespace {
UserData& User() {
    return GameContext::UserDataManager().GetUserData();
}
}  // namespace

int BattleSpeedController::Remaining() const {
    return User().GetSpeedUpRemaining();
}

int BattleSpeedController::Rate() const {
    return User().GetSpeedUpRate();
}

bool BattleSpeedController::TickItem() {
    return User().TickSpeedUp();
}

void BattleSpeedController::ShowRate() {
    Util::UiUtil::SetText(txt_speed_.get(), GameDefine::TextKey::GAME_SPEED_FORMAT,
                          User().GetSpeedUpRate());
}

void BattleSpeedController::Init() {
    const int r = Remaining();
    if (!bound) {
        bound = true;
        Bind();
        if (r > 0) {
            gameObject()->SetActive(true);
            ShowMinutes(r, 0);
            StartCountdown();
        }
        eng::Ref<BattleSpeedController> self(this);
        items_ = GameContext::UserDataManager().OnTimeItemChanged().Subscribe(
            [self](GameDefine::TimeItemKind kind) {
                if (auto* w = self.get()) w->OnTimeItemChanged(kind);
            });
    }
    if (auto* f = fill_.get()) f->SetFillAmount(1.0f);
    ShowRate();
    SaveDictionary store(kStoreName);
    // With nothing stored the toggle counts as 1, so an item starts switched on.
    int toggle = 1;
    if (store.Load() && store.ContainsKey("toggle")) toggle = store.Get<int>("toggle");
    if (toggle != 1)
        Stop();
    else
        Play();
    if (!hooked_) {
        hooked_ = true;
        eng::Ref<BattleSpeedController> self(this);
        Util::UiUtil::SetOnClick(button_.get(), [self] {
            if (auto* w = self.get()) w->OnClick();
        });
    }
    // Play does nothing without item time, so with r at 0 the widget ends up hidden whichever
    // toggle was stored. With time left, a stopped widget stays visible and reads OFF.
    if (!isOn && r <= 0) Hide();
}

void BattleSpeedController::Play() {
    const int r = Remaining();
    if (r <= 0) return;
    gameObject()->SetActive(true);
    // Throws away the part of a second gathered so far; StartCountdown below begins a fresh one.
    StopCountdown();
    SetOnOff(true);
    SaveDictionary store(kStoreName);
    store.Load();
    store.Set("toggle", 1);
    store.Save();
    ShowRate();
    isOn = true;
    ShowMinutes(r, 0);
    SetFillAlpha(0.75f);
    Util::TimeScaleControl::SetBaseScale(static_cast<float>(User().GetSpeedUpRate()));
    StartCountdown();
}

// The countdown is left running: once isOn is false, Spends is false too, so passing seconds cost
// no item time.
void BattleSpeedController::Stop() {
    Util::TimeScaleControl::SetBaseScale(1.0f);
    SetOnOff(false);
    SaveDictionary store(kStoreName);
    store.Load();
    store.Set("toggle", 0);
    store.Save();
    ShowRate();
    SetFillAlpha(0.0f);
    isOn = false;
}

// Leaves the stored toggle as it is, so running out of time doesn't count as switching off and a
// later Init still finds the last choice.
void BattleSpeedController::Hide() {
    Util::TimeScaleControl::SetBaseScale(1.0f);
    if (auto* f = fill_.get()) eng::tween::DOTween::Kill(*f);
    StopCountdown();
    gameObject()->SetActive(false);
    isOn = false;
}

void BattleSpeedController::OnRateChanged() {
    // Items are spent only while on, so the new rate applies at once.
    Util::TimeScaleControl::SetBaseScale(static_cast<float>(User().GetSpeedUpRate()));
    ShowRate();
}

void BattleSpeedController::OnClick() {
    auto& sound = GameContext::SoundPlayer();
    if (sound.IsReady()) sound.PlaySoundNamed("se_click");
    if (isOn)
        Stop();
    else if (Remaining() > 0)
        Play();
}

void BattleSpeedController::OnTimeItemChanged(GameDefine::TimeItemKind kind) {
    if (kind != GameDefine::TimeItemKind::SPEED_UP_2X &&
        kind != GameDefine::TimeItemKind::SPEED_UP_3X)
        return;
    // Play follows even if the widget was off, so a change that leaves item time switches it on
    // and stores 1. With no time left Play returns at once.
    if (isOn) Stop();
    Play();
}

void BattleSpeedController::OnDestroy() {
    items_.Dispose();
    // The base scale is shared, so a widget that never ran Init leaves it alone.
    if (bound) Util::TimeScaleControl::SetBaseScale(1.0f);
}

}  // namespace Brevik
