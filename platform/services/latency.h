#pragma once
// How long a local service takes to answer: at least `frames` Ticks and at least `seconds`
// of the Runtime's monotonic clock, whichever ends later. An answer never comes inside the
// call that asked for it, so `frames` below 1 counts as 1.
namespace eng::services {

struct Latency {
    int frames = 1;
    double seconds = 0;
};

}  // namespace eng::services
