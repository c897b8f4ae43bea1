#pragma once
// ScRest: the idle screen (template "Scene/ScRest"; its argument is ignored). When made it
// shows the resting texts, stops the music, lets the screen sleep as the device does and
// follows the app watcher's touches; on its first frame it frees memory and uploads the
// save when due. The first touch goes back to ScMain (a second one does nothing).
#include "app/scene_roots.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "platform/routine/routine.h"
#include "platform/rx/subscription.h"

namespace eng::ui {
class Text;
}

namespace Brevik::Scene {

class ScRest final : public BaseSceneIgnoringArgument {
  public:
    static constexpr const char* kSceneName = "ScRest";

    static void Reflect(eng::reflect::TypeBuilder<ScRest>& t);
    void Init() override {}
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    eng::ui::Text* RestText() const { return txt_rest.get(); }
    eng::ui::Text* Tip() const { return tip.get(); }
    bool Returning() const { return returning_; }

  private:
    eng::Routine RestRoutine();
    void OnTouch();

    eng::Ref<eng::ui::Text> txt_rest;
    eng::Ref<eng::ui::Text> tip;
    eng::rx::Subscription touch_;
    bool returning_ = false;
};

}  // namespace Brevik::Scene
