/*
 * Writes one error line per call to the Physics2D log for a refused number; keeping the old value
 * is left to the setter that calls it.
 */
#include "platform/physics2d/limits_2d.h"

#include "platform/log/log.h"

namespace eng::physics2d {

void LogRefused(std::string_view owner, std::string_view what, float value) {
    log::Get("Physics2D")
        ->error("'{}': {} {} refused (not a finite number within range)", owner, what, value);
}

void LogRefused(std::string_view owner, std::string_view what, Vector2 value) {
    log::Get("Physics2D")
        ->error("'{}': {} ({}, {}) refused (not finite numbers within range)", owner, what, value.x,
                value.y);
}

}  // namespace eng::physics2d
