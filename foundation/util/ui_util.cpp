/*
 * Small null-tolerant setters for widgets. The text setters fix the font, fetch or build the
 * string, then pass it to Apply, which does no null check of its own, so each caller tests the
 * pointer first. The action setters clear the run-time listeners before adding the new one.
 */
#include "foundation/util/ui_util.h"

#include "data/game_context.h"
#include "foundation/ui/button_long_press.h"
#include "foundation/util/game_util.h"
#include "platform/core/game_object.h"
#include "platform/core/rect_transform.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace Brevik::Util {

LocalizeManager& UiUtil::Localize() {
    return GameContext::LocalizeManager();
}

// Run before the text is assigned in the setters that use it.
void UiUtil::FixFont(eng::ui::Text* text) {
    GameUtil::SetFontForLanguage(text);
}

void UiUtil::Apply(eng::ui::Text* text, std::string value) {
    text->SetText(std::move(value));
}

void UiUtil::SetText(eng::ui::Text* text, std::string_view value) {
    if (!text) return;
    FixFont(text);
    Apply(text, std::string(value));
}

void UiUtil::SetText(eng::ui::Text* text, GameDefine::TextKey key) {
    if (!text) return;
    FixFont(text);
    Apply(text, Localize().GetSystemText(key));
}

void UiUtil::SetCachedText(eng::ui::Text* text, GameDefine::TextKey key) {
    if (!text) return;
    FixFont(text);
    Apply(text, Localize().GetCachedSystemText(key));
}

void UiUtil::SetCloseText(eng::ui::Text* text) {
    if (!text) return;
    Apply(text, Localize().GetCachedSystemText(GameDefine::TextKey::CLOSE));
}

// Gives null for a null button, one without an object, a missing child or a child without a text
// component; the button overload of SetText passes that on and nothing happens.
eng::ui::Text* UiUtil::ButtonText(eng::ui::Button* button) {
    if (!button || !button->gameObject()) return nullptr;
    eng::Transform* t = button->gameObject()->transform()->Find("Text");
    return t ? t->gameObject()->GetComponent<eng::ui::Text>() : nullptr;
}

void UiUtil::SetOnClick(eng::ui::Button* button, std::function<void()> action) {
    if (!button) return;
    // Clearing first keeps repeated calls from stacking actions; an empty action just clears.
    button->onClick().RemoveAllListeners();
    if (action) button->onClick().AddListener(std::move(action));
}

void UiUtil::SetOnClick(eng::ui::Toggle* toggle, std::function<void(bool)> action) {
    if (!toggle) return;
    toggle->onValueChanged().RemoveAllListeners();
    if (action) toggle->onValueChanged().AddListener(std::move(action));
}

void UiUtil::SetOnLongPress(ButtonLongPress* button, std::function<void()> action) {
    if (!button) return;
    button->onLongPress().RemoveAllListeners();
    if (action) button->onLongPress().AddListener(std::move(action));
}

void UiUtil::SetImageSize(eng::ui::Image* image, float width, float height) {
    // The object is checked too, since the rect transform is reached through it.
    if (!image || !image->gameObject()) return;
    if (auto* rect = image->gameObject()->rectTransform()) rect->SetSizeDelta({width, height});
}

}  // namespace Brevik::Util
