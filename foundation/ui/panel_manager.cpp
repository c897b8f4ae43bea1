/*
 * Moves panels on and off a stack and animates each change. Opening and going back work in two
 * stages: a plain call shows the canvas or pops the stack, then a coroutine on the host object
 * plays the transitions, changes the background and resets busy and instant. Panels are held as
 * eng::Ref and tested again after waits, since one may be destroyed while a routine is suspended.
 */
#include "foundation/ui/panel_manager.h"

#include <algorithm>
#include <exception>

#include "app/routine_host.h"
#include "data/game_context.h"
#include "foundation/resources/i_asset_loader.h"
#include "foundation/ui/template_loading.h"
#include "platform/anim/animator.h"
#include "platform/camera/camera.h"
#include "platform/core/transform.h"
#include "platform/log/log.h"
#include "platform/reflect/registry.h"
#include "platform/resources/game_object_template.h"
#include "platform/resources/resources.h"
#include "platform/routine/waits.h"
#include "platform/tween/media_shortcuts.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"

namespace Brevik::Core::Panel {

namespace {

std::shared_ptr<spdlog::logger> PanelManagerLog() {
    return eng::log::Get("PanelManager");
}

std::shared_ptr<eng::GameObjectTemplate> LoadTemplate(const std::string& path) {
    return LoadTemplateOrNull(path, *PanelManagerLog());
}

}  // namespace

PanelManager::~PanelManager() = default;

void PanelManager::Init() {
    eng::reflect::Registry::Register<BasePanel>("BasePanel");
    // Root and host are built only while missing, so a repeated Init reuses them. It still empties
    // the stack and turns the canvas off; the entries are forgotten, not destroyed.
    if (!root) {
        auto tpl = LoadTemplate(kRootPath);
        if (!tpl) PanelManagerLog()->error("cvs_panel_base is not exist!");
        if (eng::GameObject* go = tpl ? eng::Instantiate(*tpl) : nullptr) {
            root = eng::Ref<eng::GameObject>(go);
            canvas = eng::Ref<eng::ui::Canvas>(go->GetComponent<eng::ui::Canvas>());
            eng::GameObject* bg = eng::GameObject::CreateUI("bg_root", go->transform());
            bg->transform()->SetLocalPosition({0, 0, 0});
            bg->transform()->SetLocalScale({1, 1, 1});
            bgRoot = eng::Ref<eng::GameObject>(bg);
            // bgRoot must be set by now, because CreateBackground returns null without it.
            background = eng::Ref<eng::ui::Image>(CreateBackground(kDefaultBg));
            eng::Object::DontDestroyOnLoad(go);
        }
    }
    if (!host) {
        Util::RoutineHost::RegisterType();
        eng::GameObject* h = eng::GameObject::Create("PanelManager");
        h->AddComponent<Util::RoutineHost>();
        eng::Object::DontDestroyOnLoad(h);
        host = eng::Ref<eng::GameObject>(h);
    }
    stack.clear();
    SetCanvasActive(false);
}

void PanelManager::Run(eng::Routine routine) {
    if (!host) Init();
    host->GetComponent<Util::RoutineHost>()->StartCoroutine(std::move(routine));
}

void PanelManager::SetCanvasActive(bool active) {
    if (canvas) canvas->SetEnabled(active);
}

bool PanelManager::IsCanvasActive() const {
    return canvas && canvas->enabled();
}

void PanelManager::ShowCanvasForPanels() {
    SetCanvasActive(true);
    // The canvas outlives scenes but a scene's camera may not, so the current main camera is
    // assigned each time a panel is added.
    if (canvas) canvas->SetWorldCamera(eng::camera::Camera::main());
}

BasePanel* PanelManager::Top() const {
    return stack.empty() ? nullptr : stack.back().get();
}

std::vector<BasePanel*> PanelManager::GetPanelStack() const {
    std::vector<BasePanel*> out;
    // Ordered from bottom to top. A panel destroyed from outside stays as a null entry until Back
    // or BackBy removes it, so callers must check each pointer.
    for (auto& p : stack) out.push_back(p.get());
    return out;
}

BasePanelContents* PanelManager::GetTopContents() const {
    BasePanel* top = Top();
    return top ? top->Contents() : nullptr;
}

eng::ui::Image* PanelManager::CreateBackground(const std::string& sprite) {
    if (!bgRoot) return nullptr;
    eng::GameObject* go = eng::GameObject::CreateUI("background", bgRoot->transform());
    go->transform()->SetLocalScale({1, 1, 1});
    go->transform()->SetLocalPosition({0, 0, 0});
    go->rectTransform()->SetSizeDelta({640, 1136});
    auto* image = go->AddComponent<eng::ui::Image>();
    image->SetSprite(GameContext::AssetLoader().Load<eng::ui::Sprite>(sprite));
    // Starts fully transparent; ChangeBackground fades it in when it is wanted.
    image->SetColor({1, 1, 1, 0});
    return image;
}

BasePanelContents* PanelManager::CreateContents(const std::string& name, Adder add) {
    const std::string path = "Panel/" + name;
    auto tpl = LoadTemplate(path);
    eng::Transform* parent = canvas ? canvas->transform() : nullptr;
    eng::GameObject* go = tpl ? eng::Instantiate(*tpl, parent) : nullptr;
    if (!go) {
        PanelManagerLog()->error("panel template not found: {}", path);
        return nullptr;
    }
    go->transform()->SetLocalPosition({0, 0, 0});
    go->transform()->SetLocalScale({1, 1, 1});
    auto* panel = go->AddComponent<BasePanel>();
    // add is the AddContents<T> chosen by the calling template, the one place where the concrete
    // type is known. The two links that follow let panel and contents reach each other. Stacking
    // is left to the caller.
    BasePanelContents* contents = add(*go);
    contents->SetPanel(panel);
    panel->SetContents(contents);
    return contents;
}

void PanelManager::OpenImpl(const std::string& name, Adder add,
                            std::function<void(BasePanelContents*)> cb) {
    ShowCanvasForPanels();
    // Set before the routine is handed over, so IsBusy does not depend on when the host first runs
    // it. OpenRoutine sets it again because PushRoutine returns the routine without passing
    // through here.
    busy = true;
    Run(OpenRoutine(eng::Ref<BasePanel>(Top()), name, add, std::move(cb)));
}

eng::Routine PanelManager::OpenRoutine(eng::Ref<BasePanel> top, std::string name, Adder add,
                                       std::function<void(BasePanelContents*)> cb) {
    busy = true;
    if (top) {
        // A panel added by Prepare is inactive, so it is switched on before its Out transition
        // plays.
        top->gameObject()->SetActive(true);
        co_await top->Out(GetTransitionSpeed());
        if (top) top->gameObject()->SetActive(false);
        co_await eng::EndOfFrame();
    }
    BasePanelContents* contents = CreateContents(name, add);
    if (!contents) {
        // This early exit must reset both flags too, or IsBusy would stay true and later
        // transitions would still run at the instant speed.
        busy = false;
        instant = false;
        co_return;
    }
    eng::Ref<BasePanel> panel(contents->Panel());
    stack.push_back(panel);
    // Alpha 0 hides the new panel while the call-back fills it and until the frame ends. It
    // returns to 1 just before In starts, so half-filled contents are not seen.
    if (auto* group = panel->CanvasGroup()) group->SetAlpha(0);
    if (cb) cb(contents);
    co_await eng::EndOfFrame();
    if (panel) {
        ChangeBackground(top.get(), panel.get());
        if (auto* group = panel->CanvasGroup()) group->SetAlpha(1);
        co_await panel->In(GetTransitionSpeed());
    }
    busy = false;
    instant = false;
}

void PanelManager::PrepareImpl(const std::string& name, Adder add,
                               std::function<void(BasePanelContents*)> cb) {
    ShowCanvasForPanels();
    BasePanelContents* contents = CreateContents(name, add);
    if (!contents) return;
    stack.emplace_back(contents->Panel());
    if (cb) cb(contents);
    // Switched off only after the call-back, which therefore works on an active object.
    // OpenRoutine and BackRoutine switch the panel on again when they need it.
    contents->Panel()->gameObject()->SetActive(false);
}

BasePanelContents* PanelManager::Back(bool destroy) {
    // Panels destroyed from outside are no longer on the stack.
    std::erase_if(stack, [](const eng::Ref<BasePanel>& p) { return !p; });
    if (stack.empty()) return nullptr;
    eng::Ref<BasePanel> from = stack.back();
    stack.pop_back();
    eng::Ref<BasePanel> to;
    if (!stack.empty()) {
        to = stack.back();
        // Refreshed before the routine brings the panel in, so it appears with its contents
        // already up to date.
        if (to->Contents()) to->Contents()->Refresh();
    } else if (background) {
        eng::tween::DOFade(*background, 0, kFadeSeconds);
    }
    busy = true;
    // With destroy set, the routine destroys this object at its end, so the caller may use the
    // returned pointer only briefly.
    BasePanelContents* contents = from->Contents();
    Run(BackRoutine(from, to, destroy));
    return contents;
}

eng::Routine PanelManager::BackRoutine(eng::Ref<BasePanel> from, eng::Ref<BasePanel> to,
                                       bool destroy) {
    busy = true;
    if (from) from->gameObject()->SetActive(true);
    // The panel below may still be active, as under a prepared one, and must not show while the
    // other leaves.
    if (to) to->gameObject()->SetActive(false);
    if (from) co_await from->Out(GetTransitionSpeed());
    if (from) from->gameObject()->SetActive(false);
    if (to) {
        to->gameObject()->SetActive(true);
        ChangeBackground(from.get(), to.get());
        co_await to->In(GetTransitionSpeed());
    }
    // The canvas goes off only after Out has finished; earlier, it would cut the last panel's
    // transition short.
    if (!to) SetCanvasActive(false);
    // Destroying comes last because ChangeBackground above still reads the leaving panel's
    // contents.
    if (destroy && from) eng::Object::Destroy(from->gameObject());
    busy = false;
    instant = false;
}

void PanelManager::BackBy(int n) {
    std::erase_if(stack, [](const eng::Ref<BasePanel>& p) { return !p; });
    // An empty stack has nothing to go back to.
    if (stack.empty()) return;
    // With A, B, C, D on the stack and n = 3, D is set aside, C and B are destroyed, and D is put
    // back over A, so Back plays a single transition from D to A. n = 10 becomes 4 and leaves D
    // alone, so Back ends with an empty stack; n = 0 becomes 1.
    n = std::clamp(n, 1, static_cast<int>(stack.size()));
    eng::Ref<BasePanel> top = stack.back();
    stack.pop_back();
    for (int i = 1; i < n && !stack.empty(); ++i) {
        if (stack.back()) eng::Object::Destroy(stack.back()->gameObject());
        stack.pop_back();
    }
    stack.push_back(top);
    Back(true);
}

void PanelManager::ClearAll(bool hideCanvas) {
    // Removes the panels without Out transitions and leaves the background image as it is.
    for (auto& p : stack)
        if (p) eng::Object::Destroy(p->gameObject());
    stack.clear();
    if (hideCanvas) SetCanvasActive(false);
}

void PanelManager::HideAll() {
    std::vector<eng::Ref<BasePanel>> panels = std::move(stack);
    // A moved-from vector has no guaranteed contents, so it is cleared explicitly. Count is 0 from
    // here on, while the routine owns the list.
    stack.clear();
    Run(HideAllRoutine(std::move(panels)));
}

eng::Routine PanelManager::HideAllRoutine(std::vector<eng::Ref<BasePanel>> panels) {
    std::vector<eng::Coroutine> running;
    auto* h = host->GetComponent<Util::RoutineHost>();
    // The Out transitions start together at speed 1, whatever instant says, and the routine then
    // waits for the slowest.
    for (auto& p : panels)
        if (p) running.push_back(h->StartCoroutine(p->Out(1)));
    auto anyRunning = [&running] {
        return std::any_of(running.begin(), running.end(),
                           [](const eng::Coroutine& r) { return r.isRunning(); });
    };
    while (anyRunning()) co_await eng::NextFrame();
}

void PanelManager::SkipTransitions() {
    // The flag speeds up transitions that start later, through GetTransitionSpeed, and the loop
    // speeds up animators already playing. An open or back routine clears the flag when it ends.
    instant = true;
    for (auto& p : stack)
        if (p && p->Animator()) p->Animator()->SetSpeed(kInstantSpeed);
}

void PanelManager::ChangeBackground(BasePanel* from, BasePanel* to) {
    if (!to || !background) return;
    BasePanelContents* toContents = to->Contents();
    // With no panel to leave, the image fades in from transparent. If the new contents need no
    // background of their own, the current sprite stays.
    if (!from) {
        if (toContents && toContents->NeedBg())
            background->SetSprite(
                GameContext::AssetLoader().Load<eng::ui::Sprite>(toContents->BgName()));
        background->SetColor({1, 1, 1, 0});
        eng::tween::DOFade(*background, 1, kFadeSeconds);
        return;
    }
    if (!toContents || !toContents->NeedBg()) {
        eng::tween::DOFade(*background, 0, kFadeSeconds);
        return;
    }
    BasePanelContents* fromContents = from->Contents();
    const std::string fromBg = fromContents ? fromContents->BgName() : std::string();
    if (toContents->BgName() == fromBg) return;
    eng::ui::Image* next = CreateBackground(toContents->BgName());
    if (!next) return;
    eng::Ref<eng::ui::Image> old = background;
    eng::Ref<eng::ui::Image> fresh(next);
    // background keeps pointing to the old image until the new one has faded in. The old image is
    // destroyed by its own fade, and both call-backs hold references because either image may
    // vanish meanwhile.
    eng::tween::DOFade(*next, 1, kFadeSeconds).OnComplete([this, fresh] {
        if (fresh) background = fresh;
    });
    if (old)
        eng::tween::DOFade(*old, 0, kFadeSeconds).OnComplete([old] {
            if (old) eng::Object::Destroy(old->gameObject());
        });
}

}  // namespace Brevik::Core::Panel
