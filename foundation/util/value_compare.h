#pragma once
// Assign-if-changed helpers: they store the new value and answer true only when it
// differs, so a caller refreshes a view only on a real change.
#include <concepts>
#include <memory>
#include <utility>

#include "platform/core/math.h"

namespace Brevik::Util {

class ValueCompare {
  public:
    // Exact float equality of all four components.
    static bool AssignColorIfChanged(eng::Color& variable, const eng::Color& value) {
        if (variable.r == value.r && variable.g == value.g && variable.b == value.b &&
            variable.a == value.a) {
            return false;
        }
        variable = value;
        return true;
    }

    template <class T>
    static bool AssignValueIfChanged(T& variable, T value) {
        if (variable == value) return false;
        variable = std::move(value);
        return true;
    }

    // For pointers and shared pointers: unchanged when both are null, or when both point
    // at the same object or at equal ones (for types with ==).
    template <class P>
    static bool AssignRefIfChanged(P& variable, P value) {
        if (variable == nullptr && value == nullptr) return false;
        if (variable != nullptr && value != nullptr) {
            if (variable == value) return false;
            if constexpr (std::equality_comparable<std::remove_cvref_t<decltype(*variable)>>) {
                if (*variable == *value) return false;
            }
        }
        variable = std::move(value);
        return true;
    }
};

}  // namespace Brevik::Util
