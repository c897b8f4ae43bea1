#pragma once
// The game's scene table: each scene is the template "Scene/<Name>" whose active top object
// carries the root component <Name> (the scene mover derives the scene name from the root
// class). RegisterScenes registers every one with the current run's scene manager, for the
// executable and tests alike; names already registered are left as they are. A missing
// template builds a bare root object (logged), so a scene always has its root.
#include <span>
#include <string>
#include <string_view>

namespace Brevik::Scene {

// ScEntry, ScTitle, ScMain, ScLoading, ScBattle, ScRest, ScSample.
std::span<const char* const> SceneNames();
std::string SceneTemplate(std::string_view sceneName);
void RegisterScenes();

}  // namespace Brevik::Scene
