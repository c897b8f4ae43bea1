#pragma once
// CanvasGroup: alpha, interactability and raycast blocking for a subtree. Groups combine
// down the parents (alpha multiplies; interactable and blocksRaycasts are and-ed) until a
// group with ignoreParentGroups. blocksRaycasts=false lets taps pass through the subtree
// to whatever lies behind; interactable=false makes selectables in it ignore input.
// alpha()/SetAlpha fit the tween kit's fade shortcut.
#include "platform/core/behaviour.h"
#include "platform/ui/canvas_raycast_filter.h"

namespace eng {
class GameObject;
}

namespace eng::ui {

class CanvasGroup : public Behaviour, public ICanvasRaycastFilter {
  public:
    CanvasGroup() = default;
    CanvasGroup(const CanvasGroup&) = default;

    float alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = Mathf::Clamp01(a); }
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool v) { ignoreParentGroups_ = v; }

    bool IsRaycastLocationValid(Vector2) const override { return blocksRaycasts_; }

    // Combined state of the enabled groups on `go` and its parents.
    static float CombinedAlpha(const GameObject& go);
    static bool GroupsAllowInteraction(const GameObject& go);
    static bool GroupsAllowRaycasts(const GameObject& go);

  private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace eng::ui
