#pragma once
// Helpers the list dialogs share: emptying a parent at once (so a second fill never sees
// the rows of the first) and building one row from a template loaded through the game's
// asset loader.
#include <memory>
#include <string_view>

namespace eng {
class Component;
class GameObject;
class GameObjectTemplate;
class Transform;
}  // namespace eng

namespace Brevik::Dialogs {

// Destroys every child of `parent` now; null does nothing.
void DestroyChildren(eng::Transform* parent);
// The row template at a resources path through GameContext::AssetLoader, or null (logged).
std::shared_ptr<eng::GameObjectTemplate> LoadRowTemplate(std::string_view path);
// A copy of the template under `parent`, active; null for a null template.
eng::GameObject* MakeRow(const std::shared_ptr<eng::GameObjectTemplate>& tmpl,
                         eng::Transform* parent);

// The object at a path below the component's object, or null with the binder's missing-child
// line logged (plain objects are not components, so the binder does not reach them).
eng::GameObject* FindChildObject(eng::Component& owner, std::string_view path);

}  // namespace Brevik::Dialogs
