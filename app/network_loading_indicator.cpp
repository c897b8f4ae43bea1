#include "app/network_loading_indicator.h"

#include <exception>
#include <stdexcept>

#include "platform/log/log.h"
#include "platform/resources/game_object_template.h"
#include "platform/resources/resources.h"

namespace Brevik {

void NetworkLoadingIndicator::Show() {
    if (!overlay) {
        eng::GameObject* go = nullptr;
        try {
            if (auto tpl = eng::Resources::Load<eng::GameObjectTemplate>(kTemplate))
                go = eng::Instantiate(*tpl);
        } catch (const std::exception& e) {
            eng::log::Get("NetworkLoading")->error("{}: {}", kTemplate, e.what());
        }
        if (!go) {
            // Without its template the overlay is a bare object: the state still holds.
            eng::log::Get("NetworkLoading")->error("missing {}", kTemplate);
            go = eng::GameObject::CreateUI("NetworkLoading");
        }
        eng::Object::DontDestroyOnLoad(go);
        overlay = eng::Ref<eng::GameObject>(go);
    }
    overlay->SetActive(true);
}

void NetworkLoadingIndicator::Hide() {
    // Nothing shown yet (or the overlay is gone): nothing to hide, and the caller's step
    // (often a clean-up after a failure) goes on.
    if (!overlay) return;
    overlay->SetActive(false);
}

bool NetworkLoadingIndicator::IsShowing() const {
    return overlay && overlay->activeSelf();
}

}  // namespace Brevik
