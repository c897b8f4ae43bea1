/*
 * Builds tweens on a target's property from whatever accessors its type has. The concepts test for
 * getters and setters, the Write functions call the setter spelling that exists, and Shortcut
 * binds a held target and an accessor pair into a value tween that the current manager adopts. The
 * public templates choose the pair and leave the rest to Shortcut, apart from the DOFade overload
 * that takes ready-made functions.
 */
#pragma once
// Shortcuts for graphics, canvas groups, audio and widgets, by shape rather than by type:
// any type with color()/setColor(), alpha()/setAlpha(), volume()/setVolume(),
// value()/setValue() or fillAmount()/setFillAmount() (SetX spellings work too).
// A target derived from eng::Object is held by Ref (the tween dies quietly with it and
// Kill(target) finds it); any other target must outlive its tweens.
#include <concepts>
#include <functional>
#include <type_traits>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/tweener.h"

namespace eng::tween {

namespace detail {

// Getters are tested through a const T, so a type whose color() is not const does not match.
// Convertible results pass, so value() may return an int.
template <class T>
concept HasColorGetter = requires(const T& t) {
    { t.color() } -> std::convertible_to<Color>;
};
template <class T>
concept HasAlphaGetter = requires(const T& t) {
    { t.alpha() } -> std::convertible_to<float>;
};
template <class T>
concept HasVolumeGetter = requires(const T& t) {
    { t.volume() } -> std::convertible_to<float>;
};
template <class T>
concept HasValueGetter = requires(const T& t) {
    { t.value() } -> std::convertible_to<float>;
};
template <class T>
concept HasFillGetter = requires(const T& t) {
    { t.fillAmount() } -> std::convertible_to<float>;
};

// Makes a concept and its matching writer. The concept accepts either spelling; the writer tests
// again at compile time and prefers the lower-case one when both exist. Its name is pasted from
// Upper, so SetAlpha yields WriteSetAlpha.
#define ENG_TWEEN_SETTER(Name, Lower, Upper, Type) \
    template <class T>                             \
    concept Name = requires(T & t, Type v) {       \
        t.Lower(v);                                \
    }                                              \
    || requires(T & t, Type v) {                   \
        t.Upper(v);                                \
    };                                             \
    template <class T>                             \
    void Write##Upper(T& t, Type v) {              \
        if constexpr (requires { t.Lower(v); }) {  \
            t.Lower(v);                            \
        } else {                                   \
            t.Upper(v);                            \
        }                                          \
    }
ENG_TWEEN_SETTER(HasColorSetter, setColor, SetColor, Color)
ENG_TWEEN_SETTER(HasAlphaSetter, setAlpha, SetAlpha, float)
ENG_TWEEN_SETTER(HasVolumeSetter, setVolume, SetVolume, float)
ENG_TWEEN_SETTER(HasValueSetter, setValue, SetValue, float)
ENG_TWEEN_SETTER(HasFillSetter, setFillAmount, SetFillAmount, float)
#undef ENG_TWEEN_SETTER

// Holds the target safely when it is an Object, by pointer otherwise.
template <class T>
struct Holder {
    explicit Holder(T& t) {
        // The choice between ref and ptr is made at compile time, so T must be a complete type
        // here.
        if constexpr (std::is_base_of_v<Object, T>) {
            ref = Ref<T>(&t);
        } else {
            ptr = &t;
        }
    }
    // Shortcut's setter relies on null to skip a target that is gone. For a plain pointer the
    // result is never null and says nothing about the target's lifetime.
    T* get() const {
        if constexpr (std::is_base_of_v<Object, T>) {
            return ref.get();
        } else {
            return ptr;
        }
    }
    T& operator*() const {
        if constexpr (std::is_base_of_v<Object, T>) {
            return *ref;
        } else {
            return *ptr;
        }
    }
    // Falls back to nullptr_t so that Ref<T> is not instantiated for a type that is no Object.
    std::conditional_t<std::is_base_of_v<Object, T>, Ref<T>, std::nullptr_t> ref{};
    T* ptr = nullptr;
};

template <class V, class T, class Get, class Set>
Tweener Shortcut(T& target, Get get, Set set, V end, float duration) {
    // Both lambdas copy the holder, so the tween does not depend on this local one.
    Holder<T> h(target);
    TweenManager& m = TweenManager::Current();
    // Straight into the core's in-place call-backs: a std::function would allocate.
    Tweener tw(m.Adopt(m.New<ValueTweenCore<V>>([h, get] { return static_cast<V>(get(*h)); },
                                                [h, set](V v) {
                                                    if (T* t = h.get()) set(*t, v);
                                                },
                                                end, duration)));
    // Lets Kill(target) and the other calls by target find the tween; targets that are not Objects
    // have no such link.
    if constexpr (std::is_base_of_v<Object, T>) tw.SetTarget(target);
    return tw;
}

}  // namespace detail

