#pragma once
// FrameProfile: time spent in each segment of Runtime::Tick, summed over the frames it was
// attached for (Runtime::SetProfile). Measured on a steady clock; costs one clock read per
// segment while attached and nothing otherwise.
#include <array>
#include <cstdint>
#include <string>

namespace eng {

enum class FrameSegment {
    Time,
    Input,
    SceneLoad,
    FixedSteps,
    Start,
    Update,
    Routines,
    Tasks,
    Posted,
    Tweens,
    LateUpdate,
    EndOfFrame,
    Destroy,
    Render,
};
inline constexpr int kFrameSegmentCount = 14;
const char* FrameSegmentName(FrameSegment segment);

struct FrameProfile {
    std::array<double, kFrameSegmentCount> seconds{};
    std::int64_t frames = 0;

    double total() const;
    double operator[](FrameSegment s) const { return seconds[static_cast<int>(s)]; }
    void Clear() { *this = FrameProfile{}; }
    // One line per segment: name, total ms, µs per frame, share of the total.
    std::string Table() const;
};

}  // namespace eng
