/*
 * Connects a team slot's button to the side that summons for it. Init binds the child widgets,
 * stores the side, soul gauge and monster, and hooks the click to Press. Update then polls the
 * monster and gauge each frame, so neither has to notify the button of a change. Press leaves the
 * decision to the side and turns its answer into sound and movement.
 */
#include "battle_view/go_summon_button.h"

#include <string>

#include "battle/battle_soul_gauge.h"
#include "data/game_context.h"
#include "foundation/sound/sound_player.h"
#include "foundation/util/game_util.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/owned_monster.h"

namespace Brevik {

namespace tw = eng::tween;

namespace {
eng::GameObject* Child(eng::GameObject* root, const char* name) {
    eng::Transform* t = root->transform()->Find(name);
    return t ? t->gameObject() : nullptr;
}
// Null means the child itself is absent; a child without the component receives one.
template <class T>
T* ChildPart(eng::GameObject* root, const char* name) {
    eng::GameObject* go = Child(root, name);
    if (!go) return nullptr;
    if (T* c = go->GetComponent<T>()) return c;
    return go->AddComponent<T>();
}
}  // namespace

// The lookup by name runs once, and later Inits reuse the stored references. Absent children stay
// null, which is why each use tests its reference.
void GoSummonButton::Bind() {
    if (bound_) return;
    bound_ = true;
    eng::GameObject* self = gameObject();
    icon_ = ChildPart<eng::ui::Image>(self, "icon");
    frame_ = ChildPart<eng::ui::Image>(self, "frame");
    disable_ = Child(self, "disable");
    countRoot_ = Child(self, "countRoot");
    txt_count_ = ChildPart<eng::ui::Text>(self, "txt_count");
    txt_cost_ = ChildPart<eng::ui::Text>(self, "txt_cost");
}

void GoSummonButton::Init(BattleSlotSummoner& side, std::shared_ptr<OwnedMonster> monster,
                          int slotIndex, const BattleSoulGauge* souls) {
    Bind();
    // The side and the gauge are kept as plain pointers, so both must outlive the button or be
    // replaced by another Init.
    side_ = &side;
    souls_ = souls;
    monster_ = std::move(monster);
    slot_ = slotIndex;
    if (auto* c = countRoot_.get()) c->SetActive(false);
    if (monster_) {
        if (const auto& row = monster_->GetMaster()) GameUtil::SetMonsterIcon(icon_.get(), *row);
        gameObject()->SetName("summon_" + std::to_string(monster_->GetMonsterIndex()));
        if (auto* cost = txt_cost_.get()) cost->SetText(std::to_string(monster_->GetCost()));
    }
    // Init may be called again for another monster. A second listener would make one click ask for
    // two summons.
    if (hooked_) return;
    auto* button = GetComponent<eng::ui::Button>();
    if (!button) button = gameObject()->AddComponent<eng::ui::Button>();
    hooked_ = true;
    eng::Ref<GoSummonButton> me(this);
    button->onClick().AddListener([me] {
        if (auto* b = me.get()) b->Press();
    });
}

bool GoSummonButton::IsDisabledShown() const {
    const auto* d = disable_.get();
    return d && d->activeSelf();
}

void GoSummonButton::Update() {
    if (!monster_) return;
    const bool cooling = monster_->IsSummonCoolingDown();
    // Without a gauge the cost never blocks the button. With a cost of 30, 29.5 souls show the
    // overlay and 30 do not.
    const bool poor =
        souls_ != nullptr && souls_->GetSouls() < static_cast<float>(monster_->GetCost());
    // The overlay is switched only when its state differs, not on each frame.
    if (auto* d = disable_.get(); d && d->activeSelf() != (cooling || poor))
        d->SetActive(cooling || poor);
    // Outside a cool-down the frame is emptied, so no leftover progress stays visible.
    Process(cooling ? monster_->GetSummonProgress() : 0.0f);
}

void GoSummonButton::Process(float fill) {
    if (auto* f = frame_.get()) f->SetFillAmount(fill);
}

void GoSummonButton::Pulse(float to) {
    eng::Transform& t = *transform();
    // A quick second press can land in mid-pulse. Killing the tween and restoring scale 1 makes
    // each pulse start from the same size.
    tw::DOKill(t);
    t.SetLocalScale({1, 1, 1});
    auto seq = tw::DOTween::Sequence();
    seq.Append(tw::DOScale(t, to, 0.1f));
    seq.Append(tw::DOScale(t, 1.0f, 0.05f));
}

bool GoSummonButton::Press() {
    // Before Init there is no side and the slot is -1, so the press ends here without a pulse.
    if (side_ == nullptr || slot_ < 0) return false;
    const bool summoned = side_->SummonSlot(slot_);
    if (summoned) {
        if (summonSound_) {
            // A sound set from outside replaces the default one instead of playing along with it.
            summonSound_();
        } else if (auto& sound = GameContext::SoundPlayer(); sound.IsReady()) {
            sound.PlaySoundNamed("se_merge");
        }
    }
    Pulse(summoned ? 0.7f : 0.9f);
    return summoned;
}

void GoSummonButton::SetCountInfo(int count) {
    auto* text = txt_count_.get();
    if (!text) return;
    text->SetText(std::to_string(count));
    eng::Transform& t = *text->transform();
    // The scale is not reset here: the new sequence starts from the current size and its last step
    // brings it back to 1.
    tw::DOKill(t);
    auto seq = tw::DOTween::Sequence();
    seq.Append(tw::DOScale(t, 1.2f, 0.1f));
    seq.Append(tw::DOScale(t, 1.0f, 0.1f));
}

bool GoSummonButton::IsVisible() const {
    return gameObject()->activeSelf();
}

}  // namespace Brevik
