#include "app/ad_show_answer.h"

#include <utility>

namespace Brevik::Core {

bool AdShowAnswer::Begin(Done done, double deadline) {
    if (pending_) return false;
    done_ = std::move(done);
    deadline_ = deadline;
    ++show_;
    pending_ = true;
    return true;
}

bool AdShowAnswer::Answer(bool earned) {
    if (!pending_) return false;
    pending_ = false;
    // Taken out first: the call-back may start the next show.
    Done done = std::exchange(done_, nullptr);
    if (done) done(earned);
    return true;
}

}  // namespace Brevik::Core
