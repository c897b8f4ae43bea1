/*
 * Slides a top and a bottom bar in or out as scenes load, and hands one scene-move call-back to
 * the menu items. Awake binds the buttons, collects them in items and subscribes to the
 * scene-loaded event; from then on OnSceneLoaded drives both bars through BarSlide. Since each
 * load empties the call-backs, a scene has to set its own after that event.
 */
#include "foundation/ui/common_top_bottom_widget_controller.h"

#include "foundation/util/ui_binder.h"
#include "platform/core/object.h"
#include "platform/core/rect_transform.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/reflect/registry.h"
#include "platform/scene/scene_manager.h"
#include "platform/tween/dotween.h"
#include "platform/tween/transform_shortcuts.h"

namespace Brevik::Common {

using eng::reflect::Bind;

void BarSlide::Reflect(eng::reflect::TypeBuilder<BarSlide>& t) {
    t.Field("shownPosition", &BarSlide::shownPosition)
        .Field("hiddenPosition", &BarSlide::hiddenPosition)
        .Field("duration", &BarSlide::duration);
}

// Shared last step of both plays. It starts from the current position, so whoever wants a fixed
// start must set it beforehand, as PlayForward does.
void BarSlide::SlideTo(eng::Vector2 target) {
    eng::RectTransform* rect = gameObject() ? gameObject()->rectTransform() : nullptr;
    if (!rect) return;
    // The earlier slide must end first, or two tweens would pull the bar towards different
    // targets.
    eng::tween::DOTween::Kill(rect);
    // A zero or negative duration means no tween: the bar jumps to its target at once.
    if (duration <= 0) {
        rect->SetAnchoredPosition(target);
        return;
    }
    eng::tween::DOAnchorPos(*rect, target, duration);
}

// Restarts from the hidden position even when the bar is already in view. With hidden y at -200
// and shown y at 0, a bar halfway at -80 is put back to -200 and slides the whole way.
void BarSlide::PlayForward() {
    shown = true;
    if (auto* rect = gameObject() ? gameObject()->rectTransform() : nullptr) {
        eng::tween::DOTween::Kill(rect);
        rect->SetAnchoredPosition(hiddenPosition);
    }
    SlideTo(shownPosition);
}

// Keeps the current position as the start: a bar caught at -80 on its way in goes from -80 to
// -200, over the full duration.
void BarSlide::PlayReverse() {
    shown = false;
    SlideTo(hiddenPosition);
}

void CommonBottomSceneMoveItem::Reflect(eng::reflect::TypeBuilder<CommonBottomSceneMoveItem>& t) {
    t.Field("Sceneindex", &CommonBottomSceneMoveItem::Sceneindex)
        .Field("bFaidAnimation", &CommonBottomSceneMoveItem::bFaidAnimation);
}

void CommonTopBottomWidgetController::Reflect(
    eng::reflect::TypeBuilder<CommonTopBottomWidgetController>& t) {
    using C = CommonTopBottomWidgetController;
    t.Field("btn_lobby", &C::btn_lobby, Bind("CommonBottomMainMenu/grid/lobby"))
        .Field("btn_party", &C::btn_party, Bind("CommonBottomMainMenu/grid/party"))
        .Field("btn_shop", &C::btn_shop, Bind("CommonBottomMainMenu/grid/shop"))
        .Field("btn_gacha", &C::btn_gacha, Bind("CommonBottomMainMenu/grid/gacha"))
        .Field("btn_friend", &C::btn_friend, Bind("CommonBottomMainMenu/grid/friend"))
        .Field("btn_menu", &C::btn_menu, Bind("CommonBottomMainMenu/grid/menu"));
}

void CommonTopBottomWidgetController::RegisterType() {
    eng::reflect::Registry::Register<BarSlide>("BarSlide");
    // Both bar types are registered with BarSlide as their base; OnSceneLoaded looks them up by
    // that base type.
    eng::reflect::Registry::Register<CommonTopUserInfo>(
        "CommonTopUserInfo", [](auto& b) { b.template Base<BarSlide>(); });
    eng::reflect::Registry::Register<CommonBottomMainMenu>(
        "CommonBottomMainMenu", [](auto& b) { b.template Base<BarSlide>(); });
    eng::reflect::Registry::Register<CommonBottomSceneMoveItem>("CommonBottomSceneMoveItem");
    eng::reflect::Registry::Register<CommonTopBottomWidgetController>(
        "CommonTopBottomWidgetController");
}

void CommonTopBottomWidgetController::Awake() {
    MonoSingleton::Awake();
    // A second controller stops here, before it binds buttons, subscribes or is kept across scene
    // loads.
    if (!isInstance()) return;
    Util::UiBinder::BindComponents(*this);
    items.clear();
    // Copies the bound references, so binding has to come first. An unbound button still takes its
    // place as an empty entry, which is why the loops over items test each one.
    for (const auto* item : {&btn_lobby, &btn_party, &btn_shop, &btn_gacha, &btn_friend, &btn_menu})
        items.push_back(*item);
    panelDepth = kPanelDepth;
    // The handler holds a checked reference instead of a bare this, so an event arriving after the
    // controller is gone does nothing.
    eng::Ref<CommonTopBottomWidgetController> self(this);
    sceneLoaded = eng::SceneManager::Current().sceneLoaded().Subscribe(
        [self](eng::Scene scene, eng::LoadSceneMode) {
            if (self) self->OnSceneLoaded(scene.name());
        });
    eng::Object::DontDestroyOnLoad(gameObject());
}

void CommonTopBottomWidgetController::OnDestroy() {
    MonoSingleton::OnDestroy();
    sceneLoaded = eng::Connection();
}

// Each item keeps its own copy of the call-back; passing an empty one clears them all.
void CommonTopBottomWidgetController::SetSceneMoveItemCallback(
    const CommonBottomSceneMoveItem::SceneMoveCallback& callback) {
    for (auto& item : items)
        if (item) item->SetSceneMoveCallback(callback);
}

// The match is exact and case-sensitive: "Battle" hides the bars, while "battle" or "Battle2"
// shows them.
bool CommonTopBottomWidgetController::IsBarHiddenScene(std::string_view sceneName) {
    return sceneName == "Title" || sceneName == "Battle";
}

void CommonTopBottomWidgetController::OnSceneLoaded(const std::string& sceneName) {
    // Emptied on every load so that no item keeps a call-back from the previous scene, whose
    // captured objects may be gone.
    for (auto& item : items)
        if (item) item->SetSceneMoveCallback({});
    const bool hide = IsBarHiddenScene(sceneName);
    for (const char* child : {"CommonTopUserInfo", "CommonBottomMainMenu"}) {
        eng::Transform* t = transform()->Find(child);
        auto* slide = t ? t->gameObject()->GetComponent<BarSlide>() : nullptr;
        // A bar that is absent or carries no BarSlide is skipped, and the other one still moves.
        if (!slide) continue;
        if (hide)
            slide->PlayReverse();
        else
            slide->PlayForward();
    }
}

}  // namespace Brevik::Common
