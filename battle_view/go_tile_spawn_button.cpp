#include "battle_view/go_tile_spawn_button.h"

#include "battle/tile_spawner.h"
#include "data/game_context.h"
#include "foundation/time/server_time.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace Brevik {

void GoTileSpawnButton::Init(TileSpawner* spawner, eng::ui::Text* countText,
                             eng::ui::Image* progress) {
    bonus_ = {};
    count_ = {};
    spawner_ = spawner;
    text_ = eng::Ref<eng::ui::Text>(countText);
    progress_ = eng::Ref<eng::ui::Image>(progress);
    if (spawner_) {
        bonus_ = spawner_->GetBonusObservable().Subscribe([this](eng::rx::Unit) { ++pulses_; });
        count_ = spawner_->GetCountObservable().Subscribe([this](int) { Refresh(); });
    }
    Refresh();
}

void GoTileSpawnButton::Refresh() {
    if (!spawner_) return;
    const int count = spawner_->GetCount();
    const int max = spawner_->GetMaxCount();
    const std::string shown = count >= max ? "<color=yellow>" + std::to_string(count) + "</color>"
                                           : std::to_string(count);
    countText_ = shown + "/" + std::to_string(max);
    if (text_) text_->SetText(countText_);
    if (progress_) progress_->SetFillAmount(count >= max ? 1.0f : spawner_->GetProgress());
}

void GoTileSpawnButton::Update() {
    if (progress_ && spawner_ && spawner_->GetCount() < spawner_->GetMaxCount())
        progress_->SetFillAmount(spawner_->GetProgress());
}

void GoTileSpawnButton::OnDestroy() {
    bonus_ = {};
    count_ = {};
    if (spawner_) spawner_->SaveOnExit(GameContext::ServerTime().GetNow());
    spawner_ = nullptr;
}

}  // namespace Brevik
