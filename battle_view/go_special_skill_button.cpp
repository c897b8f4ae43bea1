/*
 * Drives a skill button through a repeating cycle: Init finds the parts and sets the starting
 * charge, Play lets Update count, SkillOn makes the button pressable, and OnClick spends the
 * charge. The charge is elapsed_ measured against cooldown_, and the fill image mirrors it. Init
 * does not start the count, so Play has to follow it. With manual restart, a press leaves the
 * button empty until Play is called again.
 */
#include "battle_view/go_special_skill_button.h"

#include "foundation/util/ui_util.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/runtime/runtime.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace Brevik {

namespace tw = eng::tween;

namespace {
// A missing child gives null, while a child that lacks the component gets one added, so callers
// need to test only for the child's absence.
template <class T>
T* SkillChild(eng::GameObject* root, const char* name) {
    eng::Transform* t = root->transform()->Find(name);
    if (!t) return nullptr;
    if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return t->gameObject()->AddComponent<T>();
}
}  // namespace

void GoSpecialSkillButton::Init(SpecialSkillType type, float speed, float cooldown, OnUse onUse,
                                bool manualRestart, float startRate) {
    eng::GameObject* self = gameObject();
    fill_ = SkillChild<eng::ui::Image>(self, "fill");
    icon_ = SkillChild<eng::ui::Image>(self, "icon");
    type_ = type;
    speed_ = speed;
    cooldown_ = cooldown;
    // With a start rate of 0.5 and a cool-down of 20, elapsed_ starts at 10 and the fill at one
    // half.
    elapsed_ = startRate * cooldown;
    manualRestart_ = manualRestart;
    onUse_ = std::move(onUse);
    button_ = GetComponent<eng::ui::Button>();
    if (!button_) button_ = self->AddComponent<eng::ui::Button>();
    button_->SetInteractable(false);
    // Init can run again on the same button, so the former glow goes first; otherwise copies would
    // pile up under it.
    if (auto* old = glow_.get()) eng::Object::Destroy(old);
    glow_ = nullptr;
    if (auto* icon = icon_.get()) {
        eng::GameObject* copy = eng::Object::Instantiate(icon->gameObject(), transform());
        copy->SetName("glow");
        copy->SetActive(false);
        glow_ = copy;
    }
    SetFill(elapsed_ / (cooldown_ > 0 ? cooldown_ : 1.0f));
    // One click listener serves every later Init, because OnClick reads onUse_ and type_ at the
    // moment of the press.
    if (!hooked_) {
        hooked_ = true;
        eng::Ref<GoSpecialSkillButton> me(this);
        Util::UiUtil::SetOnClick(button_.get(), [me] {
            if (auto* b = me.get()) b->OnClick();
        });
    }
}

void GoSpecialSkillButton::SetFill(float v) {
    if (auto* f = fill_.get()) f->SetFillAmount(v);
}

void GoSpecialSkillButton::Play() {
    // An inactive button does not begin to count, and the request is not remembered.
    if (!gameObject()->activeInHierarchy()) return;
    counting_ = true;
}

void GoSpecialSkillButton::Update() {
    if (!counting_) return;
    // This test comes before the pause check, so a full charge, including one set by ForceOn,
    // turns ready even while paused. A charge that fills up below is noticed on the next Update.
    if (elapsed_ >= cooldown_) {
        SetFill(1.0f);
        elapsed_ = cooldown_;
        SkillOn();
        counting_ = false;
        return;
    }
    if (paused_) return;
    const auto& time = eng::Runtime::Current()->time();
    if (time.timeScale() >= 1.0f) elapsed_ += time.deltaTime() * speed_;
    SetFill(cooldown_ > 0 ? elapsed_ / cooldown_ : 1.0f);
}

void GoSpecialSkillButton::SkillOn() {
    if (auto* b = button_.get()) b->SetInteractable(true);
    SetFill(1.0f);
    elapsed_ = cooldown_;
    eng::GameObject* glow = glow_.get();
    if (!glow) return;
    // Both glow tweens loop without end, so the old pair is killed before a new one starts from
    // full size and opacity.
    tw::DOKill(*glow->transform());
    auto* image = glow->GetComponent<eng::ui::Image>();
    if (image) tw::DOTween::Kill(*image);
    glow->SetActive(true);
    glow->transform()->SetLocalScale({1, 1, 1});
    if (image) {
        image->SetColor(eng::Color(1, 1, 1, 1));
        tw::DOFade(*image, 0.0f, 1.0f).SetLoops(-1, tw::LoopType::Restart).SetUpdate(true);
    }
    tw::DOScale(*glow->transform(), 2.0f, 1.0f).SetLoops(-1, tw::LoopType::Restart).SetUpdate(true);
}

void GoSpecialSkillButton::HideGlow() {
    eng::GameObject* glow = glow_.get();
    if (!glow) return;
    tw::DOKill(*glow->transform());
    if (auto* image = glow->GetComponent<eng::ui::Image>()) tw::DOTween::Kill(*image);
    glow->SetActive(false);
}

bool GoSpecialSkillButton::IsOn() const {
    const auto* b = button_.get();
    const auto* f = fill_.get();
    return b && b->interactable() && (f ? f->fillAmount() >= 1.0f : elapsed_ >= cooldown_);
}

void GoSpecialSkillButton::OnClick() {
    if (eng::Runtime::Current()->time().timeScale() < 0.5f) return;
    if (refused_ && refused_()) return;
    HideGlow();
    if (onUse_) onUse_(type_);
    // The reset follows the action, so the action still sees the old charge, and a time it sets
    // here is overwritten.
    elapsed_ = 0.0f;
    SetFill(0.0f);
    if (auto* b = button_.get()) b->SetInteractable(false);
    if (!manualRestart_) Play();
}

void GoSpecialSkillButton::Stop() {
    HideGlow();
    // Without manual restart the charge is kept, and a later Play goes on from it.
    if (manualRestart_) {
        elapsed_ = 0.0f;
        SetFill(0.0f);
    }
    // A stopped button takes no presses: the battle it belonged to is over.
    if (auto* b = button_.get()) b->SetInteractable(false);
    counting_ = false;
}

}  // namespace Brevik
