/*
 * Holds weak Refs to toggles and switches them so that one at most stays on. RegisterToggle ends
 * in EnsureValidState when the group is active, and Toggle::Set calls NotifyToggleOn, which
 * switches the others off through their own setters and so re-enters this group. Those setters can
 * run listeners, so the loops that switch toggles walk copies of the list and recheck each Ref
 * before use.
 */
#include "platform/ui/toggle_group.h"

#include <algorithm>

#include "platform/ui/toggle.h"

namespace eng::ui {

// The copy's list starts empty; toggles enter it through RegisterToggle.
ToggleGroup::ToggleGroup(const ToggleGroup& other)
    : Behaviour(other), allowSwitchOff_(other.allowSwitchOff_) {}

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (auto& t : toggles_)
        if (Toggle* p = t.get()) out.push_back(p);
    return out;
}

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
    for (auto& t : toggles_)
        if (t.get() == &toggle) return;
    toggles_.emplace_back(&toggle);
    if (isActiveAndEnabled()) EnsureValidState();
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return !t || t.get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
    // Listeners may destroy toggles of the group as we go.
    std::vector<Ref<Toggle>> others;
    for (Toggle* t : toggles())
        if (t != &toggle) others.emplace_back(t);
    for (auto& r : others) {
        Toggle* t = r.get();
        if (!t) continue;
        if (sendCallback) {
            t->SetIsOn(false);
        } else {
            t->SetIsOnWithoutNotify(false);
        }
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    for (Toggle* t : toggles())
        if (t->isOn()) return true;
    return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles())
        if (t->isOn()) out.push_back(t);
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    auto on = ActiveToggles();
    return on.empty() ? nullptr : on.front();
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool old = allowSwitchOff_;
    // With switching off disallowed, Toggle::Set would turn the last toggle back on, as no other
    // is on by then.
    allowSwitchOff_ = true;
    // Listeners may destroy toggles or the group as we go.
    Ref<ToggleGroup> me(this);
    for (auto& r : Snapshot()) {
        if (Toggle* t = r.get()) {
            if (sendCallback) {
                t->SetIsOn(false);
            } else {
                t->SetIsOnWithoutNotify(false);
            }
        }
        if (!me) return;
    }
    allowSwitchOff_ = old;
}

std::vector<Ref<Toggle>> ToggleGroup::Snapshot() const {
    std::vector<Ref<Toggle>> out;
    out.reserve(toggles_.size());
    for (auto& t : toggles_)
        if (t) out.push_back(t);
    return out;
}

void ToggleGroup::EnsureValidState() {
    // Switching runs listeners, which may destroy toggles or the group.
    Ref<ToggleGroup> me(this);
    auto all = Snapshot();
    if (!allowSwitchOff_ && !AnyTogglesOn() && !all.empty()) {
        Ref<Toggle> front = all.front();
        front->SetIsOn(true);
        if (!me) return;
        // Toggle::Set skips the group while the toggle or the group is inactive, so the others are
        // switched off here. If it did not skip, they are already off and their Set returns at
        // once.
        if (Toggle* f = front.get()) NotifyToggleOn(*f);
        if (!me) return;
    }
    // Collected afresh, since listeners may have changed the list or the states. The first in
    // registration order stays on: with toggles 0, 2 and 3 on, 2 and 3 go off.
    std::vector<Ref<Toggle>> on;
    for (auto& r : Snapshot())
        if (r->isOn()) on.push_back(r);
    for (size_t i = 1; i < on.size(); ++i) {
        if (Toggle* t = on[i].get()) t->SetIsOn(false);
        if (!me) return;
    }
}

}  // namespace eng::ui
