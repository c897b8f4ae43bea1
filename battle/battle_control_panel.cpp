/*
 * Builds the summon buttons for a team and keeps the soul display in step with the gauge. Init
 * binds the scene children, creates the buttons and subscribes to clicks and to the frame stream;
 * from then on RefreshSoulView polls the gauge each frame, and a click goes through
 * OnSoulButtonClick. The gauge is held as a raw pointer that both methods read. Init is meant for
 * one call per panel, as it appends buttons and subscriptions without removing earlier ones.
 */
#include "battle/battle_control_panel.h"

#include <cmath>
#include <string>

#include "battle/battle_soul_gauge.h"
#include "battle_view/battle_soul_button.h"
#include "battle_view/go_summon_button.h"
#include "data/game_context.h"
#include "foundation/resources/i_asset_loader.h"
#include "foundation/util/transform_util.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/log/log.h"
#include "platform/resources/game_object_template.h"
#include "platform/rx/frame_streams.h"
#include "platform/ui/button.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/text.h"

namespace Brevik {

namespace {

template <class T>
T* ChildOf(eng::Transform* root, std::string_view name) {
    eng::Transform* child = root->Find(name);
    return child != nullptr ? child->gameObject()->GetComponent<T>() : nullptr;
}

// Cuts the fraction, so 12.9 souls read as 12 and a level-up doesn't look affordable too early.
// Converting a float beyond the int range is undefined in C++, hence the cap at 2000000000.
int Truncated(float souls) {
    // Written as a negated comparison because every comparison with NaN is false; souls <= 0 would
    // let NaN through to the cast.
    if (!(souls > 0.0f)) return 0;  // NaN and negatives
    if (souls >= 2.0e9f) return 2000000000;
    return static_cast<int>(souls);
}

}  // namespace

float BattleControlPanel::CellSizeFor(int teamSize) {
    if (teamSize >= 8) return 175.0f;
    if (teamSize == 7) return 200.0f;
    return 220.0f;
}

void BattleControlPanel::Init(BattleSlotSummoner& side, BattleSoulGauge* gauge,
                              const std::vector<std::shared_ptr<OwnedMonster>>& team,
                              Core::IAssetLoader* loader) {
    grid_ = ChildOf<eng::ui::GridLayoutGroup>(transform(), "grid");
    soulButton_ = ChildOf<BattleSoulButton>(transform(), "soulButton");
    mySoulText_ = ChildOf<eng::ui::Text>(transform(), "mySoulText");

    const float cell = CellSizeFor(static_cast<int>(team.size()));
    if (auto* g = grid_.get()) g->SetCellSize({cell, cell});

    std::shared_ptr<eng::GameObjectTemplate> tmpl;
    if (loader != nullptr) tmpl = loader->Load<eng::GameObjectTemplate>(kSummonButtonTemplate);
    // An empty team makes no buttons, so a missing template isn't worth a warning then.
    if (!tmpl && !team.empty()) {
        GameContext::Log()->warn("control panel: no template {}, plain buttons",
                                 kSummonButtonTemplate);
    }
    for (std::size_t i = 0; i < team.size(); ++i) {
        eng::GameObject* go = tmpl ? tmpl->Instantiate() : nullptr;
        // Also catches a template that fails to produce an object, so each team slot still gets a
        // button and the index passed to Init matches the team order.
        if (go == nullptr) {
            go = eng::GameObject::Create("summon_button");
            go->AddComponent<eng::ui::Button>();
        }
        auto* button = go->AddComponent<GoSummonButton>();
        button->Init(side, team[i], static_cast<int>(i), gauge);
        if (auto* g = grid_.get()) {
            Util::TransformUtil::SetParent(go, g->transform());
        } else {
            Util::TransformUtil::SetParent(go, transform());
        }
        // Set after the parenting, so it overrides whatever scale the template or the move left on
        // the button.
        go->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
        buttons_.push_back(button);
    }

    gauge_ = gauge;
    if (auto* sb = soulButton_.get()) {
        sb->SetData(gauge);
        eng::Ref<BattleControlPanel> self(this);
        sb->OnClick()
            .Subscribe([self](eng::rx::Unit) {
                if (auto* p = self.get()) p->OnSoulButtonClick();
            })
            .AddTo(this);
    }
    eng::Ref<BattleControlPanel> self(this);
    eng::rx::EveryUpdate()
        .Subscribe([self](std::int64_t) {
            if (auto* p = self.get()) p->RefreshSoulView();
        })
        .AddTo(this);
}

void BattleControlPanel::OnSoulButtonClick() {
    if (gauge_ == nullptr || !gauge_->CanLevelUp()) return;
    // The sound follows the result of LevelUp, not the click, so a refused level-up stays silent.
    if (gauge_->LevelUp() && levelUpSound_) levelUpSound_();
}

void BattleControlPanel::RefreshSoulView() {
    if (gauge_ == nullptr) return;
    if (auto* sb = soulButton_.get()) {
        // The last level is tested first, so a maxed gauge shows Max whatever CanLevelUp says.
        if (gauge_->IsMaxLevel()) {
            sb->Max();
        } else if (gauge_->CanLevelUp()) {
            sb->On();
        } else {
            sb->Off();
        }
    }
    if (auto* t = mySoulText_.get()) {
        t->SetText(std::to_string(Truncated(gauge_->GetSouls())) + "/" +
                   std::to_string(gauge_->GetMaxSouls()));
    }
}

}  // namespace Brevik
