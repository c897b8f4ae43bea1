#pragma once
// The one digest rule of downloads, syncs and file checks: 32 hexadecimal digits in
// either letter case, given back upper-cased (the form GameUtil::GetFileMd5 gives);
// nullopt for anything else, the empty text included.
#include <optional>
#include <string>
#include <string_view>

namespace Brevik::Util {

std::optional<std::string> NormalizeMd5(std::string_view digest);

}  // namespace Brevik::Util
