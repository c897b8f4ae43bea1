/*
 * Measures the frame rate over a sliding window and writes it into three labels. Update puts one
 * sample a frame into a ring; once the ring is full, each frame works out the average, highest and
 * lowest, publishes the average through the run's RunFps and passes all three through Shown and
 * Show to the labels.
 */
#include "app/debug/go_fps.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "foundation/util/ui_binder.h"
#include "platform/reflect/registry.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/text.h"

namespace Kelvrun::Debug::FPS {

namespace {
struct RunFps {
    eng::rx::ReactiveProperty<float> current{0.0f};
};
RunFps& Run() {
    return eng::Runtime::Current()->Service<RunFps>();
}
// "0" .. "99", made once so a frame only copies a short text.
const std::string& NumberText(int value) {
    static const auto texts = [] {
        std::array<std::string, GoFPS::kShownMax + 1> t;
        for (int i = 0; i <= GoFPS::kShownMax; ++i) t[i] = std::to_string(i);
        return t;
    }();
    // The index is not checked: callers pass a result of Shown, which stays within 0 to 99.
    return texts[static_cast<std::size_t>(value)];
}
}  // namespace

void GoFPS::RegisterType() {
    eng::reflect::Registry::Register<GoFPS>("GoFPS");
}

void GoFPS::Reflect(eng::reflect::TypeBuilder<GoFPS>& t) {
    using eng::reflect::BindMember;
    t.Field("lbl_average", &GoFPS::lbl_average, BindMember())
        .Field("lbl_max", &GoFPS::lbl_max, BindMember())
        .Field("lbl_min", &GoFPS::lbl_min, BindMember());
}

const eng::rx::IReadOnlyReactiveProperty<float>& GoFPS::Current() {
    return Run().current;
}

int GoFPS::Shown(float value) {
    // Clamped before the conversion: an infinite or huge rate has no int value. The frame
    // time's rounding must not turn 60 frames a second into 59.
    if (std::isnan(value)) return 0;
    // 59.9995 becomes 60.0005 and shows 60, while 59.5 still shows 59.
    const float clamped = std::clamp(value + 1e-3f, 0.0f, static_cast<float>(kShownMax));
    return static_cast<int>(clamped);
}

void GoFPS::Awake() {
    Brevik::Util::UiBinder::BindComponents(*this);
}

void GoFPS::Update() {
    const float dt = eng::Runtime::Current()->time().unscaledDeltaTime();
    samples[static_cast<std::size_t>(next)] =
        dt > 0 ? 1.0f / dt : std::numeric_limits<float>::infinity();
    next = (next + 1) % kWindow;
    if (count < kWindow) ++count;
    if (count < kWindow) return;
    float sum = 0, high = samples[0], low = samples[0];
    for (float s : samples) {
        sum += s;
        high = std::max(high, s);
        low = std::min(low, s);
    }
    // The mean of the rates, not 5 frames over their total time: 60, 60, 60, 60 and 10 give 50.
    const float average = sum / kWindow;
    Run().current.SetValue(average);
    Show(lbl_average.get(), Shown(average), shownAverage);
    Show(lbl_max.get(), Shown(high), shownMax);
    Show(lbl_min.get(), Shown(low), shownMin);
}

void GoFPS::Show(eng::ui::Text* label, int value, int& last) {
    // last starts at -1, which Shown never gives, so a label's first value is written; later equal
    // values skip the text change.
    if (!label || value == last) return;
    last = value;
    label->SetText(NumberText(value));
}

}  // namespace Kelvrun::Debug::FPS
