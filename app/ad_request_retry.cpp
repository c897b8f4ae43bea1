/*
 * Doubling back-off held in two numbers, the next wait and the due time; a negative due time means
 * that nothing is scheduled.
 */
#include "app/ad_request_retry.h"

#include <algorithm>

namespace Brevik::Core {

void AdRequestRetry::Configure(double first, double max) {
    first_ = first;
    max_ = std::max(max, first);
    wait_ = first_;
}

void AdRequestRetry::Loaded() {
    wait_ = first_;
    due_ = -1;
}

double AdRequestRetry::Failed(double now) {
    const double wait = wait_;
    due_ = now + wait;
    // With 5 and 300 the returned waits run 5, 10, 20, 40, 80, 160, 300, 300.
    wait_ = std::min(wait_ * 2, max_);
    return wait;
}

bool AdRequestRetry::Due(double now) {
    if (due_ < 0 || now < due_) return false;
    due_ = -1;
    return true;
}

}  // namespace Brevik::Core
