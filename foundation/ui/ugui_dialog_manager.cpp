/*
 * Keeps one persistent canvas and uses its child list as the dialog stack: OpenDialog instantiates
 * a template there and moves it last, and the count, name and top queries read the children
 * directly, so there is no second list to keep in step. The Show methods open a typed box through
 * OpenDialog and then fill it in. Pause requests are the one thing recorded per dialog, and
 * OnDialogClosed releases them. The constructor builds the canvas, but the back key is polled only
 * once Init has started its routine.
 */
#include "foundation/ui/ugui_dialog_manager.h"

#include <exception>
#include <vector>

#include "app/network_loading_indicator.h"
#include "app/routine_host.h"
#include "data/game_context.h"
#include "data/localize_manager.h"
#include "dialogs/dlg_network_error.h"
#include "dialogs/dlg_ok_big.h"
#include "foundation/time/time_scale_control.h"
#include "foundation/ui/template_loading.h"
#include "foundation/ui/tutorial_access.h"
#include "platform/core/rect_transform.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/resources/game_object_template.h"
#include "platform/resources/resources.h"
#include "platform/routine/waits.h"
#include "platform/task/task_completion_source.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"

namespace Brevik::Core::Dialog {

namespace {

std::shared_ptr<spdlog::logger> UguiDialogManagerLog() {
    return eng::log::Get("UguiDialogManager");
}

std::shared_ptr<eng::GameObjectTemplate> LoadDialogTemplate(const std::string& path) {
    return LoadTemplateOrNull(path, *UguiDialogManagerLog());
}

// Takes check by value, so the coroutine frame owns a copy that lasts across the waits. The first
// check comes one frame after the start.
eng::Routine BackKeyRoutine(UguiDialogManager* manager, std::function<void()> check) {
    (void)manager;
    for (;;) {
        co_await eng::NextFrame();
        check();
    }
}

}  // namespace

// The default blockers are lambdas, so the game context is asked at the time of a back key press
// and not while the manager is being built.
UguiDialogManager::UguiDialogManager()
    : tutorialRunning([] { return GameContext::Tutorial().IsTutorialMode(); }),
      overlayShowing([] { return GameContext::NetworkLoading().IsShowing(); }) {
    MakeRoot();
}

UguiDialogManager::~UguiDialogManager() = default;

void UguiDialogManager::MakeRoot() {
    UGUI::RegisterTypes();
    Dialogs::dlg_ok_big::RegisterType();
    Dialogs::dlg_network_error::RegisterType();
    Util::RoutineHost::RegisterType();
    eng::GameObject* go = nullptr;
    if (auto tpl = LoadDialogTemplate(kRootPath)) go = eng::Instantiate(*tpl);
    if (!go) {
        // Without the template (a run with no resources) the dialogs still get a canvas.
        UguiDialogManagerLog()->error("missing {}: using a bare canvas", kRootPath);
        go = eng::GameObject::CreateUI("UguiDialogRoot");
        eng::GameObject* c = eng::GameObject::CreateUI("Canvas", go->transform());
        c->AddComponent<eng::ui::Canvas>();
        c->AddComponent<eng::ui::CanvasScaler>();
    }
    go->SetName("UguiDialogRoot");
    eng::Object::DontDestroyOnLoad(go);
    root = eng::Ref<eng::GameObject>(go);
    eng::Transform* c = go->transform()->Find("Canvas");
    // Covers a root template without a Canvas child; the bare root built above already has one.
    if (!c) {
        eng::GameObject* made = eng::GameObject::CreateUI("Canvas", go->transform());
        made->AddComponent<eng::ui::Canvas>();
        made->AddComponent<eng::ui::CanvasScaler>();
        c = made->transform();
    }
    canvas = eng::Ref<eng::GameObject>(c->gameObject());
    // Applies to a canvas from the template as well as to one made here, so layouts share one
    // reference size.
    if (auto* scaler = canvas->GetComponent<eng::ui::CanvasScaler>())
        scaler->SetReferenceResolution({1920, 1080});
}

eng::Transform* UguiDialogManager::Canvas() const {
    return canvas ? canvas->transform() : nullptr;
}

void UguiDialogManager::Init() {
    // A host that exists means the back key routine was already started; a second routine would
    // handle one key release twice.
    if (host) return;
    eng::GameObject* go = eng::GameObject::Create("UguiDialogManager");
    auto* routines = go->AddComponent<Util::RoutineHost>();
    eng::Object::DontDestroyOnLoad(go);
    host = eng::Ref<eng::GameObject>(go);
    routines->StartCoroutine(BackKeyRoutine(this, [this] { BackKeyCheck(); }));
}

// Replaces both blockers together. An empty function blocks nothing, since BackKeyCheck tests each
// one before calling it.
void UguiDialogManager::SetBackKeyBlockers(std::function<bool()> tutorial,
                                           std::function<bool()> overlay) {
    tutorialRunning = std::move(tutorial);
    overlayShowing = std::move(overlay);
}

// Reacts to the release of the key, so holding it down does not close one dialog after another.
// The key test comes first, which means the blockers are asked only in a frame with a release.
void UguiDialogManager::BackKeyCheck() {
    if (!eng::input::Input::Current().GetKeyUp(eng::input::KeyCode::Escape)) return;
    if (!backKeyEnabled) return;
    if (tutorialRunning && tutorialRunning()) return;
    if (!HasOpenDialog()) return;
    if (overlayShowing && overlayShowing()) return;
    // Null here means the last child has no DialogBase; the key press is then dropped and not
    // passed to a dialog underneath.
    if (DialogBase* top = TopDialog()) top->OnClickBackButton();
}

// The instance ID keeps copies of one dialog apart: a dialog named shop with ID 41 gives
// "dialog:shop#41". Opening and closing must build the same string, or the request is not found
// and the pause stays.
std::string UguiDialogManager::PauseRequestName(const DialogBase& dialog) {
    return "dialog:" + dialog.DlgName() + "#" + std::to_string(dialog.GetInstanceID());
}

// The component comes from the template if it carries a DialogBase, else from addDialog. With
// neither, the object still opens and is returned, but it gets no options and no pause, and its
// mask has no target.
eng::GameObject* UguiDialogManager::OpenDialog(
    std::string_view name, DialogOption option,
    const std::function<DialogBase*(eng::GameObject&)>& addDialog) {
    eng::Transform* parent = Canvas();
    const std::string path = std::string(kFolder) + std::string(name);
    // The template first: a missing one must not close dialogs or pause the game.
    auto tpl = LoadDialogTemplate(path);
    if (!tpl || !parent) {
        UguiDialogManagerLog()->error("dialog template not found: {}", path);
        return nullptr;
    }
    auto maskTpl = LoadDialogTemplate(kMaskPath);
    // Runs before the new dialog is instantiated, which would otherwise be among the children
    // being closed.
    if (HasOption(option, DialogOption::CLOSE_ALL_DLG)) CloseAll(false);

    eng::GameObject* go = eng::Instantiate(*tpl, parent);
    if (!go) {
        UguiDialogManagerLog()->error("dialog template not found: {}", path);
        return nullptr;
    }
    DialogBase* dialog = go->GetComponent<DialogBase>();
    if (!dialog && addDialog) dialog = addDialog(*go);
    // TopDialog takes the last child, so this is what puts the new dialog within reach of the back
    // key.
    go->transform()->SetAsLastSibling();
    // IsOpen searches object names, so the copy must carry the dialog's name.
    go->SetName(std::string(name));
    go->transform()->SetLocalPosition({0, 0, 0});
    go->transform()->SetLocalScale({1, 1, 1});
    if (auto* rect = go->rectTransform())
        if (auto* canvasRect = canvas->rectTransform()) {
            // Sized once, from the canvas as it is now; nothing here follows a later change of the
            // canvas size.
            const eng::Rect r = canvasRect->rect();
            rect->SetSizeDelta({r.width, r.height});
        }
    if (dialog && HasOption(option, DialogOption::OUT_SIDE_TOUCH_NOT_CLOSE))
        dialog->SetOutSideClose(false);

    if (maskTpl) {
        if (eng::GameObject* maskGo = eng::Instantiate(*maskTpl, go->transform())) {
            // First among the dialog's children, so it is drawn behind the others. Being a child,
            // it also goes away with the dialog.
            maskGo->transform()->SetSiblingIndex(0);
            maskGo->transform()->SetLocalPosition({0, 0, 0});
            maskGo->transform()->SetLocalScale({5, 5, 0});
            if (auto* mask = maskGo->GetComponent<UGUI::DialogMask>()) {
                mask->SetEventTarget(dialog);
                // Without BLACK_MASK the mask object and its event target stay in place; only the
                // image's alpha drops to 0.
                if (!HasOption(option, DialogOption::BLACK_MASK))
                    if (eng::ui::Image* image = mask->MaskImage()) {
                        eng::Color c = image->color();
                        c.a = 0;
                        image->SetColor(c);
                    }
            }
        }
    } else {
        UguiDialogManagerLog()->error("missing {}", kMaskPath);
    }
    if (dialog) {
        dialog->SetDialog(this, option);
        if (HasOption(option, DialogOption::STOP_TIME_SCAIL)) {
            const std::string request = PauseRequestName(*dialog);
            // Recorded so that OnDialogClosed can tell a pausing dialog from the rest. The 0 below
            // is the requested time scale, which stops game time.
            pauseRequests.insert(request);
            Util::TimeScaleControl::SetRequest(request, 0);
        }
    }
    return go;
}

// Collects the dialogs before closing them, because a close may change the child list during the
// walk. Each ref is tested again, as closing one dialog may take another with it. Children without
// a DialogBase are left alone.
void UguiDialogManager::CloseAll(bool withAnimation) {
    eng::Transform* c = Canvas();
    if (!c || c->childCount() == 0) return;
    std::vector<eng::Ref<DialogBase>> open;
    for (int i = 0; i < c->childCount(); ++i)
        if (auto* d = c->GetChild(i)->gameObject()->GetComponent<DialogBase>())
            open.emplace_back(d);
    for (auto& d : open)
        if (d) d->Close(withAnimation);
}

void UguiDialogManager::OnDialogClosed(DialogBase& dialog) {
    const std::string request = PauseRequestName(dialog);
    // Erase reports 0 for a dialog that never paused or was already handled, so a repeated call
    // releases nothing twice.
    if (pauseRequests.erase(request) > 0) Util::TimeScaleControl::RemoveRequest(request);
}

bool UguiDialogManager::HasOpenDialog() const {
    return OpenCount() > 0;
}

// Counts every child of the canvas, with or without a DialogBase; a closing dialog counts until
// its object leaves the canvas.
int UguiDialogManager::OpenCount() const {
    eng::Transform* c = Canvas();
    return c ? c->childCount() : 0;
}

// Matches part of a name, case-sensitively: "ok" finds an object named "dlg_ok_big", and an empty
// text matches the first child there is.
bool UguiDialogManager::IsOpen(std::string_view text) const {
    eng::Transform* c = Canvas();
    if (!c) return false;
    for (int i = 0; i < c->childCount(); ++i)
        if (c->GetChild(i)->gameObject()->name().find(text) != std::string::npos) return true;
    return false;
}

DialogBase* UguiDialogManager::TopDialog() const {
    eng::Transform* c = Canvas();
    if (!c || c->childCount() == 0) return nullptr;
    return c->GetChild(c->childCount() - 1)->gameObject()->GetComponent<DialogBase>();
}

UGUI::DefaultOk* UguiDialogManager::ShowOk(std::string_view text, std::string_view title,
                                           int maxTextSize) {
    // Opens a further box at each call, even if one is already showing. A missing template throws
    // DialogTemplateMissing, so box needs no null test.
    auto* box = GetOrAddDialog<UGUI::DefaultOk>(DialogOption::BLACK_MASK);
    box->Init(text, title, maxTextSize);
    return box;
}

UGUI::DefaultOk* UguiDialogManager::ShowOk(GameDefine::TextKey key, std::string_view title,
                                           int maxTextSize) {
    return ShowOk(GameContext::LocalizeManager().GetSystemText(key), title, maxTextSize);
}

UGUI::DefaultOk* UguiDialogManager::ShowOk(std::string_view text, std::function<void()> onClose,
                                           std::string_view title, int maxTextSize) {
    auto* box = ShowOk(text, title, maxTextSize);
    box->AddOnClose(std::move(onClose));
    return box;
}

Dialogs::dlg_ok_big* UguiDialogManager::ShowOkBig(GameDefine::TextKey key, std::string_view title,
                                                  int maxTextSize) {
    auto* box = GetOrAddDialog<Dialogs::dlg_ok_big>(DialogOption::BLACK_MASK);
    box->Init(GameContext::LocalizeManager().GetSystemText(key), title, maxTextSize);
    return box;
}

UGUI::DefaultYesNo* UguiDialogManager::ShowYesNo(std::string_view text,
                                                 std::function<void(bool)> callback,
                                                 bool yesClickSound, bool closeWithAnimation) {
    auto* box = GetOrAddDialog<UGUI::DefaultYesNo>(DialogOption::STOP_TIME_SCAIL |
                                                   DialogOption::BLACK_MASK);
    // Init takes the two flags in the opposite order to this method's parameters. Both are bool,
    // so a swap would compile without complaint.
    box->Init(text, std::move(callback), closeWithAnimation, yesClickSound);
    return box;
}

UGUI::DefaultYesNo* UguiDialogManager::ShowYesNo(GameDefine::TextKey key,
                                                 std::function<void(bool)> callback,
                                                 bool yesClickSound, bool closeWithAnimation) {
    return ShowYesNo(GameContext::LocalizeManager().GetSystemText(key), std::move(callback),
                     yesClickSound, closeWithAnimation);
}

UGUI::DefaultYesNo* UguiDialogManager::ShowYesNo(GameDefine::TextKey key,
                                                 GameDefine::TextKey titleKey,
                                                 std::function<void(bool)> callback,
                                                 bool yesClickSound, bool closeWithAnimation) {
    auto* box = ShowYesNo(key, std::move(callback), yesClickSound, closeWithAnimation);
    // Init has no title parameter, so the title is set once the box is open.
    box->SetTitle(GameContext::LocalizeManager().GetSystemText(titleKey));
    return box;
}

eng::Task<> UguiDialogManager::ShowOkAsync(std::string text) {
    // Shared between this coroutine and the close handler, so the source lives until both have let
    // go of it.
    auto source = std::make_shared<eng::TaskCompletionSource<>>();
    auto* box = ShowOk(text, std::string_view{}, kMaxTextSize);
    box->AddOnClose([source] { source->TrySetResult(); });
    co_await source->Task();
}

}  // namespace Brevik::Core::Dialog
