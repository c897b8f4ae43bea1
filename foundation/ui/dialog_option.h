#pragma once
// DialogOption: the flags a dialog is opened with (the managers read them).
#include <cstdint>

namespace Brevik::Core::Dialog {

enum class DialogOption : std::int32_t {
    NONE = 0,
    CLOSE_ALL_DLG = 1,
    STOP_TIME_SCAIL = 2,
    BLACK_MASK = 4,
    NO_MASK = 8,
    OUT_SIDE_TOUCH_NOT_CLOSE = 16,
};

constexpr DialogOption operator|(DialogOption a, DialogOption b) {
    return static_cast<DialogOption>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr bool HasOption(DialogOption value, DialogOption flag) {
    return (static_cast<std::int32_t>(value) & static_cast<std::int32_t>(flag)) ==
           static_cast<std::int32_t>(flag);
}

}  // namespace Brevik::Core::Dialog
