/*
 * Runs two endless tweens, a fade and a growth, on a clone of the image, so the source image
 * itself is never animated. Init has to come first, because On and Off do nothing without the
 * clone. On keeps both tween handles and Off kills them, with on_ making sure that a second On
 * does not start another pair.
 */
#include "foundation/util/image_scale_fade_loop_animation.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/reflect/registry.h"
#include "platform/tween/media_shortcuts.h"
#include "platform/tween/transform_shortcuts.h"
#include "platform/ui/image.h"

namespace Brevik::Util {

// The clone, the on_ flag and the tween handles stay at their defaults; with shared handles, Off
// on one component would stop the pulse of the other.
ImageScaleFadeLoopAnimation::ImageScaleFadeLoopAnimation(const ImageScaleFadeLoopAnimation& other)
    : eng::Behaviour(other), scale_(other.scale_), duration_(other.duration_) {}

void ImageScaleFadeLoopAnimation::Init(eng::ui::Image* image, float scale, float duration) {
    if (image == nullptr) return;
    auto* copy = eng::Object::Instantiate(image, image->transform()->parent());
    if (copy == nullptr) return;
    copy->gameObject()->SetActive(false);
    pulse_ = eng::Ref<eng::ui::Image>(copy);
    scale_ = scale;
    duration_ = duration;
}

void ImageScaleFadeLoopAnimation::On() {
    eng::ui::Image* pulse = pulse_.get();
    if (pulse == nullptr || on_) return;
    on_ = true;
    // The fade targets the image and the growth targets its transform, so each target is cleared
    // separately.
    eng::tween::DOKill(*pulse);
    eng::tween::DOKill(*pulse->transform());
    pulse->gameObject()->SetActive(true);
    // Off leaves the clone wherever the pulse stopped. Without resetting colour and scale, the
    // next On would loop from a half-faded, half-grown state.
    pulse->SetColor(eng::Color::white());
    pulse->transform()->SetLocalScale(eng::Vector3{1, 1, 1});
    fade_ = eng::tween::DOFade(*pulse, 0.0f, duration_)
                .SetLoops(-1, eng::tween::LoopType::Restart)
                .SetUpdate(true);
    // Same duration and loop type as the fade, so both start over together. From the scale of 1
    // set above, a scale_ of 2 ends each loop at double size.
    grow_ = eng::tween::DOScale(*pulse->transform(), scale_ * 1.0f, duration_)
                .SetLoops(-1, eng::tween::LoopType::Restart)
                .SetUpdate(true);
}

void ImageScaleFadeLoopAnimation::Off() {
    eng::ui::Image* pulse = pulse_.get();
    if (pulse == nullptr || !on_) return;
    on_ = false;
    fade_.Kill();
    grow_.Kill();
    pulse->gameObject()->SetActive(false);
}

void ImageScaleFadeLoopAnimation::OnDestroy() {
    Off();
}

void ImageScaleFadeLoopAnimation::Reflect(
    eng::reflect::TypeBuilder<ImageScaleFadeLoopAnimation>& t) {
    t.Field("scale", &ImageScaleFadeLoopAnimation::scale_)
        .Field("duration", &ImageScaleFadeLoopAnimation::duration_);
}

}  // namespace Brevik::Util

ENG_REFLECT_REGISTER_AS(Brevik::Util::ImageScaleFadeLoopAnimation, "ImageScaleFadeLoopAnimation")
