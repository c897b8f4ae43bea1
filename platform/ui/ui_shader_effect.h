#pragma once
// UIShaderEffect: the stand-in for a UI shader effect on the graphic of its object. While
// enabled it changes the drawn colour: toneMode Grayscale / Sepia / Negative mixed in by
// toneLevel (0 none, 1 full); the grey-out look is Grayscale at level 1. Switch it on and
// off with SetEnabled. toneLevel()/SetToneLevel are tweenable through getter/setter.
#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace eng::ui {

class UIShaderEffect : public Behaviour {
  public:
    enum class ToneMode { None, Grayscale, Sepia, Negative };

    UIShaderEffect() = default;
    UIShaderEffect(const UIShaderEffect&) = default;

    ToneMode toneMode() const { return toneMode_; }
    void SetToneMode(ToneMode m) { toneMode_ = m; }
    float toneLevel() const { return toneLevel_; }
    void SetToneLevel(float v) { toneLevel_ = Mathf::Clamp01(v); }

    // `c` as the effect draws it (unchanged while disabled or ToneMode::None).
    Color Apply(Color c) const;
    // The effect changes how its graphic looks right now.
    bool isEffective() const;

  private:
    ToneMode toneMode_ = ToneMode::Grayscale;
    float toneLevel_ = 1;
};

}  // namespace eng::ui
