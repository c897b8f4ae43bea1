/*
 * Binds a panel's head elements in Awake and forwards return clicks to whatever contents are
 * attached at that moment. In and Out share one routine, which sets the animator's speed, fires a
 * trigger and awaits an AnimatorStateWait. That wait works in two phases: first it watches for the
 * old state to be left, then for the new one to play through.
 */
#include "foundation/ui/base_panel.h"

#include "foundation/util/transform_util.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/reflect/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace Brevik::Core::Panel {

AnimatorStateWait::AnimatorStateWait(eng::anim::Animator* a, int l) : animator(a), layer(l) {
    // The hash must be taken while the layer is still in the old state, as the first phase looks
    // for a change from it.
    if (a) state = a->GetCurrentAnimatorStateInfo(l).fullPathHash;
}

bool AnimatorStateWait::keepWaiting() {
    eng::anim::Animator* a = animator.get();
    // Ending here for an inactive object keeps a panel that is switched off in mid-transition from
    // holding its routine.
    if (!a || !a->gameObject() || !a->gameObject()->activeInHierarchy()) return false;
    const auto info = a->GetCurrentAnimatorStateInfo(layer);
    if (waitingForChange) {
        // With a recorded hash of 11, polls that see 11, or 22 during a blend, keep waiting. The
        // first settled poll that sees 22 adopts it and goes straight on to the time check below.
        if (info.fullPathHash == state || a->IsInTransition(layer)) return true;
        state = info.fullPathHash;
        waitingForChange = false;
    }
    return info.fullPathHash == state && info.normalizedTime < 1;
}

void BasePanel::Reflect(eng::reflect::TypeBuilder<BasePanel>& t) {
    t.Field("txt_categories_name", &BasePanel::txt_categories_name,
            eng::reflect::Bind("head/txt_categories_name", true, false));
}

void BasePanel::Awake() {
    Util::UiBinder::BindComponents(*this);
    canvasGroup = eng::Ref<eng::ui::CanvasGroup>(
        Util::TransformUtil::GetOrAddComponentAt<eng::ui::CanvasGroup>(gameObject()));
    animator = eng::Ref<eng::anim::Animator>(gameObject()->GetComponent<eng::anim::Animator>());
    if (eng::Transform* t = transform()->Find("head/btn_return")) {
        returnButton = eng::Ref<eng::ui::Button>(t->gameObject()->GetComponent<eng::ui::Button>());
        // The handler holds a Ref instead of a bare this, so a click after the panel is destroyed
        // does nothing.
        eng::Ref<BasePanel> self(this);
        Util::UiUtil::SetOnClick(returnButton.get(), [self] {
            if (self) self->OnClickReturn();
        });
    }
    if (eng::Transform* t = transform()->Find("head/img_title_txt"))
        titleImage = eng::Ref<eng::ui::Image>(t->gameObject()->GetComponent<eng::ui::Image>());
}

void BasePanel::OnClickReturn() {
    // Contents are looked up at click time, so SetContents may be called after Awake.
    if (contents) contents->OnBtnReturn();
}

void BasePanel::SetHeadText(const std::string& text) {
    if (txt_categories_name) Util::UiUtil::SetText(txt_categories_name.get(), text);
}

void BasePanel::SetTitleImageSprite(eng::ui::SpritePtr sprite) {
    // A null sprite keeps the current image and text, while a real one also blanks the head text.
    if (!sprite) return;
    if (titleImage) titleImage->SetSprite(std::move(sprite));
    if (txt_categories_name) txt_categories_name->SetText("");
}

void BasePanel::SetTitleImgPos(eng::Vector3 position) {
    if (titleImage) titleImage->transform()->SetLocalPosition(position);
}

eng::Routine BasePanel::In(float speed) {
    return PlayTrigger("in", speed);
}

eng::Routine BasePanel::Out(float speed) {
    return PlayTrigger("out", speed);
}

eng::Routine BasePanel::PlayTrigger(std::string trigger, float speed) {
    eng::Ref<eng::anim::Animator> a = animator;
    // Without the parameter check, a missing trigger would leave the wait looking for a state
    // change that may never come.
    if (!a || !a->HasParameter(trigger)) co_return;
    a->SetSpeed(speed);
    a->SetTrigger(trigger);
    AnimatorStateWait wait(a.get(), 0);
    co_await wait;
    // The speed applies to the whole animator, so it returns to 1 for later animations. The Ref is
    // tested again because the animator may have been destroyed during the wait.
    if (a) a->SetSpeed(1);
}

// Gives 0 when the animator, its controller or the clip is missing.
float BasePanel::GetClipLength(const eng::anim::Animator* a, const std::string& clip) {
    if (!a || !a->runtimeAnimatorController()) return 0;
    auto c = a->runtimeAnimatorController()->FindClip(clip);
    return c ? c->length() : 0;
}

}  // namespace Brevik::Core::Panel
