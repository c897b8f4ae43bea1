#pragma once
// A wait object over a group of routines: they are started one after another on the
// run's global routine host (which outlives scene changes), `interval` seconds of scaled
// time apart when the interval is above 0 (all in the same frame otherwise), and the wait
// is over once every one of them has ended. A routine that ends by an exception counts as
// ended (the failure is logged). An empty group is over at once.
#include <memory>
#include <vector>

#include "platform/routine/custom_yield_instruction.h"
#include "platform/routine/routine.h"

namespace Brevik::Util {

class WaitForAll : public eng::CustomYieldInstruction {
  public:
    // Needs a Runtime on the thread (std::logic_error otherwise).
    WaitForAll(std::vector<eng::Routine> routines, float interval);

    bool keepWaiting() override;

    int total() const { return total_; }
    int finished() const { return progress_->finished; }

  private:
    struct Progress {
        int finished = 0;
    };
    static eng::Routine Starter(std::vector<eng::Routine> routines, float interval,
                                std::shared_ptr<Progress> progress);
    static eng::Routine Wrapper(eng::Routine routine, std::shared_ptr<Progress> progress);

    int total_;
    std::shared_ptr<Progress> progress_;
};

}  // namespace Brevik::Util
