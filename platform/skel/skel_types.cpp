/*
 * Makes the two skeleton components known to the reflection registry and gives the resources kit a
 * loader for skeleton JSON. RegisterTypes runs the whole list once per process, and both
 * components pass through one shared field list, so they expose the same skeleton properties.
 */
#include "platform/skel/skel_types.h"

#include <mutex>
#include <stdexcept>

#include "platform/reflect/registry.h"
#include "platform/resources/resources.h"
#include "platform/skel/skeleton_animation.h"
#include "platform/skel/skeleton_graphic.h"
#include "platform/ui/ui_types.h"

namespace eng::skel {

namespace {

using reflect::Registry;
using reflect::TypeBuilder;

// Writes go through the component's setters, so a negative timeScale is refused here just as it is
// from code.
template <class T>
void SkeletonFields(TypeBuilder<T>& t) {
    t.Property("skeletonDataAsset", &T::skeletonDataAsset, &T::SetSkeletonDataAsset)
        .Property("initialSkinName", &T::initialSkinName, &T::SetInitialSkinName)
        .Property("startingAnimation", &T::startingAnimation, &T::SetStartingAnimation)
        .Property("startingLoop", &T::startingLoop, &T::SetStartingLoop)
        .Property("timeScale", &T::timeScale, &T::SetTimeScale)
        .Property("unscaledTime", &T::unscaledTime, &T::SetUnscaledTime)
        .Property("updateTiming", &T::updateTiming, &T::SetUpdateTiming);
}

void RegisterAll() {
    ui::RegisterTypes();  // Graphic, the base of SkeletonGraphic
    Registry::Register<SkeletonAnimation>(
        "SkeletonAnimation", [](TypeBuilder<SkeletonAnimation>& t) { SkeletonFields(t); });
    Registry::Register<SkeletonGraphic>("SkeletonGraphic", [](TypeBuilder<SkeletonGraphic>& t) {
        t.template Base<ui::Graphic>();
        SkeletonFields(t);
    });
    Resources::RegisterLoader<SkeletonDataAsset>({".skel.json"}, [](const AssetSource& source) {
        try {
            return SkeletonDataAsset::FromJson(source.ParseJson(), source.name());
        } catch (const std::invalid_argument& e) {
            // The parser's message names the skeleton but not where it came from, so the origin is
            // put in front.
            throw std::runtime_error(source.origin() + ": " + e.what());
        }
    });
}

}  // namespace

void RegisterTypes() {
    // If RegisterAll throws, call_once leaves the flag unset and the next call tries again.
    static std::once_flag once;
    std::call_once(once, RegisterAll);
}

}  // namespace eng::skel
