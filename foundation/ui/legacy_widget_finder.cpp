/*
 * Null-tolerant helpers that put texts, click handlers and a temporary lock on widgets. Label and
 * input setters write to the widget itself, while the button and toggle setters go through
 * ChildLabel to a label below it. The header's templates turn numbers and objects into text first,
 * then end in these same setters.
 */
#include "foundation/ui/legacy_widget_finder.h"

#include <exception>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/log/log.h"
#include "platform/physics2d/box_collider_2d.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/widget.h"

namespace Brevik::Core::Legacy {

namespace {

std::shared_ptr<spdlog::logger> LegacyWidgetFinderLog() {
    return eng::log::Get("LegacyWidgetFinder");
}

eng::widgets::Label* ChildLabel(eng::Component& widget) {
    // Gives null both when there is no child of this name and when that child has no Label
    // component. The button and toggle setters then change nothing and, unlike for a null widget,
    // log nothing.
    eng::Transform* t = widget.transform()->Find("Label");
    return t ? t->gameObject()->GetComponent<eng::widgets::Label>() : nullptr;
}

}  // namespace

ButtonLock::ButtonLock(eng::widgets::Button* b) : button(b) {
    // The state before the lock is not stored, so a button that was already disabled is also
    // enabled by Dispose.
    if (b) b->SetIsEnabled(false);
}

void ButtonLock::Dispose() {
    if (eng::widgets::Button* b = button.get()) b->SetIsEnabled(true);
    // Emptying the reference makes a second Dispose do nothing, so an early call followed by the
    // destructor enables the button only once.
    button = {};
}

eng::widgets::Button* LegacyWidgetFinder::SetOnClick(eng::widgets::Button* button,
                                                     std::function<void()> callback) {
    if (!button) {
        LegacyWidgetFinderLog()->error("btn is null");
        return nullptr;
    }
    button->onClick().Set(std::move(callback));
    return button;
}

eng::widgets::Sprite* LegacyWidgetFinder::SetOnClick(eng::widgets::Sprite* sprite,
                                                     std::function<void()> callback) {
    if (!sprite) {
        LegacyWidgetFinderLog()->error("sprite is null");
        return nullptr;
    }
    eng::GameObject* go = sprite->gameObject();
    // A collider already present is kept, whatever its shape or size. A new box takes the sprite's
    // width and height as they are now.
    if (!go->GetComponent<eng::physics2d::Collider2D>())
        go->AddComponent<eng::physics2d::BoxCollider2D>()->SetSize(
            {sprite->width(), sprite->height()});
    auto* trigger = go->GetComponent<eng::widgets::EventTrigger>();
    if (!trigger) trigger = go->AddComponent<eng::widgets::EventTrigger>();
    trigger->onClick().Set(std::move(callback));
    return sprite;
}

void LegacyWidgetFinder::SetText(eng::widgets::Label* label, std::string_view text) {
    if (!label) {
        LegacyWidgetFinderLog()->error("lbl is null {}", text);
        return;
    }
    label->SetText(std::string(text));
}

void LegacyWidgetFinder::SetText(eng::widgets::Label* label, int value) {
    // The temporary string lives until the whole call ends, so the view stays valid while the
    // label overload copies it.
    SetText(label, std::string_view(std::to_string(value)));
}

void LegacyWidgetFinder::SetText(eng::widgets::Input* input, std::string_view text) {
    if (!input) {
        LegacyWidgetFinderLog()->error("input is null {}", text);
        return;
    }
    input->SetValue(std::string(text));
}

void LegacyWidgetFinder::SetDefaultText(eng::widgets::Input* input, std::string_view text) {
    if (!input) {
        LegacyWidgetFinderLog()->error("input is null {}", text);
        return;
    }
    input->SetDefaultText(std::string(text));
}

void LegacyWidgetFinder::SetText(eng::widgets::Button* button, std::string_view text) {
    if (!button) {
        LegacyWidgetFinderLog()->error("btn is null {}", text);
        return;
    }
    if (auto* label = ChildLabel(*button)) label->SetText(std::string(text));
}

void LegacyWidgetFinder::SetText(eng::widgets::Toggle* toggle, std::string_view text) {
    if (!toggle) {
        LegacyWidgetFinderLog()->error("toggle is null {}", text);
        return;
    }
    if (auto* label = ChildLabel(*toggle)) label->SetText(std::string(text));
}

std::string LegacyWidgetFinder::Format(std::string_view format,
                                       std::span<const eng::codec::FormatArg> args) {
    try {
        return eng::codec::FormatArgs(eng::codec::Culture::Invariant(), format, args);
    } catch (const std::exception& e) {
        // A bad format from data shows as it stands rather than stopping the screen.
        LegacyWidgetFinderLog()->error("bad format \"{}\": {}", format, e.what());
        return std::string(format);
    }
}

}  // namespace Brevik::Core::Legacy
