/*
 * Tells the reflection registry how to read and write the animation components by property name,
 * and the resources kit how to build controllers and clips from JSON assets. Components are set
 * through their own setters, so a reflected value has the same side effects as a call in code,
 * while the particle modules are exposed field by field. RegisterTypes is the single way in.
 */
#include "platform/anim/anim_types.h"

#include <mutex>
#include <stdexcept>

#include "platform/reflect/registry.h"
#include "platform/resources/resources.h"

namespace eng::anim {

namespace {

using reflect::Registry;
using reflect::TypeBuilder;
using PS = ParticleSystem;

void RegisterAll() {
    Registry::Register<Animator>("Animator", [](TypeBuilder<Animator>& t) {
        t.Property("runtimeAnimatorController", &Animator::runtimeAnimatorController,
                   &Animator::SetRuntimeAnimatorController)
            .Property("speed", &Animator::speed, &Animator::SetSpeed)
            .Property("updateMode", &Animator::updateMode, &Animator::SetUpdateMode)
            .Property("keepAnimatorStateOnDisable", &Animator::keepAnimatorStateOnDisable,
                      &Animator::SetKeepAnimatorStateOnDisable);
    });
    Registry::Register<Animation>("Animation", [](TypeBuilder<Animation>& t) {
        // Neither order of setting clips and clip leaves two states of one name: SetClip adds its
        // clip only when the name is free, and SetClips replaces the clip of an existing state.
        t.Property("clips", &Animation::clips, &Animation::SetClips)
            .Property("clip", &Animation::clip, &Animation::SetClip)
            .Property("playAutomatically", &Animation::playAutomatically,
                      &Animation::SetPlayAutomatically)
            .Property("wrapMode", &Animation::wrapMode, &Animation::SetWrapMode);
    });
    Registry::Register<PS::MainModule>(
        "ParticleSystemMainModule", [](TypeBuilder<PS::MainModule>& t) {
            t.Field("duration", &PS::MainModule::duration)
                .Field("loop", &PS::MainModule::loop)
                .Field("startDelay", &PS::MainModule::startDelay)
                .Field("startLifetime", &PS::MainModule::startLifetime)
                .Field("simulationSpeed", &PS::MainModule::simulationSpeed)
                .Field("useUnscaledTime", &PS::MainModule::useUnscaledTime)
                .Field("playOnAwake", &PS::MainModule::playOnAwake)
                .Field("stopAction", &PS::MainModule::stopAction);
        });
    Registry::Register<PS::EmissionModule>("ParticleSystemEmissionModule",
                                           [](TypeBuilder<PS::EmissionModule>& t) {
                                               t.Field("enabled", &PS::EmissionModule::enabled);
                                           });
    // The casts spell out the full type of the const getters, which selects them among overloads
    // of the same name.
    Registry::Register<PS>("ParticleSystem", [](TypeBuilder<PS>& t) {
        t.Property("main", static_cast<const PS::MainModule& (PS::*)() const>(&PS::main),
                   &PS::SetMain)
            .Property("emission",
                      static_cast<const PS::EmissionModule& (PS::*)() const>(&PS::emission),
                      &PS::SetEmission);
    });
    Registry::Register<PlayableDirector>("PlayableDirector", [](TypeBuilder<PlayableDirector>& t) {
        t.Property("playOnAwake", &PlayableDirector::playOnAwake, &PlayableDirector::SetPlayOnAwake)
            .Property("extrapolationMode", &PlayableDirector::extrapolationMode,
                      &PlayableDirector::SetExtrapolationMode)
            .Property("timeUpdateMode", &PlayableDirector::timeUpdateMode,
                      &PlayableDirector::SetTimeUpdateMode);
    });

    Resources::RegisterLoader<AnimatorController>(
        {".controller.json"}, [](const AssetSource& source) {
            try {
                return AnimatorController::FromJson(source.ParseJson(), source.name());
            } catch (const std::invalid_argument& e) {
                // Puts the asset's origin in front of the message. Exceptions of other types pass
                // through unchanged.
                throw std::runtime_error(source.origin() + ": " + e.what());
            }
        });
    Resources::RegisterLoader<AnimationClip>({".anim.json"}, [](const AssetSource& source) {
        try {
            auto j = source.ParseJson();
            // AnimationClip::FromJson requires a name, so a file without one takes the asset's
            // name. The is_object test matters: on an array, the assignment would throw the JSON
            // library's own type error, which the catch below does not match.
            if (j.is_object() && !j.contains("name")) j["name"] = source.name();
            return std::make_shared<const AnimationClip>(AnimationClip::FromJson(j));
        } catch (const std::invalid_argument& e) {
            throw std::runtime_error(source.origin() + ": " + e.what());
        }
    });
}

}  // namespace

// A caller that arrives during registration waits until it is done. If RegisterAll throws, the
// flag stays unset and the next call runs it again from the start.
void RegisterTypes() {
    static std::once_flag once;
    std::call_once(once, RegisterAll);
}

}  // namespace eng::anim
