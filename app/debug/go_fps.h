#pragma once
// GoFPS: a debug overlay of the frame rate. Each frame gives one sample (1 / the unscaled
// frame time); every window of the last 5 samples shows its average, highest and lowest
// value as whole numbers from 0 to 99 (the first 4 frames show nothing new). Current holds
// the latest window average for the run (a new Runtime starts without one); the labels
// stop with the component, Current keeps its value. A 0-s frame counts as infinitely fast
// and shows 99. Steady frames allocate nothing.
#include <array>

#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "platform/routine/mono_behaviour.h"
#include "platform/rx/reactive_property.h"

namespace eng::ui {
class Text;
}

namespace Kelvrun::Debug::FPS {

class GoFPS : public eng::MonoBehaviour {
  public:
    static constexpr int kWindow = 5;
    static constexpr int kShownMax = 99;

    static void RegisterType();
    static void Reflect(eng::reflect::TypeBuilder<GoFPS>& t);

    // The run's latest window average (0 until a window filled).
    static const eng::rx::IReadOnlyReactiveProperty<float>& Current();
    // The shown form of a value: its integer part within [0, 99].
    static int Shown(float value);

    void Awake() override;
    void Update() override;

  private:
    void Show(eng::ui::Text* label, int value, int& last);

    eng::Ref<eng::ui::Text> lbl_average;
    eng::Ref<eng::ui::Text> lbl_max;
    eng::Ref<eng::ui::Text> lbl_min;
    std::array<float, kWindow> samples{};
    int count = 0;  // samples taken, up to the window
    int next = 0;   // where the next sample goes
    int shownAverage = -1, shownMax = -1, shownMin = -1;
};

}  // namespace Kelvrun::Debug::FPS
