/*
 * Holds the parts of the panel template that do not depend on its argument type: loading the
 * default controller, building a panel from a template, naming and logging. A failed load is
 * logged and turned into a null or a bare animator, so the calling panel carries on without an
 * exception.
 */
#include "foundation/ui/base_animation_panel.h"

#include <exception>

#include "platform/anim/animator_controller.h"
#include "platform/log/log.h"
#include "platform/resources/game_object_template.h"
#include "platform/resources/resources.h"

namespace Brevik::Common::detail {

namespace {
auto BaseAnimationPanelLog() {
    return eng::log::Get("BaseAnimationPanel");
}
}  // namespace

eng::anim::Animator* AddDefaultPanelAnimator(eng::GameObject& go) {
    auto* animator = go.AddComponent<eng::anim::Animator>();
    std::shared_ptr<eng::anim::AnimatorController> controller;
    try {
        controller = eng::Resources::Load<eng::anim::AnimatorController>(kDefaultPanelController);
    } catch (const std::exception& e) {
        BaseAnimationPanelLog()->error("loading {}: {}", kDefaultPanelController, e.what());
    }
    // A load that threw also arrives here with a null controller and logs twice. The animator is
    // returned either way.
    if (controller)
        animator->SetRuntimeAnimatorController(controller);
    else
        BaseAnimationPanelLog()->error("missing {}: the panel shows and hides at once",
                                       kDefaultPanelController);
    return animator;
}

eng::GameObject* MakePanelFromPrefab(const std::string& shortName, eng::Transform* parent) {
    const std::string path = std::string(kPanelPrefabFolder) + shortName;
    std::shared_ptr<eng::GameObjectTemplate> tpl;
    try {
        tpl = eng::Resources::Load<eng::GameObjectTemplate>(path);
    } catch (const std::exception& e) {
        BaseAnimationPanelLog()->error("loading {}: {}", path, e.what());
    }
    // Returning null makes NextPanelFromPrefab stop before it starts hiding the current panel.
    if (!tpl) {
        BaseAnimationPanelLog()->error("no panel template {}: the panel stays as it is", path);
        return nullptr;
    }
    eng::GameObject* go = tpl->Instantiate(parent);
    if (go) go->SetActive(true);
    return go;
}

void LogNoPanelInScene(const std::string& shortName) {
    BaseAnimationPanelLog()->error("no {} in the scene: the panel stays as it is", shortName);
}

// Cuts after the last colon, so "A::B::Shop" gives "Shop" and "Shop" stays whole. The result
// completes the template path, so renaming a panel class changes the path that is loaded.
std::string ShortTypeName(std::string name) {
    const auto colon = name.rfind(':');
    return colon == std::string::npos ? name : name.substr(colon + 1);
}

}  // namespace Brevik::Common::detail
