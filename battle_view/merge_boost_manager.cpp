/*
 * Drives the merge-boost toggle, whose remaining time and rate live in the user data, while the
 * on/off choice is written to a small save store. Init ties the two together: it restores the
 * stored choice through Play or Stop, then listens for clicks and for newly gained boost items.
 * Play refuses to start without time left, and Hide takes the widget off the board without
 * touching the stored choice.
 */
#include "battle_view/merge_boost_manager.h"

#include <string>

#include "app/save_dictionary.h"
#include "data/game_context.h"
#include "foundation/sound/sound_player.h"
#include "foundation/util/ui_util.h"
#include "platform/core/game_object.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/user_data.h"
#include "player/user_data_manager.h"

namespace Brevik {

namespace {
UserData& BoostUser() {
    return GameContext::UserDataManager().GetUserData();
}
}  // namespace

int MergeBoostManager::Remaining() const {
    return BoostUser().GetMergeBoostRemaining();
}

int MergeBoostManager::Rate() const {
    return BoostUser().GetMergeBoostRate();
}

bool MergeBoostManager::TickItem() {
    return BoostUser().TickMergeBoost();
}

void MergeBoostManager::ShowBonus() {
    if (auto* t = txt_speed_.get())
        t->SetText("+" + std::to_string(BoostUser().GetMergeBoostRate() - 1));
}

void MergeBoostManager::WriteToggle(int value) {
    SaveDictionary store(kStoreName);
    // Loaded before Set, so that Save writes back the existing content with the new value.
    store.Load();
    store.Set("toggle", value);
    store.Save();
}

void MergeBoostManager::Init() {
    if (!bound) {
        bound = true;
        Bind();
        const int r = Remaining();
        if (r > 0) {
            gameObject()->SetActive(true);
            ShowMinutes(r, 0);
            StartCountdown();
        }
        eng::Ref<MergeBoostManager> self(this);
        items_ = GameContext::UserDataManager().OnTimeItemChanged().Subscribe(
            [self](GameDefine::TimeItemKind kind) {
                auto* w = self.get();
                if (!w || (kind != GameDefine::TimeItemKind::MERGE_BOOST_2X &&
                           kind != GameDefine::TimeItemKind::MERGE_BOOST_3X))
                    return;
                // Stop stores 0 and Play stores 1 again only if time is left, so a gained item
                // switches the boost on even if it was toggled off.
                if (w->IsOn()) w->Stop();
                w->Play();
            });
    }
    if (auto* f = fill_.get()) f->SetFillAmount(1.0f);
    ShowBonus();
    SaveDictionary store(kStoreName);
    // Without a stored choice neither branch runs and the boost stays as it was.
    if (store.Load() && store.ContainsKey("toggle")) {
        if (store.Get<int>("toggle") == 1)
            Play();
        else
            Stop();
    }
    if (!hooked_) {
        hooked_ = true;
        eng::Ref<MergeBoostManager> self(this);
        Util::UiUtil::SetOnClick(button_.get(), [self] {
            if (auto* w = self.get()) w->OnClick();
        });
    }
    // Also covers a stored 1 with no time left, where Play returned early and isOn is still false.
    if (!isOn && Remaining() <= 0) Hide();
}

void MergeBoostManager::Play() {
    const int r = Remaining();
    // Returns before WriteToggle, so an attempt without time leaves the stored choice unchanged.
    if (r <= 0) return;
    gameObject()->SetActive(true);
    StopCountdown();
    SetOnOff(true);
    WriteToggle(1);
    ShowBonus();
    isOn = true;
    ShowMinutes(r, 0);
    SetFillAlpha(0.75f);
    StartCountdown();
}

void MergeBoostManager::Stop() {
    SetOnOff(false);
    WriteToggle(0);
    ShowBonus();
    SetFillAlpha(0.0f);
    isOn = false;
}

void MergeBoostManager::Hide() {
    if (auto* f = fill_.get()) eng::tween::DOTween::Kill(*f);
    StopCountdown();
    gameObject()->SetActive(false);
    isOn = false;
}

void MergeBoostManager::OnClick() {
    auto& sound = GameContext::SoundPlayer();
    if (sound.IsReady()) sound.PlaySoundNamed("se_click");
    // With the boost off and no time left, a click only plays its sound.
    if (isOn)
        Stop();
    else if (Remaining() > 0)
        Play();
}

}  // namespace Brevik
