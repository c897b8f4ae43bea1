#pragma once
// BaseScene: the root component of every scene. The scene mover tells it when a change
// away from it begins (UnloadStart), when it has become current (Loaded), when the next
// scene has replaced it (Unloaded), and hands it its argument once it is current (Init).
// BaseSceneOf<P> is the typed form the game's scenes derive from.
#include <any>

#include "platform/log/log.h"
#include "platform/routine/mono_behaviour.h"

namespace Kelvrun::Manager::Scene {

class BaseScene : public eng::MonoBehaviour {
  public:
    BaseScene() = default;
    BaseScene(const BaseScene&) = default;

    virtual void Loaded() {}
    virtual void UnloadStart() {}
    virtual void Unloaded() {}
    // The argument of the change; a typed scene takes its own type.
    virtual void InitWith(const std::any& argument) { (void)argument; }
};

template <class P>
class BaseSceneOf : public BaseScene {
  public:
    virtual void Init(P argument) = 0;

    void InitWith(const std::any& argument) override {
        if (const P* p = std::any_cast<P>(&argument)) {
            Init(*p);
        } else if (!argument.has_value()) {
            Init(P{});
        } else {
            eng::log::Get("BaseScene")->error("scene argument of the wrong type");
            Init(P{});
        }
    }
};

}  // namespace Kelvrun::Manager::Scene
