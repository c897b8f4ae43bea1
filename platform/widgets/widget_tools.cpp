/*
 * Creates objects inside a widget tree, picks the camera that shows a layer, and registers the
 * kit's components with the reflection registry. Both ways of adding a child first create the
 * object under its parent and then run the same placement step, which resets the root's local
 * transform and spreads the parent's layer over the new subtree. Registration goes through a
 * once-only gate, so callers may ask for it repeatedly.
 */
#include "platform/widgets/widget_tools.h"

#include <functional>
#include <mutex>

#include "platform/camera/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/reflect/registry.h"
#include "platform/resources/game_object_template.h"
#include "platform/ui/ui_types.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/tween_position.h"
#include "platform/widgets/widget.h"

namespace eng::widgets {

namespace {

// Recurses through the whole subtree, so layers that a template stored on its nested objects are
// overwritten too.
void SetLayerDeep(GameObject& go, int layer) {
    go.SetLayer(layer);
    for (int i = 0; i < go.childCount(); ++i) SetLayerDeep(*go.GetChildObject(i), layer);
}

// Expects the child to be parented already, because the values it resets are relative to the
// parent. Only the child's own transform is reset; objects below it keep their local placement.
void Place(GameObject& child, GameObject& parent) {
    Transform* t = child.transform();
    t->SetLocalPosition(Vector3::zero());
    t->SetLocalRotation(Quaternion::identity());
    t->SetLocalScale(Vector3::one());
    SetLayerDeep(child, parent.layer());
}

void RegisterAll() {
    // The canvas kit's types go first because Widget names ui::Graphic as its base; Widget in turn
    // precedes the three types that build on it.
    ui::RegisterTypes();
    using reflect::Registry;
    using reflect::TypeBuilder;
    Registry::Register<Panel>("WidgetPanel", [](TypeBuilder<Panel>& t) {
        t.Property("depth", &Panel::depth, &Panel::SetDepth);
    });
    Registry::Register<Widget>("Widget", [](TypeBuilder<Widget>& t) {
        t.Base<ui::Graphic>()
            .Property("depth", &Widget::depth, &Widget::SetDepth)
            .Property("aspectMode", &Widget::aspectMode, &Widget::SetAspectMode)
            .Property("aspectRatio", &Widget::aspectRatio, &Widget::SetAspectRatio);
    });
    Registry::Register<Label>("WidgetLabel", [](TypeBuilder<Label>& t) {
        t.Base<Widget>()
            .Property("text", &Label::text, &Label::SetText)
            .Property("fontSize", &Label::fontSize, &Label::SetFontSize);
    });
    Registry::Register<Sprite>("WidgetSprite", [](TypeBuilder<Sprite>& t) {
        t.Base<Widget>()
            .Property("spriteName", &Sprite::spriteName, &Sprite::SetSpriteName)
            .Property("sprite", &Sprite::sprite, &Sprite::SetSprite);
    });
    Registry::Register<Texture>("WidgetTexture", [](TypeBuilder<Texture>& t) {
        t.Base<Widget>().Property("mainTexture", &Texture::mainTexture, &Texture::SetMainTexture);
    });
    Registry::Register<Button>("WidgetButton", [](TypeBuilder<Button>& t) {
        t.Property("isEnabled", &Button::isEnabled, &Button::SetIsEnabled);
    });
    Registry::Register<Input>("WidgetInput", [](TypeBuilder<Input>& t) {
        t.Property("value", &Input::value, &Input::SetValue)
            .Property("defaultText", &Input::defaultText, &Input::SetDefaultText);
    });
    Registry::Register<Toggle>("WidgetToggle", [](TypeBuilder<Toggle>& t) {
        t.Property("value", &Toggle::value, &Toggle::SetValue)
            .Property("isEnabled", &Toggle::isEnabled, &Toggle::SetIsEnabled);
    });
    Registry::Register<EventTrigger>("WidgetEventTrigger");
    Registry::Register<TweenPosition>("WidgetTweenPosition", [](TypeBuilder<TweenPosition>& t) {
        // These values are bound as plain members, not through a getter and setter pair as the
        // properties above are.
        t.Field("from", &TweenPosition::from)
            .Field("to", &TweenPosition::to)
            .Field("duration", &TweenPosition::duration)
            .Field("ignoreTimeScale", &TweenPosition::ignoreTimeScale);
    });
}

}  // namespace

GameObject* AddChild(GameObject& parent, const GameObjectTemplate& tpl) {
    GameObject* child = Instantiate(tpl, parent.transform());
    // A null result from Instantiate skips the placement and is passed on, so callers of this
    // overload must check for it.
    if (child) Place(*child, parent);
    return child;
}

GameObject* AddChild(GameObject& parent, const std::string& name) {
    GameObject* child = GameObject::CreateUI(name, parent.transform());
    Place(*child, parent);
    return child;
}

camera::Camera* FindCameraForLayer(int layer) {
    // Must come before the shift, which is undefined for a negative count or one of 32 and more.
    if (layer < 0 || layer > 31) return nullptr;
    // Shifts an unsigned 1 so that layer 31 can reach the top bit; layer 5 gives 32.
    const int bit = static_cast<int>(1u << static_cast<unsigned>(layer));
    camera::Camera* best = nullptr;
    for (camera::Camera* c : camera::Camera::allCameras()) {
        if (!c || !c->isActiveAndEnabled() || (c->cullingMask() & bit) == 0) continue;
        // The strict comparison keeps the first camera found when two share the highest depth.
        if (!best || c->depth() > best->depth()) best = c;
    }
    return best;
}

void RegisterTypes() {
    static std::once_flag once;
    // Concurrent callers wait here until the running registration ends; if it throws, the next
    // call tries again.
    std::call_once(once, RegisterAll);
}

}  // namespace eng::widgets
