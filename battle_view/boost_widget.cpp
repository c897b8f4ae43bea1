/*
 * Common base for boost widgets: it binds the child widgets and runs a one-second countdown that
 * spends a timed item. Update gathers real time and, for each full second, asks the derived class
 * through Spends whether to charge it and through TickItem to do so. A derived class calls Bind
 * before using the widgets and StartCountdown to begin.
 */
#include "battle_view/boost_widget.h"

#include <cstdio>

#include "battle/battle_main.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace Brevik {

namespace {
// Null only when the child itself is missing; a child without the component gets one. Callers test
// the stored reference before use.
template <class T>
T* ChildComponent(eng::GameObject* root, const char* name) {
    eng::Transform* t = root->transform()->Find(name);
    if (!t) return nullptr;
    if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return t->gameObject()->AddComponent<T>();
}
}  // namespace

void BoostWidget::Bind() {
    eng::GameObject* self = gameObject();
    fill_ = ChildComponent<eng::ui::Image>(self, "fill");
    txt_onoff_ = ChildComponent<eng::ui::Text>(self, "txt_onoff");
    txt_time_ = ChildComponent<eng::ui::Text>(self, "txt_time");
    txt_speed_ = ChildComponent<eng::ui::Text>(self, "txt_speed");
    button_ = GetComponent<eng::ui::Button>();
    if (!button_) button_ = self->AddComponent<eng::ui::Button>();
}

void BoostWidget::StartCountdown() {
    counting_ = true;
    wait_ = 0.0f;
}

void BoostWidget::StopCountdown() {
    counting_ = false;
    wait_ = 0.0f;
}

void BoostWidget::ShowMinutes(int seconds, int plus) {
    char text[16];
    // Whole minutes, rounded down: 125 seconds read "02m" with plus 0 and "03m" with plus 1.
    std::snprintf(text, sizeof text, "%02dm", seconds / 60 + plus);
    if (auto* t = txt_time_.get()) t->SetText(text);
}

void BoostWidget::SetFillAlpha(float alpha) {
    if (auto* f = fill_.get()) {
        eng::Color c = f->color();
        c.a = alpha;
        f->SetColor(c);
    }
}

void BoostWidget::SetOnOff(bool on) {
    if (auto* t = txt_onoff_.get()) t->SetText(on ? "ON" : "OFF");
}

bool BoostWidget::BattleRunning() {
    const BattleMain* battle = BattleMain::Instance();
    return battle != nullptr && !battle->isGameEnd();
}

void BoostWidget::Update() {
    if (!counting_) return;
    const auto& time = eng::Runtime::Current()->time();
    wait_ += time.unscaledDeltaTime();
    // A long frame can hold several seconds: 2.3 makes two passes and keeps 0.3. counting_ is
    // tested again because the hooks called inside may stop the countdown.
    while (counting_ && wait_ >= 1.0f) {
        wait_ -= 1.0f;
        // The second is already taken off wait_, so time spent paused, slowed or switched off is
        // dropped, not charged later.
        if (time.timeScale() < 1.0f || !Spends()) continue;
        // An item ran out when the tick says so or the pair's rate moved.
        const int rate = Rate();
        // The rate is read before and after the tick: going from 3 to 2 means one item ended while
        // another still has time, so the widget carries on at the new rate instead of hiding.
        if (!TickItem() || Rate() != rate) {
            if (Remaining() <= 0) {
                Hide();
                return;
            }
            OnRateChanged();
        }
        ShowMinutes(Remaining(), 1);
    }
}

}  // namespace Brevik
