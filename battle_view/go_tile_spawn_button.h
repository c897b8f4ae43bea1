#pragma once
// GoTileSpawnButton: the board's tile-charge button. Shows the local side's tile count as
// "{0}/{1}" (the count in yellow at the limit) and the refill progress, its fill red while
// the creation-speed boost is on, pulses on a bonus charge, does nothing on a click, and
// stores the spawner's count and time when it goes.
#include <functional>
#include <string>

#include "platform/core/ref.h"
#include "platform/routine/mono_behaviour.h"
#include "platform/rx/subscription.h"

namespace eng::ui {
class Image;
class Text;
}  // namespace eng::ui

namespace Brevik {

class TileSpawner;

class GoTileSpawnButton : public eng::MonoBehaviour {
  public:
    // The spawner must outlive the button or be detached with Init(nullptr).
    void Init(TileSpawner* spawner, eng::ui::Text* countText, eng::ui::Image* progress);
    void Refresh();
    // Whether the creation-speed boost is on (the battle screen's widget).
    void SetCreationBoost(std::function<bool()> isOn) { creationBoost_ = std::move(isOn); }
    bool IsRed() const { return red_; }
    const std::string& CountText() const { return countText_; }
    int PulseCount() const { return pulses_; }

    void Update() override;
    void OnDestroy() override;

  private:
    TileSpawner* spawner_ = nullptr;
    eng::Ref<eng::ui::Text> text_;
    eng::Ref<eng::ui::Image> progress_;
    std::string countText_;
    int pulses_ = 0;
    bool red_ = false;
    std::function<bool()> creationBoost_;
    eng::rx::Subscription bonus_;
    eng::rx::Subscription count_;
};

}  // namespace Brevik
