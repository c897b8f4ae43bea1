/*
 * Names the segments of a frame and formats their accumulated seconds as a text table, one row per
 * segment and a closing total.
 */
#include "platform/runtime/frame_profile.h"

#include <cstdio>

namespace eng {

const char* FrameSegmentName(FrameSegment segment) {
    // Indexed by the enum's value, so the order here must follow FrameSegment; a value outside the
    // range gives "?".
    static const char* const kNames[kFrameSegmentCount] = {
        "time",  "input",  "scene load", "fixed steps", "start",        "update",  "routines",
        "tasks", "posted", "tweens",     "late update", "end of frame", "destroy", "render"};
    const int i = static_cast<int>(segment);
    return i >= 0 && i < kFrameSegmentCount ? kNames[i] : "?";
}

double FrameProfile::total() const {
    double sum = 0;
    for (double s : seconds) sum += s;
    return sum;
}

std::string FrameProfile::Table() const {
    std::string out;
    char line[160];
    const double all = total();
    // Turns total seconds into microseconds per frame: 0.5 s over 100 frames is 0.5 * 10000 =
    // 5000. With no frames the column shows 0 instead of dividing by zero.
    const double perFrame = frames > 0 ? 1e6 / static_cast<double>(frames) : 0;
    for (int i = 0; i < kFrameSegmentCount; ++i) {
        // Shares are of the summed segments, and an all-zero profile prints 0.0 %. snprintf cuts a
        // row that would overrun the buffer.
        std::snprintf(line, sizeof line, "%-13s %10.3f ms %10.3f us/frame %6.1f %%\n",
                      FrameSegmentName(static_cast<FrameSegment>(i)), seconds[i] * 1e3,
                      seconds[i] * perFrame, all > 0 ? 100.0 * seconds[i] / all : 0.0);
        out += line;
    }
    std::snprintf(line, sizeof line, "%-13s %10.3f ms %10.3f us/frame (%lld frames)\n", "total",
                  all * 1e3, all * perFrame, static_cast<long long>(frames));
    out += line;
    return out;
}

}  // namespace eng