template <class T>
concept ColorTweenable = detail::HasColorGetter<T> && detail::HasColorSetter<T>;
template <class T>
concept AlphaTweenable = detail::HasAlphaGetter<T> && detail::HasAlphaSetter<T>;
template <class T>
concept VolumeTweenable = detail::HasVolumeGetter<T> && detail::HasVolumeSetter<T>;
template <class T>
concept ValueTweenable = detail::HasValueGetter<T> && detail::HasValueSetter<T>;
template <class T>
concept FillTweenable = detail::HasFillGetter<T> && detail::HasFillSetter<T>;
// One accessor pair is enough; DOFade decides which wins when a type has several.
template <class T>
concept Fadeable = AlphaTweenable<T> || ColorTweenable<T> || VolumeTweenable<T>;

// Alpha over any getter and setter.
inline Tweener DOFade(std::function<float()> getter, std::function<void(float)> setter,
                      float endValue, float duration) {
    // No target is registered, and whatever the two functions refer to must live as long as the
    // tween.
    return TweenManager::Current().To<float>(std::move(getter), std::move(setter), endValue,
                                             duration);
}

// Fades the alpha (canvas groups), else the colour's alpha (graphics), else the volume (audio).
template <Fadeable T>
Tweener DOFade(T& target, float endValue, float duration) {
    // The order decides: a type with both alpha and colour fades by alpha and keeps its colour
    // untouched. The last branch needs no test, since Fadeable leaves only volume.
    if constexpr (AlphaTweenable<T>) {
        return detail::Shortcut<float>(
            target, [](T& t) { return t.alpha(); },
            [](T& t, float v) { detail::WriteSetAlpha(t, v); }, endValue, duration);
    } else if constexpr (ColorTweenable<T>) {
        return detail::Shortcut<float>(
            target, [](T& t) { return static_cast<Color>(t.color()).a; },
            [](T& t, float v) {
                // The colour is read afresh at each step and only its alpha replaced, so other
                // code may change r, g and b during the fade.
                Color c = t.color();
                c.a = v;
                detail::WriteSetColor(t, c);
            },
            endValue, duration);
    } else {
        return detail::Shortcut<float>(
            target, [](T& t) { return t.volume(); },
            [](T& t, float v) { detail::WriteSetVolume(t, v); }, endValue, duration);
    }
}

template <ColorTweenable T>
Tweener DOColor(T& target, Color endValue, float duration) {
    // Writes the whole colour, alpha included, so it competes with a DOFade that works through the
    // same colour.
    return detail::Shortcut<Color>(
        target, [](T& t) { return static_cast<Color>(t.color()); },
        [](T& t, Color c) { detail::WriteSetColor(t, c); }, endValue, duration);
}

template <VolumeTweenable T>
Tweener DOVolume(T& target, float endValue, float duration) {
    return detail::Shortcut<float>(
        target, [](T& t) { return t.volume(); },
        [](T& t, float v) { detail::WriteSetVolume(t, v); }, endValue, duration);
}

// Sliders and other widgets with a float value.
template <ValueTweenable T>
Tweener DOValue(T& target, float endValue, float duration) {
    // The cast lets a value() of another type, such as int, start a float tween.
    return detail::Shortcut<float>(
        target, [](T& t) { return static_cast<float>(t.value()); },
        [](T& t, float v) { detail::WriteSetValue(t, v); }, endValue, duration);
}

template <FillTweenable T>
Tweener DOFillAmount(T& target, float endValue, float duration) {
    // Nothing is clamped here: an ease such as OutBack can pass endValue for a moment, and any
    // limit is up to the target's setter.
    return detail::Shortcut<float>(
        target, [](T& t) { return t.fillAmount(); },
        [](T& t, float v) { detail::WriteSetFillAmount(t, v); }, endValue, duration);
}

}  // namespace eng::tween
