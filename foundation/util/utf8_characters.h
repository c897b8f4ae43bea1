#pragma once
// Utf8Characters: a text's characters, each the bytes of one UTF-8 sequence, for typing a
// line out character by character without splitting a sequence. A byte that starts no
// whole sequence counts as a character of its own.
#include <string_view>
#include <vector>

namespace Brevik::Util {

std::vector<std::string_view> Utf8Characters(std::string_view text);

}  // namespace Brevik::Util
