#pragma once
// A network's full-screen advertisement without a reward. Load() asks for one; Show()
// plays it: opening, then closed, and `done` gets Finished (watched) or Skipped (closed
// early) after closed; Failed, with no event, when nothing is loaded. Used up once shown.
// Events come on the frame loop, never inside the call that caused them.
#include <string>

#include "platform/core/event.h"
#include "platform/services/ad_types.h"
#include "platform/services/rewarded_video.h"

namespace eng::services {

class InterstitialAd {
  public:
    virtual ~InterstitialAd() = default;

    virtual void Load(std::string unitId) = 0;
    virtual bool IsReady() const = 0;
    virtual void Show(ShowCompletion done = {}) = 0;

    Event<>& loaded() { return loaded_; }
    Event<std::string>& failedToLoad() { return failedToLoad_; }
    Event<>& opening() { return opening_; }
    Event<>& closed() { return closed_; }
    Event<>& leftApplication() { return leftApplication_; }

  protected:
    Event<> loaded_;
    Event<std::string> failedToLoad_;
    Event<> opening_;
    Event<> closed_;
    Event<> leftApplication_;
};

}  // namespace eng::services
