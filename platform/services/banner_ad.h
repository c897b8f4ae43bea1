#pragma once
// A network's banner: Load() places one (hidden until Show), Show/Hide toggle it, Destroy
// removes it (Load places a new one). loaded / failedToLoad come on the frame loop.
#include <string>

#include "platform/core/event.h"
#include "platform/services/ad_types.h"

namespace eng::services {

class BannerAd {
  public:
    virtual ~BannerAd() = default;

    virtual void Load(std::string unitId, BannerPosition position) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
    // Loaded, shown and not destroyed.
    virtual bool isVisible() const = 0;

    Event<>& loaded() { return loaded_; }
    Event<std::string>& failedToLoad() { return failedToLoad_; }

  protected:
    Event<> loaded_;
    Event<std::string> failedToLoad_;
};

}  // namespace eng::services
