#pragma once
// LegacyWidgetFinder: sets texts and click handlers on the older widget kit's widgets.
// Each operation checks its widget first; a missing one logs its error (with the text,
// for the text setters) and changes nothing. ButtonLock keeps a kit button disabled for
// the length of a scope and enables it again when disposed (or destroyed), whatever
// happened in between; a button gone meanwhile is simply let go. Frame-loop only.
#include <array>
#include <functional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "platform/codec/culture_format.h"
#include "platform/core/ref.h"

namespace eng::widgets {
class Button;
class Input;
class Label;
class Sprite;
class Toggle;
}  // namespace eng::widgets

namespace Brevik::Core::Legacy {

class ButtonLock {
  public:
    explicit ButtonLock(eng::widgets::Button* button);
    ~ButtonLock() { Dispose(); }
    ButtonLock(ButtonLock&& other) noexcept : button(std::move(other.button)) { other.button = {}; }
    ButtonLock& operator=(ButtonLock&&) = delete;
    ButtonLock(const ButtonLock&) = delete;
    ButtonLock& operator=(const ButtonLock&) = delete;

    void Dispose();

  private:
    eng::Ref<eng::widgets::Button> button;
};

class LegacyWidgetFinder {
  public:
    static eng::widgets::Button* SetOnClick(eng::widgets::Button* button,
                                            std::function<void()> callback);
    // Makes the sprite clickable: a 2D box collider of its size when it has none, and the
    // kit's event trigger, whose click call-backs become this one.
    static eng::widgets::Sprite* SetOnClick(eng::widgets::Sprite* sprite,
                                            std::function<void()> callback);

    static void SetText(eng::widgets::Label* label, std::string_view text);
    static void SetText(eng::widgets::Label* label, int value);
    static void SetText(eng::widgets::Input* input, std::string_view text);
    static void SetDefaultText(eng::widgets::Input* input, std::string_view text);
    // The label on the widget's child "Label".
    static void SetText(eng::widgets::Button* button, std::string_view text);
    static void SetText(eng::widgets::Toggle* toggle, std::string_view text);

    // Formatted first ("{0}" placeholders, invariant numbers).
    template <class W, class... Args>
    static void SetTextFormat(W* widget, std::string_view format, const Args&... args) {
        const std::array<eng::codec::FormatArg, sizeof...(Args)> list{
            eng::codec::FormatArg(args)...};
        SetText(widget, std::string_view(Format(format, list)));
    }
    // An object's text form.
    template <class W, class T>
    static void SetTextOf(W* widget, const T& value) {
        std::ostringstream out;
        out << value;
        SetText(widget, std::string_view(out.str()));
    }

    static ButtonLock LockButton(eng::widgets::Button* button) { return ButtonLock(button); }

  private:
    static std::string Format(std::string_view format, std::span<const eng::codec::FormatArg> args);
};

}  // namespace Brevik::Core::Legacy
