/*
 * Idles the game until a touch: the music stops, the device may sleep, and a coroutine frees
 * resources and then offers a save. The touch restores the no-sleep setting and fades back to
 * ScMain.
 */
#include "app/rest/sc_rest.h"

#include <any>

#include "app/go_app_watcher.h"
#include "data/game_context.h"
#include "foundation/resources/game_resource_manager.h"
#include "foundation/resources/i_asset_loader.h"
#include "foundation/sound/sound_player.h"
#include "foundation/ui/scene_mover.h"
#include "foundation/util/ui_binder.h"
#include "foundation/util/ui_util.h"
#include "platform/input/screen.h"
#include "platform/reflect/marker.h"
#include "platform/resources/resources.h"
#include "platform/ui/text.h"
#include "player/user_data_manager.h"

namespace Brevik::Scene {

void ScRest::Reflect(eng::reflect::TypeBuilder<ScRest>& t) {
    t.Field("txt_rest", &ScRest::txt_rest, eng::reflect::Bind("Canvas/txt_rest"))
        .Field("tip", &ScRest::tip, eng::reflect::Bind("Canvas/tip"));
}

void ScRest::Awake() {
    Util::UiBinder::BindComponents(*this);
    Util::UiUtil::SetText(txt_rest.get(), GameDefine::TextKey::REST_ING);
    Util::UiUtil::SetText(tip.get(), GameDefine::TextKey::TIP_TOUCH_TO_RETURN_GAME);
    GameContext::SoundPlayer().StopBgm(false);
    eng::input::Screen::Current().SetSleepTimeout(eng::input::SleepTimeout::SystemSetting);
    // The callback holds a Ref and tests it, so a touch delivered after this component is gone
    // does nothing.
    eng::Ref<ScRest> self(this);
    touch_ = GoAppWatcher::Current().OnTouch().Subscribe([self](eng::rx::Unit) {
        if (self) self->OnTouch();
    });
}

void ScRest::Start() {
    StartCoroutine(RestRoutine());
}

void ScRest::OnDestroy() {
    touch_.Dispose();
}

// Spreads the work over three frames. The scene can go away during each wait, so self is tested
// before going on.
eng::Routine ScRest::RestRoutine() {
    eng::Ref<ScRest> self(this);
    auto& resources = GameContext::ResourceManager();
    if (resources.IsInitialized()) resources.RecreatePool();
    GameContext::AssetLoader().Clear();
    co_await eng::NextFrame();
    if (!self) co_return;
    // Follows the pool reset and loader clear, so assets that only they held can count as unused.
    eng::Resources::UnloadUnusedAssets();
    co_await eng::NextFrame();
    if (!self) co_return;
    // Not reached if the scene is destroyed within the first two waits.
    GameContext::UserDataManager().SaveToServerIfDue({});
}

void ScRest::OnTouch() {
    // Unsubscribing first keeps a second touch during the fade from starting another scene move.
    touch_.Dispose();
    returning_ = true;
    eng::input::Screen::Current().SetSleepTimeout(eng::input::SleepTimeout::NeverSleep);
    GameContext::Log()->info("rest: touched, back to the main scene");
    GameContext::SceneMover().MoveSceneWithFade("ScMain", std::any());
}

}  // namespace Brevik::Scene
