#pragma once
// Helpers of the older widget kit.
//  - AddChild: a child object under a parent, on the parent's layer (every object of the
//    new tree), at local (0, 0, 0) with scale 1; from a template or empty.
//  - FindCameraForLayer: the enabled camera whose culling mask holds the layer, the one
//    drawn last (highest depth) when several do; null for none or a layer outside 0..31.
//  - RegisterTypes: the kit's component names for templates ("WidgetPanel", "WidgetLabel",
//    "WidgetSprite", "WidgetTexture", "WidgetButton", "WidgetInput", "WidgetToggle",
//    "WidgetEventTrigger", "WidgetTweenPosition").
// Frame-loop only.
#include <string>

namespace eng {
class GameObject;
class GameObjectTemplate;
namespace camera {
class Camera;
}
}  // namespace eng

namespace eng::widgets {

GameObject* AddChild(GameObject& parent, const GameObjectTemplate& tpl);
GameObject* AddChild(GameObject& parent, const std::string& name = "GameObject");

camera::Camera* FindCameraForLayer(int layer);

void RegisterTypes();

}  // namespace eng::widgets
