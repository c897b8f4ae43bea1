#pragma once
// A network's rewarded video: one instance per network, loaded one advertisement at a
// time. Load() asks for one; loaded or failedToLoad tells how it went. Show() plays the
// loaded one: opening, started, then rewarded only when the viewer watched to the end,
// then closed; `done` gets the ShowResult right after closed. Showing with nothing loaded
// answers Failed with no event. A shown advertisement is used up: IsReady() stays false
// until the next Load() has an answer. Events and answers come on the frame loop, never
// inside the call that caused them.
#include <functional>
#include <string>

#include "platform/core/event.h"
#include "platform/services/ad_types.h"

namespace eng::services {

using ShowCompletion = std::function<void(ShowResult)>;

class RewardedVideo {
  public:
    virtual ~RewardedVideo() = default;

    virtual void Load(std::string unitId) = 0;
    virtual bool IsReady() const = 0;
    virtual void Show(ShowCompletion done = {}) = 0;

    Event<>& loaded() { return loaded_; }
    Event<std::string>& failedToLoad() { return failedToLoad_; }  // the network's message
    Event<>& opening() { return opening_; }
    Event<>& started() { return started_; }
    Event<AdReward>& rewarded() { return rewarded_; }
    Event<>& closed() { return closed_; }
    Event<>& leftApplication() { return leftApplication_; }

  protected:
    Event<> loaded_;
    Event<std::string> failedToLoad_;
    Event<> opening_;
    Event<> started_;
    Event<AdReward> rewarded_;
    Event<> closed_;
    Event<> leftApplication_;
};

}  // namespace eng::services
