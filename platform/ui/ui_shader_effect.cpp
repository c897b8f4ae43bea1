/*
 * Works in two steps: the mode gives a fully toned colour, then toneLevel_ blends from the input
 * towards it; alpha is kept.
 */
#include "platform/ui/ui_shader_effect.h"

namespace eng::ui {

bool UIShaderEffect::isEffective() const {
    return isActiveAndEnabled() && toneMode_ != ToneMode::None && toneLevel_ > 0;
}

Color UIShaderEffect::Apply(Color c) const {
    if (!isEffective()) return c;
    Color toned = c;
    switch (toneMode_) {
        case ToneMode::Grayscale: {
            // Pure red (1, 0, 0) gives 0.299 in each channel; at toneLevel_ 0.5 the result is
            // (0.6495, 0.1495, 0.1495).
            float l = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
            toned = {l, l, l, c.a};
            break;
        }
        case ToneMode::Sepia:
            // Clamped because white would give 0.393 + 0.769 + 0.189 = 1.351 in red.
            toned = {Mathf::Clamp01(0.393f * c.r + 0.769f * c.g + 0.189f * c.b),
                     Mathf::Clamp01(0.349f * c.r + 0.686f * c.g + 0.168f * c.b),
                     Mathf::Clamp01(0.272f * c.r + 0.534f * c.g + 0.131f * c.b), c.a};
            break;
        case ToneMode::Negative:
            toned = {1 - c.r, 1 - c.g, 1 - c.b, c.a};
            break;
        case ToneMode::None:
            break;
    }
    Color out = Color::Lerp(c, toned, toneLevel_);
    out.a = c.a;
    return out;
}

}  // namespace eng::ui
