#include "battle_view/go_damage_text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "battle_view/battle_main_canvas.h"
#include "data/game_context.h"
#include "foundation/resources/game_resource_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/rect_transform.h"
#include "platform/core/transform.h"
#include "platform/reflect/registry.h"
#include "platform/runtime/runtime.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_manager.h"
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
    transform_ = transform();
    rect_ = transform_ != nullptr && transform_->isRect()
                ? static_cast<eng::RectTransform*>(transform_)
                : nullptr;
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
    tween_.Kill();
    tween_ = {};
}

namespace {

// The parts of the motion, in seconds from its start.
constexpr float kRiseSeconds = 0.5f;
constexpr float kHoldAfterPop = 0.2f;
constexpr float kShrinkSeconds = 0.3f;
constexpr float kFadeDelay = 0.5f;
constexpr float kTextFadeSeconds = 0.3f;
constexpr float kShrunkScale = 0.5f;
constexpr float kMotionSeconds = kFadeDelay + kTextFadeSeconds;  // the last part to end

// The normalised time of a part that starts at `delay` and lasts `duration`.
float PartTime(float seconds, float delay, float duration) {
    return std::clamp((seconds - delay) / duration, 0.0f, 1.0f);
}

}  // namespace

void GoDamageText::KeepAnchorReference() {
    anchorKept_ = false;  // the first step sets the whole local position
    anchorReference_ = rect_->AnchorReference();
    rect_->rect();  // kept from now: a change of what it is measured from drops it
}

void GoDamageText::PlayMotion(bool critical, bool spread) {
    using eng::tween::Ease;
    eng::Transform* t = transform_;
    KillTweens();
    if (rect_ != nullptr) KeepAnchorReference();
    stackOrder_ %= kStackCycle;
    const float dx = spread ? Lean(stackOrder_) : 0.0f;
    direction_ = eng::Vector3(dx, 1.0f, 0.0f);
    distance_ = critical ? 150.0f : 120.0f;
    auto& manager = eng::tween::TweenManager::Current();
    const auto& settings = manager.settings();
    motion_.defaultEase =
        settings.defaultEaseType == Ease::Unset ? Ease::OutQuad : settings.defaultEaseType;
    motion_.params = {};
    motion_.params.overshoot = settings.defaultEaseOvershoot;
    motion_.from = t->localPosition();
    const eng::Vector3 to = motion_.from + direction_ * distance_;
    motion_.rise = to - motion_.from;
    t->SetLocalEulerAngles({0, 0, 0});
    motion_.eulerFrom = t->localEulerAngles();
    const float angle = std::atan2(-dx, 1.0f) * eng::Mathf::Rad2Deg;
    motion_.turn = eng::Vector3(0, 0, angle) - motion_.eulerFrom;
    t->SetLocalScale({0.5f, 0.5f, 0.5f});
    motion_.scaleFrom = 0.5f;
    motion_.popTo = critical ? 1.7f : 1.25f;
    motion_.popSeconds = critical ? 0.1f : 0.2f;
    motion_.fades = false;
    if (auto* label = text_.get()) {
        eng::Color c = label->color();
        c.a = 1.0f;
        label->SetColor(c);
        motion_.fades = true;
    }
    // Linear over the whole motion: its value is the seconds since the start. Its target
    // is this text: the manager steps it only while the text lives (and it is killed
    // when the text is switched off or destroyed).
    tween_ = manager
                 .To<float>([] { return 0.0f; }, [this](float seconds) { ShowMotion(seconds); },
                            kMotionSeconds, kMotionSeconds)
                 .SetEase(Ease::Linear)
                 .SetTarget(*this);
    shown_ = {};
    age_ = 0.0f;
    live_ = true;
}

namespace {
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

void GoDamageText::ShowMotion(float seconds) {
    using eng::tween::Ease;
    using eng::tween::Evaluate;
    eng::Transform* t = transform_;
    const Motion& m = motion_;
    // Rising along its path while turning towards it. Once a part has ended its values
    // stand still: a step that would set what the text already holds (the same part times
    // since the last one) is left out, to the bit.
    const float rise = PartTime(seconds, 0.0f, kRiseSeconds);
    const bool riseHeld = rise == shown_.rise;
    shown_.rise = rise;
    const auto risen = [&] { return m.from + m.rise * Evaluate(Ease::OutSine, rise, m.params); };
    if (rect_ == nullptr) {
        t->SetLocalPosition(risen());
    } else {
        if (!rect_->RectKept()) KeepAnchorReference();
        if (!anchorKept_) {
            rect_->SetLocalPosition(risen());
            shown_.anchored = rect_->anchoredPosition();
            anchorKept_ = true;
        } else if (!riseHeld || !SameBits(rect_->anchoredPosition(), shown_.anchored)) {
            // Its depth is the motion's start depth since the first step.
            const eng::Vector3 p = risen();
            shown_.anchored = {p.x - anchorReference_.x, p.y - anchorReference_.y};
            rect_->SetAnchoredPosition(shown_.anchored);
        }
    }
    if (!riseHeld || !SameBits(t->localRotation(), shown_.rotation)) {
        shown_.rotation =
            eng::Quaternion::Euler(m.eulerFrom + m.turn * Evaluate(Ease::InSine, rise, m.params));
        t->SetLocalRotation(shown_.rotation);
    }
    // The pop, then 0.2 s later the shrink from where the pop ended.
    const float pop = PartTime(seconds, 0.0f, m.popSeconds);
    const float shrinkDelay = m.popSeconds + kHoldAfterPop;
    const float shrink = seconds >= shrinkDelay ? PartTime(seconds, shrinkDelay, kShrinkSeconds)
                                                : kBeforeShrink;
    if (pop != shown_.pop || shrink != shown_.shrink || !SameBits(t->localScale(), shown_.scale)) {
        shown_.pop = pop;
        shown_.shrink = shrink;
        const float popEnd =
            m.scaleFrom + (m.popTo - m.scaleFrom) * Evaluate(Ease::OutBack, pop, m.params);
        float scale = popEnd;
        if (shrink != kBeforeShrink)
            scale = popEnd + (kShrunkScale - popEnd) * Evaluate(m.defaultEase, shrink, m.params);
        shown_.scale = {scale, scale, scale};
        t->SetLocalScale(shown_.scale);
    }
    if (m.fades && seconds >= kFadeDelay)
        if (auto* label = text_.get()) {
            eng::Color c = label->color();
            c.a = 1.0f - Evaluate(m.defaultEase, PartTime(seconds, kFadeDelay, kTextFadeSeconds),
                                  m.params);
            label->SetColor(c);
        }
}

void GoDamageText::OnDisable() { KillTweens(); }

void GoDamageText::OnDestroy() {
    KillTweens();
}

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
