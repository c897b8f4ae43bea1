#pragma once
// ToggleGroup: at most one of its toggles is on; unless allowSwitchOff, exactly one (when
// it has any enabled toggle): turning one on turns the others off, and the one that is on
// cannot be switched off by a tap. EnsureValidState (run on enable and on registration)
// keeps the first toggle that is on, or turns the first one on. A toggle's listener may
// destroy other toggles or the group itself while the group switches them: the group stops.
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace eng::ui {

class Toggle;

class ToggleGroup : public Behaviour {
  public:
    ToggleGroup() = default;
    ToggleGroup(const ToggleGroup& other);

    bool allowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool v) { allowSwitchOff_ = v; }

    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    // Turns the others off (without notifying them when sendCallback is false).
    void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    void SetAllTogglesOff(bool sendCallback = true);
    void EnsureValidState();
    std::vector<Toggle*> toggles() const;

    void Start() override { EnsureValidState(); }
    void OnEnable() override { EnsureValidState(); }

  private:
    // The live toggles, held weakly while listeners run.
    std::vector<Ref<Toggle>> Snapshot() const;
    bool allowSwitchOff_ = false;
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace eng::ui
