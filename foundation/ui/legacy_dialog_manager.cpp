/*
 * Opens dialogs from templates and finds them again through the scene tree: the camera object's
 * children are the open dialogs, so no separate list is kept. Open loads the template, closes the
 * others if asked, adds the dialog, sets its depth, hangs the mask under it, and last links it to
 * this manager and takes the pause. OnDialogClosed gives the pause back. The depth counter lives
 * in the Runtime, not in the manager.
 */
#include "foundation/ui/legacy_dialog_manager.h"

#include <exception>
#include <memory>

#include "foundation/time/time_scale_control.h"
#include "foundation/ui/template_loading.h"
#include "platform/core/transform.h"
#include "platform/log/log.h"
#include "platform/resources/game_object_template.h"
#include "platform/resources/resources.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/widgets/widget.h"
#include "platform/widgets/widget_tools.h"

namespace Brevik::Core::Dialog {

namespace {

std::shared_ptr<spdlog::logger> LegacyDialogManagerLog() {
    return eng::log::Get("LegacyDialogManager");
}

std::shared_ptr<eng::GameObjectTemplate> LoadTemplate(const std::string& path) {
    return LoadTemplateOrNull(path, *LegacyDialogManagerLog());
}

// The open counter is shared by every manager of the run.
struct OpenCounter {
    int value = 0;
};
// Without a current Runtime a static int stands in, so callers get a valid reference either way.
int& Counter() {
    static int none = 0;
    eng::Runtime* rt = eng::Runtime::Current();
    return rt ? rt->Service<OpenCounter>().value : none;
}

}  // namespace

LegacyDialogManager::LegacyDialogManager() {
    Legacy::RegisterTypes();
    eng::GameObject* go = nullptr;
    if (auto tpl = LoadTemplate(kRootPath)) go = eng::Instantiate(*tpl);
    // A missing root template still leaves a working manager: a bare canvas root here and, below,
    // an empty DialogCamera child for the dialogs to hang from.
    if (!go) {
        LegacyDialogManagerLog()->error("missing {}: using a bare root", kRootPath);
        go = eng::GameObject::CreateUI("LegacyDialogRoot");
        go->AddComponent<eng::ui::Canvas>()->SetSortingOrder(90);
        go->AddComponent<eng::ui::CanvasScaler>();
    }
    go->SetName("LegacyDialogRoot");
    eng::Object::DontDestroyOnLoad(go);
    root = eng::Ref<eng::GameObject>(go);
    eng::Transform* cam = go->transform()->Find("DialogCamera");
    if (!cam) {
        LegacyDialogManagerLog()->error("{} has no DialogCamera", kRootPath);
        cam = eng::widgets::AddChild(*go, "DialogCamera")->transform();
    }
    camera = eng::Ref<eng::GameObject>(cam->gameObject());
}

LegacyDialogManager::~LegacyDialogManager() {
    if (!eng::Runtime::Current()) return;
    // Dialogs that outlive their manager must not call it; nor may its pause stay.
    for (DialogBase* d : OpenDialogs()) d->SetDialog(nullptr, d->Option());
    if (!pausing.empty()) Util::TimeScaleControl::RemoveRequest(kPauseRequest);
}

// Null once the camera object is gone; OpenCount then gives 0 and OpenDialogs an empty list.
eng::Transform* LegacyDialogManager::DialogCamera() const {
    return camera ? camera->transform() : nullptr;
}

int LegacyDialogManager::OpenCount() const {
    eng::Transform* cam = DialogCamera();
    return cam ? cam->childCount() : 0;
}

// Children without a DialogBase are left out here but counted by OpenCount, so this list can be
// shorter than that count.
std::vector<DialogBase*> LegacyDialogManager::OpenDialogs() const {
    std::vector<DialogBase*> open;
    if (eng::Transform* cam = DialogCamera())
        for (int i = 0; i < cam->childCount(); ++i)
            if (auto* d = cam->GetChild(i)->gameObject()->GetComponent<DialogBase>())
                open.push_back(d);
    return open;
}

eng::GameObject* LegacyDialogManager::Open(
    std::string_view name, DialogOption option,
    const std::function<DialogBase*(eng::GameObject&)>& addDialog) {
    const std::string path = std::string(kFolder) + std::string(name);
    // The template first: a missing one must not close dialogs or pause the game.
    auto tpl = LoadTemplate(path);
    eng::GameObject* parent = camera.get();
    if (!tpl || !parent) {
        LegacyDialogManagerLog()->error("dialog template not found: {}", path);
        return nullptr;
    }
    // Tested before CLOSE_ALL_DLG takes effect, so an open that closes other dialogs goes on
    // counting instead of starting again at 0.
    if (OpenCount() == 0) Counter() = 0;
    if (HasOption(option, DialogOption::CLOSE_ALL_DLG)) CloseAll(false);

    eng::GameObject* go = eng::widgets::AddChild(*parent, *tpl);
    if (!go) {
        LegacyDialogManagerLog()->error("dialog template not found: {}", path);
        return nullptr;
    }
    go->SetName(std::string(name));
    DialogBase* dialog = go->GetComponent<DialogBase>();
    // For a template that carries no DialogBase, the typed opens pass a function that adds one. An
    // untyped open may end with none, so the later steps test dialog for null.
    if (!dialog && addDialog) dialog = addDialog(*go);

    auto* panel = go->GetComponent<eng::widgets::Panel>();
    if (!panel) panel = go->AddComponent<eng::widgets::Panel>();
    // With a counter of 0 and a panel depth of 0 the dialog gets 100, and the next one 110. The
    // panel's own depth is added on top: 3 in second place gives 113.
    panel->SetDepth(Counter() * 10 + panel->depth() + 100);

    if (dialog && HasOption(option, DialogOption::OUT_SIDE_TOUCH_NOT_CLOSE))
        dialog->SetOutSideClose(false);

    if (!HasOption(option, DialogOption::NO_MASK)) {
        auto maskTpl = LoadTemplate(kMaskPath);
        // The mask is a child of the dialog object, so it is destroyed along with it. If its
        // template is missing, that is only logged and the dialog opens without a mask.
        eng::GameObject* maskGo = maskTpl ? eng::widgets::AddChild(*go, *maskTpl) : nullptr;
        if (!maskGo) {
            LegacyDialogManagerLog()->error("missing {}", kMaskPath);
        } else {
            maskGo->SetName("Mask");
            auto* mask = maskGo->GetComponent<Legacy::DialogMask>();
            if (!mask) mask = maskGo->AddComponent<Legacy::DialogMask>();
            mask->SetEventTarget(dialog);
            if (auto* tex = mask->MaskTexture()) {
                const float alpha =
                    HasOption(option, DialogOption::BLACK_MASK) ? kBlackMaskAlpha : kClearMaskAlpha;
                tex->SetColor(eng::Color{0, 0, 0, alpha});
                // A negative depth puts the mask behind the dialog's widgets of higher depth.
                tex->SetDepth(-10);
            }
        }
    }
    if (dialog) dialog->SetDialog(this, option);
    ++Counter();
    if (dialog && HasOption(option, DialogOption::STOP_TIME_SCAIL)) {
        // Kept by instance id, so each pausing dialog holds its own entry and the set needs no
        // pointer to a dialog that may be gone.
        pausing.insert(dialog->GetInstanceID());
        Util::TimeScaleControl::SetRequest(kPauseRequest, 0);
    }
    return go;
}

void LegacyDialogManager::CloseAll(bool withAnimation) {
    // Closing can change the camera's child list, so the loop runs over a copy. The copy holds
    // Refs because closing one dialog may destroy another, which is then skipped.
    std::vector<eng::Ref<DialogBase>> open;
    for (DialogBase* d : OpenDialogs()) open.emplace_back(d);
    for (auto& d : open)
        if (d) d->Close(withAnimation);
}

void LegacyDialogManager::OnDialogClosed(DialogBase& dialog) {
    // The erase gives 0 for a dialog that took no pause, so closing it leaves the pause of others
    // alone. With two pausing dialogs, the first close leaves one id and time stays stopped; the
    // second empties the set and lifts the request.
    if (pausing.erase(dialog.GetInstanceID()) > 0 && pausing.empty())
        Util::TimeScaleControl::RemoveRequest(kPauseRequest);
}

std::optional<std::vector<eng::GameObject*>> LegacyDialogManager::FindByName(
    std::string_view name) const {
    if (OpenCount() == 0) return std::nullopt;
    std::vector<eng::GameObject*> found;
    for (DialogBase* d : OpenDialogs())
        if (d->DlgName() == name) found.push_back(d->gameObject());
    // Empty when dialogs are open but none has this name.
    return found;
}

void LegacyDialogManager::CloseByName(std::string_view name, bool withAnimation) {
    // Collected before closing for the same reason as in CloseAll.
    std::vector<eng::Ref<DialogBase>> named;
    for (DialogBase* d : OpenDialogs())
        if (d->DlgName() == name) named.emplace_back(d);
    for (auto& d : named)
        if (d) d->Close(withAnimation);
}

Legacy::DefaultOk* LegacyDialogManager::ShowOk(std::string_view text) {
    // The typed Open throws on a missing template instead of returning null, so box is used
    // without a test.
    auto* box = Open<Legacy::DefaultOk>(DialogOption::BLACK_MASK);
    box->Init(text);
    return box;
}

Legacy::DefaultOk* LegacyDialogManager::ShowOk(std::string_view text,
                                               std::function<void()> onClose) {
    auto* box = ShowOk(text);
    box->AddOnClose(std::move(onClose));
    return box;
}

Legacy::DefaultYesNo* LegacyDialogManager::ShowYesNo(std::string_view text,
                                                     std::function<void(bool)> callback) {
    // If the template is missing this throws before callback is handed on, so the caller gets the
    // exception and no answer.
    auto* box = Open<Legacy::DefaultYesNo>(DialogOption::BLACK_MASK);
    box->Init(text, std::move(callback));
    return box;
}

}  // namespace Brevik::Core::Dialog
