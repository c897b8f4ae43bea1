#pragma once
// The older pair of bars: a top user-info bar and a bottom menu of six scene buttons. The
// controller lives across scene loads and only slides the bars out for the scenes named
// "Title" and "Battle" and in for every other one; each load clears the items' call-backs.
// The bars slide by their position tween (shown and hidden anchored positions).
#include <functional>
#include <string_view>
#include <vector>

#include "app/mono_singleton.h"
#include "foundation/ui/scene_kind.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "platform/routine/mono_behaviour.h"

namespace eng {
class Scene;
enum class LoadSceneMode;
}  // namespace eng

namespace Brevik::Common {

// A position tween between a hidden and a shown anchored position.
class BarSlide : public eng::MonoBehaviour {
  public:
    static void Reflect(eng::reflect::TypeBuilder<BarSlide>& t);
    // Reset to the hidden position and slide in.
    void PlayForward();
    // Slide out from where it stands.
    void PlayReverse();
    // Whether the last play was forward.
    bool IsShown() const { return shown; }

    eng::Vector2 shownPosition{0, 0};
    eng::Vector2 hiddenPosition{0, 0};
    float duration = 0.25f;

  private:
    void SlideTo(eng::Vector2 target);
    bool shown = true;
};

class CommonTopUserInfo : public BarSlide {
  public:
    void ShowWidget() { PlayForward(); }
    void HideWidget() { PlayReverse(); }
};

class CommonBottomMainMenu : public BarSlide {};

class CommonBottomSceneMoveItem : public eng::MonoBehaviour {
  public:
    using SceneMoveCallback = std::function<void(std::function<void()>)>;
    static void Reflect(eng::reflect::TypeBuilder<CommonBottomSceneMoveItem>& t);

    void SetSceneMoveCallback(SceneMoveCallback callback) { sceneMove = std::move(callback); }
    const SceneMoveCallback& GetSceneMoveCallback() const { return sceneMove; }
    // The item's other operation: nothing.
    void OnClickItem() {}

    SceneKind Sceneindex = SceneKind::Home;
    bool bFaidAnimation = false;

  private:
    SceneMoveCallback sceneMove;
};

class CommonTopBottomWidgetController
    : public Util::MonoSingleton<CommonTopBottomWidgetController> {
  public:
    static constexpr int kPanelDepth = 10;
    static void Reflect(eng::reflect::TypeBuilder<CommonTopBottomWidgetController>& t);
    // The bar types as well.
    static void RegisterType();

    void Awake() override;
    void OnDestroy() override;

    void SetSceneMoveItemCallback(const CommonBottomSceneMoveItem::SceneMoveCallback& callback);
    static bool IsBarHiddenScene(std::string_view sceneName);
    void OnSceneLoaded(const std::string& sceneName);

    const std::vector<eng::Ref<CommonBottomSceneMoveItem>>& Items() const { return items; }
    int PanelDepth() const { return panelDepth; }

  private:
    eng::Ref<CommonBottomSceneMoveItem> btn_lobby, btn_party, btn_shop, btn_gacha, btn_friend,
        btn_menu;
    std::vector<eng::Ref<CommonBottomSceneMoveItem>> items;
    int panelDepth = 0;
    eng::Connection sceneLoaded;
};

}  // namespace Brevik::Common
