#pragma once
// PanelManager: a stack of full-screen panels on a canvas of its own (kept across scene
// loads) with in and out transitions and a background image behind them that fades or
// cross-fades when the panel changes. A panel is the template "Panel/<contents class>";
// the manager adds BasePanel and the contents. Transitions run on a host kept across
// scene loads; IsBusy tells when one runs (the manager does not refuse overlapping ones).
// Frame-loop only.
#include <functional>
#include <string>
#include <vector>

#include "foundation/ui/base_panel.h"
#include "foundation/ui/scene_mover.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/routine/routine.h"

namespace eng::ui {
class Canvas;
class Image;
}  // namespace eng::ui

namespace Brevik::Core::Panel {

class PanelManager {
  public:
    static constexpr const char* kRootPath = "Panel/PanelManager";
    static constexpr const char* kDefaultBg = "Sprite/BG_Dark";
    static constexpr float kFadeSeconds = 0.25f;
    static constexpr float kInstantSpeed = 1000;

    PanelManager() = default;
    ~PanelManager();
    PanelManager(const PanelManager&) = delete;
    PanelManager& operator=(const PanelManager&) = delete;

    void Init();

    template <class T>
    void Open(std::function<void(T*)> callback = {}) {
        OpenImpl(SceneMover::ShortName<T>(), &AddContents<T>, Wrap<T>(std::move(callback)));
    }
    template <class T>
    void Prepare(std::function<void(T*)> callback = {}) {
        PrepareImpl(SceneMover::ShortName<T>(), &AddContents<T>, Wrap<T>(std::move(callback)));
    }
    // The same operations under their other names: PushAfterTransition is Open,
    // PushImmediate is Prepare (the new panel on the stack, inactive; the old top as it
    // was), CreatePanel makes "Panel/<T>" under the canvas without touching the stack,
    // PushRoutine is the routine Open runs.
    template <class T>
    void PushAfterTransition(std::function<void(T*)> callback = {}) {
        Open<T>(std::move(callback));
    }
    template <class T>
    void PushImmediate(std::function<void(T*)> callback = {}) {
        Prepare<T>(std::move(callback));
    }
    template <class T>
    T* CreatePanel() {
        return dynamic_cast<T*>(CreateContents(SceneMover::ShortName<T>(), &AddContents<T>));
    }
    template <class T>
    eng::Routine PushRoutine(std::function<void(T*)> callback = {}) {
        ShowCanvasForPanels();
        return OpenRoutine(eng::Ref<BasePanel>(Top()), SceneMover::ShortName<T>(),
                           &AddContents<T>, Wrap<T>(std::move(callback)));
    }

    // The contents taken off, or null with an empty stack.
    BasePanelContents* Back(bool destroy);
    // Back n levels at once; nothing with an empty stack.
    void BackBy(int n);
    void ClearAll(bool hideCanvas);
    void HideAll();
    void SkipTransitions();
    float GetTransitionSpeed() const { return instant ? kInstantSpeed : 1; }

    bool IsBusy() const { return busy; }
    int Count() const { return static_cast<int>(stack.size()); }
    std::vector<BasePanel*> GetPanelStack() const;
    BasePanelContents* GetTopContents() const;
    void SetCanvasActive(bool active);
    bool IsCanvasActive() const;
    eng::ui::Image* Background() const { return background.get(); }

  private:
    using Adder = BasePanelContents* (*)(eng::GameObject&);
    template <class T>
    static BasePanelContents* AddContents(eng::GameObject& go) {
        return go.AddComponent<T>();
    }
    template <class T>
    static std::function<void(BasePanelContents*)> Wrap(std::function<void(T*)> cb) {
        if (!cb) return {};
        return [cb](BasePanelContents* c) { cb(dynamic_cast<T*>(c)); };
    }
    void OpenImpl(const std::string& name, Adder add, std::function<void(BasePanelContents*)> cb);
    void PrepareImpl(const std::string& name, Adder add,
                     std::function<void(BasePanelContents*)> cb);
    BasePanelContents* CreateContents(const std::string& name, Adder add);
    eng::ui::Image* CreateBackground(const std::string& sprite);
    void ChangeBackground(BasePanel* from, BasePanel* to);
    void ShowCanvasForPanels();
    void Run(eng::Routine routine);
    BasePanel* Top() const;
    eng::Routine OpenRoutine(eng::Ref<BasePanel> top, std::string name, Adder add,
                             std::function<void(BasePanelContents*)> cb);
    eng::Routine BackRoutine(eng::Ref<BasePanel> from, eng::Ref<BasePanel> to, bool destroy);
    eng::Routine HideAllRoutine(std::vector<eng::Ref<BasePanel>> panels);

    eng::Ref<eng::GameObject> root;
    eng::Ref<eng::ui::Canvas> canvas;
    eng::Ref<eng::GameObject> bgRoot;
    eng::Ref<eng::ui::Image> background;
    eng::Ref<eng::GameObject> host;
    std::vector<eng::Ref<BasePanel>> stack;
    bool instant = false;
    bool busy = false;
};

}  // namespace Brevik::Core::Panel
