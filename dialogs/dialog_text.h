#pragma once
// A text used as a format: filled with its arguments, or, when it does not fit them,
// shown as it stands with the mismatch logged under the text's name (never its content).
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "platform/codec/format.h"

namespace Brevik::Dialogs {

std::string FormatOrAsIsArgs(std::string_view format, std::span<const eng::codec::FormatArg> args,
                             std::string_view source);

template <class A>
std::string FormatOrAsIs(std::string_view format, const A& a, std::string_view source) {
    const std::array<eng::codec::FormatArg, 1> list{eng::codec::FormatArg(a)};
    return FormatOrAsIsArgs(format, list, source);
}

template <class A, class B>
std::string FormatOrAsIs(std::string_view format, const A& a, const B& b, std::string_view source) {
    const std::array<eng::codec::FormatArg, 2> list{eng::codec::FormatArg(a),
                                                    eng::codec::FormatArg(b)};
    return FormatOrAsIsArgs(format, list, source);
}

}  // namespace Brevik::Dialogs
