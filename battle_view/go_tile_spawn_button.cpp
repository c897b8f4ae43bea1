/*
 * Mirrors a tile spawner in a text and a progress image. Count changes arrive by subscription and
 * redraw both through Refresh, while Update moves the bar between them. Bonus events only pulse
 * the image. Init may be repeated to switch or detach the spawner, and OnDestroy ends the link
 * after saving.
 */
#include "battle_view/go_tile_spawn_button.h"

#include "battle/tile_spawner.h"
#include "data/game_context.h"
#include "foundation/time/server_time.h"
#include "platform/core/transform.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace Brevik {

void GoTileSpawnButton::Init(TileSpawner* spawner, eng::ui::Text* countText,
                             eng::ui::Image* progress) {
    // The old subscriptions are dropped before the spawner changes, since their handlers capture
    // this button and would go on reacting to the former spawner.
    bonus_ = {};
    count_ = {};
    spawner_ = spawner;
    text_ = eng::Ref<eng::ui::Text>(countText);
    progress_ = eng::Ref<eng::ui::Image>(progress);
    if (spawner_) {
        bonus_ = spawner_->GetBonusObservable().Subscribe([this](eng::rx::Unit) {
            ++pulses_;
            if (auto* p = progress_.get()) {
                eng::Transform& t = *p->transform();
                eng::tween::DOKill(t);
                t.SetLocalScale({1, 1, 1});
                auto seq = eng::tween::DOTween::Sequence();
                seq.Append(eng::tween::DOScale(t, 1.3f, 0.1f));
                seq.Append(eng::tween::DOScale(t, 1.0f, 0.05f));
            }
        });
        count_ = spawner_->GetCountObservable().Subscribe([this](int) { Refresh(); });
    }
    Refresh();
}

void GoTileSpawnButton::Refresh() {
    if (!spawner_) return;
    const int count = spawner_->GetCount();
    const int max = spawner_->GetMaxCount();
    // A count of 7 with a limit of 10 reads 7/10; at 10 or above, the colour tags wrap the count
    // but not the limit.
    const std::string shown = count >= max ? "<color=#ffff00ff>" + std::to_string(count) + "</color>"
                                           : std::to_string(count);
    countText_ = shown + "/" + std::to_string(max);
    if (text_) text_->SetText(countText_);
    if (progress_) progress_->SetFillAmount(count >= max ? 1.0f : spawner_->GetProgress());
}

void GoTileSpawnButton::Update() {
    auto* p = progress_.get();
    if (!p) return;
    // At the limit the bar is left alone, so the full fill set by Refresh stays.
    if (spawner_ && spawner_->GetCount() < spawner_->GetMaxCount())
        p->SetFillAmount(spawner_->GetProgress());
    const bool red = creationBoost_ && creationBoost_();
    // The colour is written only when the boost flips; red_ starts false, so an unboosted button
    // keeps the image's own colour.
    if (red != red_) {
        red_ = red;
        p->SetColor(red ? eng::Color(1, 0, 0, 1) : eng::Color(1, 1, 1, 1));
    }
}

void GoTileSpawnButton::OnDestroy() {
    // The handlers go first so that none can run during the save, and the pointer is cleared last
    // because the save needs it.
    bonus_ = {};
    count_ = {};
    if (spawner_) spawner_->SaveOnExit(GameContext::ServerTime().GetNow());
    spawner_ = nullptr;
}

}  // namespace Brevik
