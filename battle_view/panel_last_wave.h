#pragma once
// PanelLastWave: the last-wave banner ("text" child, an animator on its object). Show writes
// LAST_WAVE, activates the banner, and after 0.25 s of real time plays "show"; 2 s of real
// time later the banner deactivates. The "show" animation's scale-up event plays
// "se_sword_scale".
#include <string>

#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "platform/routine/mono_behaviour.h"

namespace eng::anim {
class Animator;
}
namespace eng::ui {
class Text;
}

namespace Brevik {

class PanelLastWave : public eng::MonoBehaviour {
  public:
    static void Reflect(eng::reflect::TypeBuilder<PanelLastWave>& t);
    static void RegisterType();

    void Show();
    void OnScaleUpEvent();
    const std::string& LastTrigger() const { return lastTrigger_; }
    std::string Text() const;

  private:
    static eng::Routine ShowRoutine(eng::Ref<PanelLastWave> self);

    eng::Ref<eng::ui::Text> text;
    eng::Ref<eng::anim::Animator> animator_;
    std::string lastTrigger_;
    bool bound_ = false;
};

}  // namespace Brevik
