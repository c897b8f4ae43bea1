/*
 * Shows the creation-speed item held in the user data; time left and rate are read from there on
 * each call and not cached. Init binds and subscribes once, then picks Hide, Stop or Play from the
 * time left and the battle mode. Later item events reach OnTimeItemChanged, which shows the item
 * afresh.
 */
#include "battle_view/creage_speed_controller.h"

#include <string>

#include "battle/battle_main.h"
#include "data/game_context.h"
#include "platform/core/game_object.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"

namespace Brevik {

namespace {
UserData& Player() {
    return GameContext::UserDataManager().GetUserData();
}
}  // namespace

int CreageSpeedController::Remaining() const {
    return Player().GetCreateSpeedRemaining();
}

int CreageSpeedController::Rate() const {
    return Player().GetCreateSpeedRate();
}

bool CreageSpeedController::TickItem() {
    return Player().TickCreateSpeed();
}

void CreageSpeedController::ShowRate() {
    if (auto* t = txt_speed_.get())
        t->SetText("Speed" + std::to_string(Player().GetCreateSpeedRate()) + "x");
}

void CreageSpeedController::Init() {
    // A repeated Init skips this block, so there is a single subscription, and only refreshes the
    // display.
    if (!bound) {
        bound = true;
        Bind();
        const int r = Remaining();
        if (r > 0) {
            gameObject()->SetActive(true);
            ShowMinutes(r, 0);
            // Needed for PVP: Init ends in Stop there, which does not start the countdown itself.
            StartCountdown();
        }
        eng::Ref<CreageSpeedController> self(this);
        items_ = GameContext::UserDataManager().OnTimeItemChanged().Subscribe(
            [self](GameDefine::TimeItemKind kind) {
                if (auto* w = self.get()) w->OnTimeItemChanged(kind);
            });
    }
    if (auto* f = fill_.get()) f->SetFillAmount(1.0f);
    ShowRate();
    const BattleMain* battle = BattleMain::Instance();
    if (Remaining() <= 0)
        Hide();
    else if (battle && battle->mode() == GameDefine::BattleMode::PVP)
        Stop();
    else
        Play();
}

void CreageSpeedController::Play() {
    const int r = Remaining();
    // With no time left nothing changes, so a hidden widget stays hidden.
    if (r <= 0) return;
    gameObject()->SetActive(true);
    StopCountdown();
    SetOnOff(true);
    ShowRate();
    isOn = true;
    ShowMinutes(r, 0);
    SetFillAlpha(0.75f);
    StartCountdown();
}

// Leaves the countdown and the object alone: the label reads off while time is still spent. Hide
// is the call that ends both.
void CreageSpeedController::Stop() {
    SetOnOff(false);
    ShowRate();
    SetFillAlpha(0.0f);
    isOn = false;
}

void CreageSpeedController::Hide() {
    if (auto* f = fill_.get()) eng::tween::DOTween::Kill(*f);
    StopCountdown();
    gameObject()->SetActive(false);
    isOn = false;
}

void CreageSpeedController::OnTimeItemChanged(GameDefine::TimeItemKind kind) {
    if (kind != GameDefine::TimeItemKind::CREATE_SPEED_2X &&
        kind != GameDefine::TimeItemKind::CREATE_SPEED_3X)
        return;
    // If the item has run out, Play returns early and this Stop is what leaves the widget showing
    // off.
    if (isOn) Stop();
    Play();
}

}  // namespace Brevik
