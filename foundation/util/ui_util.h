#pragma once
// UiUtil: texts set with the language font fix-up first (plain values, system texts by key,
// formatted), and actions wired so that a second call replaces the first: the run-time
// listeners go, the template's own (persistent) listeners stay. Frame-loop only.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include "data/game_define.h"
#include "data/localize_manager.h"

namespace eng::ui {
class Button;
class Image;
class Text;
class Toggle;
}  // namespace eng::ui

namespace Brevik::Util {

class ButtonLongPress;

class UiUtil {
  public:
    static void SetText(eng::ui::Text* text, std::string_view value);
    static void SetText(eng::ui::Text* text, const char* value) {
        SetText(text, std::string_view(value ? value : ""));
    }
    static void SetText(eng::ui::Text* text, const std::string& value) {
        SetText(text, std::string_view(value));
    }
    template <class V>
    requires(!std::is_convertible_v<V, std::string_view> &&
             !std::is_same_v<V, GameDefine::TextKey>) static void SetText(eng::ui::Text* text,
                                                                          const V& value) {
        std::ostringstream out;
        out << value;
        SetText(text, std::string_view(out.str()));
    }
    static void SetText(eng::ui::Text* text, GameDefine::TextKey key);
    template <class... Args>
    requires(sizeof...(Args) > 0) static void SetText(eng::ui::Text* text, GameDefine::TextKey key,
                                                      const Args&... args) {
        if (!text) return;
        FixFont(text);
        Apply(text, Localize().FormatSystemText(key, args...));
    }
    static void SetCachedText(eng::ui::Text* text, GameDefine::TextKey key);
    // The cached text of CLOSE, without the font fix-up.
    static void SetCloseText(eng::ui::Text* text);
    // The text of the child "Text" under the button.
    template <class V>
    static void SetText(eng::ui::Button* button, const V& value) {
        SetText(ButtonText(button), value);
    }

    static void SetOnClick(eng::ui::Button* button, std::function<void()> action);
    static void SetOnClick(eng::ui::Toggle* toggle, std::function<void(bool)> action);
    static void SetOnLongPress(ButtonLongPress* button, std::function<void()> action);
    static void SetImageSize(eng::ui::Image* image, float width, float height);

  private:
    static LocalizeManager& Localize();
    static void FixFont(eng::ui::Text* text);
    static void Apply(eng::ui::Text* text, std::string value);
    static eng::ui::Text* ButtonText(eng::ui::Button* button);
};

}  // namespace Brevik::Util
