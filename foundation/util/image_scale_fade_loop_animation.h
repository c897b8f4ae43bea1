#pragma once
// ImageScaleFadeLoopAnimation: an endless pulse on a copy of an image: the copy grows to
// `scale` times its size while it fades out over `duration` seconds, and starts over.
// Runs on unscaled time, so a paused game still pulses. On and Off are idempotent;
// destroying the component turns it off.
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_builder.h"
#include "platform/tween/tweener.h"

namespace eng::ui {
class Image;
}

namespace Brevik::Util {

class ImageScaleFadeLoopAnimation : public eng::Behaviour {
  public:
    static constexpr float kDefaultScale = 2.0f;
    static constexpr float kDefaultDuration = 1.0f;

    ImageScaleFadeLoopAnimation() = default;
    // Settings only; the copy has no pulse image until its own Init.
    ImageScaleFadeLoopAnimation(const ImageScaleFadeLoopAnimation& other);
    ImageScaleFadeLoopAnimation& operator=(const ImageScaleFadeLoopAnimation&) = delete;

    // Copies the image under the same parent, hidden. Nothing when the image is missing.
    void Init(eng::ui::Image* image, float scale = kDefaultScale,
              float duration = kDefaultDuration);
    void On();
    void Off();
    bool IsOn() const { return on_; }
    eng::ui::Image* PulseImage() const { return pulse_.get(); }

    void OnDestroy() override;

    static void Reflect(eng::reflect::TypeBuilder<ImageScaleFadeLoopAnimation>& t);

  private:
    eng::Ref<eng::ui::Image> pulse_;
    bool on_ = false;
    float scale_ = kDefaultScale;
    float duration_ = kDefaultDuration;
    eng::tween::Tweener fade_;
    eng::tween::Tweener grow_;
};

}  // namespace Brevik::Util
