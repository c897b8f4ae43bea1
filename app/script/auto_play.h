#pragma once
// The built-in play of `brevik --auto`: as a new player (no save in the folder yet) from the
// boot through the first tutorial into stage 1-1, its next stage through the loading scene,
// home and quit; as a returning one the login and rest bonuses, the stage list's start-next
// shortcut into the next stage, home and quit.
#include <filesystem>
#include <string>

namespace Brevik::Script {

// Whether the folder holds a player's save.
bool HasSave(const std::filesystem::path& persistentDataPath);
std::string AutoPlayScript(bool returning);

}  // namespace Brevik::Script
