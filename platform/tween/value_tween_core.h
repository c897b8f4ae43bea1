#pragma once
// Internal: the core of a value tween (getter, setter, start, end) for any value type with
// +, − and * float, plus int (rounded). A startup hook lets shortcuts adjust the values
// read at startup (shortest rotation, paths). From runs the same start-up as a forward
// tween (relative end, hook), then swaps the ends.
#include <cmath>
#include <concepts>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

#include "platform/core/math.h"
#include "platform/tween/tween_core.h"
#include "platform/tween/tween_pool.h"

namespace eng::tween {

template <class T>
concept Tweenable = std::integral<T> || requires(T a, T b, float f) {
    { a + b } -> std::convertible_to<T>;
    { a - b } -> std::convertible_to<T>;
    { a* f } -> std::convertible_to<T>;
};

namespace detail {

template <class T>
struct ValueOps {
    static T At(const T& base, const T& change, float e) { return base + change * e; }
    static T Snap(const T& v) {
        if constexpr (std::is_floating_point_v<T>) {
            return std::round(v);
        } else if constexpr (std::is_same_v<T, Vector2>) {
            return {std::round(v.x), std::round(v.y)};
        } else if constexpr (std::is_same_v<T, Vector3>) {
            return {std::round(v.x), std::round(v.y), std::round(v.z)};
        } else {
            return v;
        }
    }
};

template <std::integral T>
struct ValueOps<T> {
    static T At(T base, T change, float e) {
        return static_cast<T>(base + static_cast<T>(std::lround(static_cast<double>(change) * e)));
    }
    static T Snap(T v) { return v; }
};

// The non-template part a Tweener handle talks to.
class TweenerCore : public TweenCore {
  public:
    explicit TweenerCore(TweenManager& manager) : TweenCore(manager, false) {}
    // Turns the tween round: the target jumps to the end value (or current + end value
    // when relative) and tweens back to where it was.
    virtual void From(bool isRelative) = 0;
    bool relative = false;
    bool snapping = false;
    bool isFrom = false;
};

template <class T>
class ValueTweenCore final : public TweenerCore {
  public:
    using Getter = InlineFunction<T()>;
    using Setter = InlineFunction<void(T)>;

    ValueTweenCore(TweenManager& manager, Getter g, Setter s, T end, float dur)
        : TweenerCore(manager), endValue(end), setter(std::move(s)), getter(std::move(g)) {
        duration = dur > 0 ? dur : 0;
    }

    void From(bool isRelative) override {
        if (moved || !active) return;
        if (safeMode() && !TargetAlive()) {
            DropQuietly("target destroyed");
            return;
        }
        try {
            relative = isRelative;
            if (!startupDone) {
                Startup();
                startupDone = true;
                if (duration <= 0 && loops < 0) loops = 1;
            }
            std::swap(startValue, endValue);
            changeValue = static_cast<T>(endValue - startValue);
            isFrom = true;
            if (setter) setter(snapping ? ValueOps<T>::Snap(startValue) : startValue);
        } catch (const std::exception&) {
            if (!safeMode()) throw;
            DropQuietly("error in From");
        }
    }

    // What every step reads comes first (the values, then the setter); the getter and
    // the hook serve the start-up only.
    T startValue{};
    T endValue{};
    T changeValue{};
    Setter setter;
    Getter getter;
    InlineFunction<void(ValueTweenCore&)> startupHook;

  protected:
    bool Startup() override {
        startValue = getter();
        if (relative) endValue = static_cast<T>(startValue + endValue);
        if (startupHook) startupHook(*this);
        changeValue = static_cast<T>(endValue - startValue);
        return true;
    }

    void Render(int cycle, float /*from*/, float to, UpdateMode /*mode*/) override {
        float r = duration > 0 ? to / duration : 1.0f;
        float e = EaseRatio(r);
        T v;
        if (loopType == LoopType::Incremental && cycle > 0) {
            T base = ValueOps<T>::At(startValue, changeValue, static_cast<float>(cycle));
            v = ValueOps<T>::At(base, changeValue, e);
        } else {
            v = ValueOps<T>::At(startValue, changeValue, e);
        }
        setter(snapping ? ValueOps<T>::Snap(v) : v);
    }
};

}  // namespace detail
}  // namespace eng::tween
