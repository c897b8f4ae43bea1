/*
 * Looks the handle up in the world on each call and keeps no scene data, so an unloaded scene or a
 * default handle yields false, an empty name, -1 or no roots.
 */
#include "platform/core/scene.h"

#include "platform/core/world.h"

namespace eng {

bool Scene::isValid() const {
    return world_ && world_->FindSceneData(handle_);
}

bool Scene::isLoaded() const {
    auto* d = world_ ? world_->FindSceneData(handle_) : nullptr;
    return d && d->loaded;
}

std::string Scene::name() const {
    auto* d = world_ ? world_->FindSceneData(handle_) : nullptr;
    return d ? d->name : std::string{};
}

int Scene::buildIndex() const {
    auto* d = world_ ? world_->FindSceneData(handle_) : nullptr;
    return d ? d->buildIndex : -1;
}

int Scene::rootCount() const {
    auto* d = world_ ? world_->FindSceneData(handle_) : nullptr;
    // Roots that left keep a null slot until the list is tidied: 5 slots with 2 holes count as 3.
    return d ? static_cast<int>(d->roots.size() - d->holes) : 0;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    if (auto* d = world_ ? world_->FindSceneData(handle_) : nullptr)
        for (auto& r : d->roots)
            if (r) out.push_back(r.get());
    return out;
}

}  // namespace eng
