/*
 * Shows a timed banner through one coroutine that waits, fires the animator trigger, waits again
 * and deactivates the object. Show restarts that coroutine on each call, and the animation calls
 * back into OnScaleUpEvent for its sound.
 */
#include "battle_view/panel_last_wave.h"

#include "data/game_context.h"
#include "foundation/sound/sound_player.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/reflect/registry.h"
#include "platform/routine/waits.h"
#include "platform/ui/text.h"

namespace Brevik {

using eng::reflect::Bind;

void PanelLastWave::Reflect(eng::reflect::TypeBuilder<PanelLastWave>& t) {
    t.Field("text", &PanelLastWave::text, Bind("text", true, false));
}

void PanelLastWave::RegisterType() {
    eng::reflect::Registry::Register<PanelLastWave>("PanelLastWave");
}

std::string PanelLastWave::Text() const {
    return text ? text->text() : std::string();
}

void PanelLastWave::Show() {
    if (!bound_) {
        bound_ = true;
        Util::UiBinder::BindComponents(*this);
        animator_ = GetComponent<eng::anim::Animator>();
    }
    Util::UiUtil::SetText(text.get(), GameDefine::TextKey::LAST_WAVE);
    gameObject()->SetActive(true);
    // Ends an earlier run first: with Show at 0 s and again at 1 s, the old routine would hide the
    // banner at 2.25 s instead of 3.25 s.
    StopAllCoroutines();
    lastTrigger_.clear();
    StartCoroutine(ShowRoutine(eng::Ref<PanelLastWave>(this)));
}

eng::Routine PanelLastWave::ShowRoutine(eng::Ref<PanelLastWave> self) {
    co_await eng::WaitForSecondsRealtime(0.25f);
    // The panel may be destroyed during a wait, so the reference is tested after each one.
    if (!self) co_return;
    // Recorded even when no animator can play it.
    self->lastTrigger_ = "show";
    if (auto* a = self->animator_.get())
        if (a->isInitialized() && a->HasParameter("show")) a->SetTrigger("show");
    co_await eng::WaitForSecondsRealtime(2.0f);
    if (!self) co_return;
    self->gameObject()->SetActive(false);
}

void PanelLastWave::OnScaleUpEvent() {
    GameContext::SoundPlayer().PlaySoundNamed("se_sword_scale");
}

}  // namespace Brevik
