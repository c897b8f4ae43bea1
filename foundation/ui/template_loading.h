#pragma once
// LoadTemplateOrNull: the object template at a resources path, or null with the reason
// logged, for managers that must stay usable when one template is missing or broken.
#include <spdlog/spdlog.h>

#include <memory>
#include <string>

#include "platform/resources/game_object_template.h"
#include "platform/resources/resources.h"

namespace Brevik::Core {

inline std::shared_ptr<eng::GameObjectTemplate> LoadTemplateOrNull(const std::string& path,
                                                                   spdlog::logger& log) {
    try {
        return eng::Resources::Load<eng::GameObjectTemplate>(path);
    } catch (const std::exception& e) {
        log.error("loading {}: {}", path, e.what());
        return nullptr;
    }
}

}  // namespace Brevik::Core
