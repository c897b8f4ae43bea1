#pragma once
// BaseAnimationPanel<TArg>: a full-screen panel of an animated chain. Show(arg) enables
// the panel component, runs Init(arg), triggers "show" and waits its clip; Hide runs
// HideProcess, triggers "hide" and waits the "hide" clip (else the "show" clip).
// NextPanel hides this panel, shows the next one and then disables this panel's
// component (the panel stays in the scene). The next panel is found among the loaded
// objects or, for NextPanelFromPrefab, made from "AnimationPanel/Prefab/<class>" under
// this panel's parent. NextPanelFromSceneObject without such a panel logs an error and
// leaves this panel as it is. A panel without an animator gets the controller
// "AnimationPanel/DefaultAnimator/BaseAnimationPanel". Routines run on the panel's own
// object on scaled time and end with it.
// The panel component is the canvas on the panel's object (what draws the panel).
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/util/game_util.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/reflect/type_name.h"
#include "platform/routine/mono_behaviour.h"
#include "platform/routine/routine.h"
#include "platform/routine/waits.h"
#include "platform/ui/canvas.h"

namespace Brevik::Common {

// Parameterless call-backs; starts with one empty listener.
class PanelEvent {
  public:
    PanelEvent() {
        Add([] {});
    }
    int Add(std::function<void()> fn) {
        listeners.emplace_back(++lastId, std::move(fn));
        return lastId;
    }
    void Remove(int id) {
        std::erase_if(listeners, [id](const auto& l) { return l.first == id; });
    }
    void Raise() {
        const auto copy = listeners;  // a listener may add or remove
        for (const auto& l : copy)
            if (l.second) l.second();
    }
    std::size_t Count() const { return listeners.size(); }

  private:
    std::vector<std::pair<int, std::function<void()>>> listeners;
    int lastId = 0;
};

namespace detail {
constexpr const char* kDefaultPanelController = "AnimationPanel/DefaultAnimator/BaseAnimationPanel";
constexpr const char* kPanelPrefabFolder = "AnimationPanel/Prefab/";
// Adds an animator with the default controller (logged when it is missing).
eng::anim::Animator* AddDefaultPanelAnimator(eng::GameObject& go);
// The template of that name made under the parent; null when missing (logged).
eng::GameObject* MakePanelFromPrefab(const std::string& shortName, eng::Transform* parent);
void LogNoPanelInScene(const std::string& shortName);
std::string ShortTypeName(std::string name);
}  // namespace detail

template <class TArg>
class BaseAnimationPanel : public eng::MonoBehaviour {
  public:
    using PanelComponentType = eng::ui::Canvas;

    PanelEvent evtOnHideComplete;
    PanelEvent evtOnShowComplete;

    PanelComponentType* PanelComponent() {
        if (!panel && gameObject())
            panel = eng::Ref<PanelComponentType>(
                gameObject()->template GetComponent<PanelComponentType>());
        return panel.get();
    }
    eng::anim::Animator* PanelAnimator() {
        if (!animator && gameObject()) {
            auto* a = gameObject()->template GetComponent<eng::anim::Animator>();
            if (!a) a = detail::AddDefaultPanelAnimator(*gameObject());
            animator = eng::Ref<eng::anim::Animator>(a);
        }
        return animator.get();
    }

    void Show(TArg arg) {
        if (auto* p = PanelComponent()) p->SetEnabled(true);
        StartCoroutine(ShowRoutine(std::move(arg)));
    }
    void Hide() { StartCoroutine(HideRoutine()); }
    template <class TNext>
    void NextPanel(TNext* next, typename TNext::ArgType arg) {
        StartCoroutine(NextRoutine<TNext>(eng::Ref<TNext>(next), std::move(arg)));
    }
    template <class TNext>
    void NextPanelFromPrefab(typename TNext::ArgType arg) {
        TNext* next = FindNextInScene<TNext>();
        if (!next) {
            const std::string name = detail::ShortTypeName(eng::reflect::TypeName<TNext>());
            eng::Transform* parent = gameObject() ? gameObject()->transform()->parent() : nullptr;
            if (eng::GameObject* go = detail::MakePanelFromPrefab(name, parent))
                next = go->GetComponent<TNext>();
        }
        if (!next) return;  // logged: the panel stays as it is
        NextPanel(next, std::move(arg));
    }
    template <class TNext>
    void NextPanelFromSceneObject(typename TNext::ArgType arg) {
        TNext* next = FindNextInScene<TNext>();
        if (!next) {
            // Hiding with nothing to show would leave an empty screen.
            detail::LogNoPanelInScene(detail::ShortTypeName(eng::reflect::TypeName<TNext>()));
            return;
        }
        NextPanel(next, std::move(arg));
    }

    // The same hand-over under its other name.
    template <class TNext>
    void NextPanelFromTemplate(typename TNext::ArgType arg) {
        NextPanelFromPrefab<TNext>(std::move(arg));
    }

    using ArgType = TArg;

  protected:
    virtual eng::Routine Init(TArg arg) = 0;
    virtual eng::Routine HideProcess() = 0;

    eng::Routine ShowRoutine(TArg arg) {
        eng::Ref<BaseAnimationPanel> self(this);
        eng::Routine init = Init(std::move(arg));
        co_await std::move(init);
        if (!self) co_return;
        auto* a = PanelAnimator();
        if (a) a->SetTrigger("show");
        const float length = GameUtil::GetAnimationClipLength(a, "show");
        if (length > 0) co_await eng::WaitForSeconds(length);
        if (!self) co_return;
        evtOnShowComplete.Raise();
    }
    eng::Routine HideRoutine() {
        eng::Ref<BaseAnimationPanel> self(this);
        eng::Routine process = HideProcess();
        co_await std::move(process);
        if (!self) co_return;
        auto* a = PanelAnimator();
        if (a) a->SetTrigger("hide");
        float length = HasClip(a, "hide") ? GameUtil::GetAnimationClipLength(a, "hide")
                                          : GameUtil::GetAnimationClipLength(a, "show");
        if (length > 0) co_await eng::WaitForSeconds(length);
        if (!self) co_return;
        evtOnHideComplete.Raise();
    }
    template <class TNext>
    eng::Routine NextRoutine(eng::Ref<TNext> next, typename TNext::ArgType arg) {
        eng::Ref<BaseAnimationPanel> self(this);
        eng::Routine hide = HideRoutine();
        co_await std::move(hide);
        if (!self) co_return;
        if (next) next->Show(std::move(arg));
        if (auto* p = PanelComponent()) p->SetEnabled(false);
    }
    template <class TNext>
    eng::Routine NextPanelRoutine(eng::Ref<TNext> next, typename TNext::ArgType arg) {
        return NextRoutine<TNext>(std::move(next), std::move(arg));
    }
    template <class TNext>
    static TNext* FindNextInScene() {
        return eng::Object::FindObjectOfType<TNext>();
    }

  private:
    static bool HasClip(eng::anim::Animator* a, std::string_view name) {
        return a && a->runtimeAnimatorController() &&
               a->runtimeAnimatorController()->FindClip(name) != nullptr;
    }

    eng::Ref<PanelComponentType> panel;
    eng::Ref<eng::anim::Animator> animator;
};

}  // namespace Brevik::Common
