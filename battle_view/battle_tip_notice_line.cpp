#include "battle_view/battle_tip_notice_line.h"

#include "platform/runtime/runtime.h"

namespace Brevik {

void BattleTipNoticeLine::Show(int map, float seconds) {
    if (chatShowing_ && chatShowing_()) return;
    text_ = tips_ ? tips_(map) : std::string();
    if (text_.empty()) return;
    remaining_ = seconds;
}

void BattleTipNoticeLine::Hide() {
    remaining_ = 0.0f;
}

void BattleTipNoticeLine::Update() {
    Tick(eng::Runtime::Current()->time().deltaTime());
}

void BattleTipNoticeLine::Tick(float dt) {
    if (remaining_ > 0.0f) remaining_ -= dt;
}

}  // namespace Brevik
