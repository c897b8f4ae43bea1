#pragma once
// Resource paths are relative, '/'-separated and without extension ("Dialog/UGUI/dlg_ok").
// They are checked before any file is touched, so no path can leave the resource root.
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Why the path is refused (empty, absolute, "..", ".", an empty step, a backslash, a
// control character), or nullopt when it is fine.
std::optional<std::string> CheckResourcePath(std::string_view path);

// The last step ("Dialog/UGUI/dlg_ok" -> "dlg_ok").
std::string_view ResourceName(std::string_view path);

}  // namespace eng
