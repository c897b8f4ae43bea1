#include "battle_view/go_damage_text.h"

#include <cmath>
#include <string>

#include "battle_view/battle_main_canvas.h"
#include "data/game_context.h"
#include "foundation/resources/game_resource_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/reflect/registry.h"
#include "platform/runtime/runtime.h"
#include "platform/tween/tween.h"
#include "platform/ui/outline.h"
#include "platform/ui/text.h"

namespace Brevik {

GoDamageText::GoDamageText(const GoDamageText& other) : eng::Behaviour(other) {}

void GoDamageText::RegisterType() {
    eng::reflect::Registry::Register<GoDamageText>("GoDamageText");
}

void GoDamageText::Bind() {
    if (bound_) return;
    bound_ = true;
    text_ = eng::Ref<eng::ui::Text>(gameObject()->GetComponentInChildren<eng::ui::Text>(true));
    outline_ =
        eng::Ref<eng::ui::Outline>(gameObject()->GetComponentInChildren<eng::ui::Outline>(true));
}

float GoDamageText::Lean(int n) {
    if (n < 2) return 0.0f;
    const float t = eng::Mathf::InverseLerp(1.0f, static_cast<float>(kStackCycle),
                                            static_cast<float>(n));
    const float l = 0.1f + 0.9f * t;
    return n % 2 == 1 ? l : -l;
}

void GoDamageText::Init(std::string_view text, eng::Color colour, int stackOrder, bool isPlayer,
                        bool critical, bool spread) {
    Bind();
    if (auto* label = text_.get()) {
        label->SetText(std::string(text));
        label->SetColor(eng::Color(colour.r, colour.g, colour.b, 1.0f));
    }
    if (auto* outline = outline_.get())
        outline->SetEffectColor(
            eng::Color(colour.r * 0.4f, colour.g * 0.4f, colour.b * 0.4f, 1.0f));
    isPlayer_ = isPlayer;
    stackOrder_ = stackOrder;
    PlayMotion(critical, spread);
}

void GoDamageText::KillTweens() {
    for (auto& tween : tweens_) {
        tween.Kill();
        tween = {};
    }
}

void GoDamageText::PlayMotion(bool critical, bool spread) {
    using eng::tween::Ease;
    eng::Transform* t = transform();
    KillTweens();
    stackOrder_ %= kStackCycle;
    const float dx = spread ? Lean(stackOrder_) : 0.0f;
    direction_ = eng::Vector3(dx, 1.0f, 0.0f);
    distance_ = critical ? 150.0f : 120.0f;
    tweens_[0] = eng::tween::DOLocalMove(*t, t->localPosition() + direction_ * distance_, 0.5f)
                     .SetEase(Ease::OutSine);
    t->SetLocalEulerAngles({0, 0, 0});
    const float angle = std::atan2(-dx, 1.0f) * eng::Mathf::Rad2Deg;
    tweens_[1] = eng::tween::DOLocalRotate(*t, {0, 0, angle}, 0.5f).SetEase(Ease::InSine);
    t->SetLocalScale({0.5f, 0.5f, 0.5f});
    // The pop, then 0.2 s later the shrink: a delayed tween rather than a completion
    // call-back, whose captured handle would allocate at every hit.
    const float pop = critical ? 0.1f : 0.2f;
    tweens_[2] = eng::tween::DOScale(*t, critical ? 1.7f : 1.25f, pop).SetEase(Ease::OutBack);
    tweens_[3] = eng::tween::DOScale(*t, 0.5f, 0.3f).SetDelay(pop + 0.2f);
    if (auto* label = text_.get()) {
        eng::Color c = label->color();
        c.a = 1.0f;
        label->SetColor(c);
        tweens_[4] = eng::tween::DOFade(*label, 0.0f, 0.3f).SetDelay(0.5f);
    }
    age_ = 0.0f;
    live_ = true;
}

void GoDamageText::OnDisable() { KillTweens(); }

void GoDamageText::Update() {
    if (!live_) return;
    const eng::Runtime* rt = eng::Runtime::Current();
    if (!rt) return;
    age_ += rt->time().deltaTime();
    if (age_ < kLifeSeconds) return;
    live_ = false;
    KillTweens();
    GameContext::ResourceManager().Despawn(gameObject());
    if (BattleMainCanvas* canvas = BattleMainCanvas::Find()) canvas->OnDespawndDamageText(*this);
}

}  // namespace Brevik
