#pragma once
// AdShowAnswer: the one answer of an advertisement show. Begin keeps `done` and the time
// by which the show must have answered; the first Answer calls it and later ones do
// nothing, so a repeated or late network event never grants twice. Each Begin gets a new
// show number: events carry it and a stale one answers nothing. Frame-loop only.
#include <cstdint>
#include <functional>

namespace Brevik::Core {

class AdShowAnswer {
  public:
    using Done = std::function<void(bool)>;

    // False (and `done` kept out) while another show is pending.
    bool Begin(Done done, double deadline);
    bool pending() const { return pending_; }
    std::uint64_t show() const { return show_; }
    // True when it answered (the pending show of that number).
    bool Answer(bool earned);
    bool Answer(std::uint64_t show, bool earned) { return show == show_ && Answer(earned); }
    bool Expired(double now) const { return pending_ && now >= deadline_; }

  private:
    Done done_;
    double deadline_ = 0;
    std::uint64_t show_ = 0;
    bool pending_ = false;
};

}  // namespace Brevik::Core
