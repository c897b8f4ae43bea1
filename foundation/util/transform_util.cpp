/*
 * Implements the non-template part of the transform helpers. Component overloads reduce their
 * argument to a game object and pass it to the object version, so null handling sits in one place.
 * The asset path functions work on text alone, without touching the file system to check that a
 * file exists. The scene check and log functions serve the templates in the header.
 */
#include "foundation/util/transform_util.h"

#include <stdexcept>

#include "foundation/util/common_util.h"
#include "platform/log/log.h"
#include "platform/runtime/runtime.h"

namespace Brevik::Util {

namespace {

auto TransformUtilLog() {
    return eng::log::Get("TransformUtil");
}

// A null component becomes a null object, which the overloads below rely on.
eng::GameObject* ObjectOf(const eng::Component* component) {
    return component != nullptr ? component->gameObject() : nullptr;
}

}  // namespace

eng::GameObject* TransformUtil::FindChild(const eng::GameObject* go, std::string_view path,
                                          bool /*flag*/) {
    if (go == nullptr) return nullptr;
    eng::Transform* found = go->transform()->Find(path);
    return found != nullptr ? found->gameObject() : nullptr;
}

eng::GameObject* TransformUtil::FindChild(const eng::Component* component, std::string_view path,
                                          bool flag) {
    return FindChild(ObjectOf(component), path, flag);
}

void TransformUtil::SetActive(const eng::Component* component, bool active) {
    if (eng::GameObject* go = ObjectOf(component)) go->SetActive(active);
}

void TransformUtil::SetParent(eng::GameObject* go, eng::Transform* parent) {
    if (go == nullptr) return;
    go->transform()->SetParent(parent, true);
}

void TransformUtil::SetParent(eng::GameObject* go, eng::GameObject* parent) {
    // A null parent object is passed on as a null transform, which detaches the object instead of
    // being ignored.
    SetParent(go, parent != nullptr ? parent->transform() : nullptr);
}

void TransformUtil::SetParent(const eng::Component* component, eng::Transform* parent) {
    SetParent(ObjectOf(component), parent);
}

void TransformUtil::SetParent(const eng::Component* component, eng::GameObject* parent) {
    SetParent(ObjectOf(component), parent);
}

void TransformUtil::ResetPose(eng::Transform* transform) {
    if (transform == nullptr) return;
    transform->SetPosition(eng::Vector3{0, 0, 0});
    transform->SetRotation(eng::Quaternion::identity());
}

void TransformUtil::ResetPose(const eng::Component* component) {
    if (eng::GameObject* go = ObjectOf(component)) ResetPose(go->transform());
}

eng::Vector3 TransformUtil::RotatePointAround(eng::Vector3 point, eng::Vector3 pivot,
                                              eng::Vector3 eulerAngles) {
    // The pivot is subtracted first so that the rotation turns around it and not around the
    // origin. Point (2, 0, 0) with pivot (1, 0, 0) and 180 degrees about y becomes (-1, 0, 0),
    // then (0, 0, 0) after the pivot is added back.
    return eng::Quaternion::Euler(eulerAngles) * (point - pivot) + pivot;
}

std::string TransformUtil::ToAssetPath(std::string_view path) {
    eng::Runtime* runtime = eng::Runtime::Current();
    if (runtime == nullptr) throw std::logic_error("TransformUtil::ToAssetPath needs a Runtime");
    const std::filesystem::path dataFolder = runtime->application().resourcesPath().parent_path();
    return ToAssetPath(path, dataFolder.generic_string());
}

std::string TransformUtil::ToAssetPath(std::string_view path, std::string_view dataFolder) {
    // Both paths are normalised before they are compared, and trailing slashes are dropped so that
    // the folder length marks exactly where the separator must stand.
    std::string folder = CommonUtil::NormalizeSlashes(dataFolder);
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    const std::string file = CommonUtil::NormalizeSlashes(path);
    // The cut below counts characters: it is only right for a path inside the folder.
    if (file.size() <= folder.size() + 1 || file.compare(0, folder.size(), folder) != 0 ||
        file[folder.size()] != '/') {
        // The separator test rejects siblings that share a prefix: "D:/Data2/a" is not inside
        // "D:/Data". The folder itself is rejected too, as nothing would be left after the cut.
        throw std::invalid_argument("TransformUtil::ToAssetPath: '" + file +
                                    "' is not inside the data folder '" + folder + "'");
    }
    // With folder "D:/game/Data" (12 characters), "D:/game/Data/ui/a.png" is cut at 13 and gives
    // "Assets/ui/a.png".
    return CommonUtil::NormalizeSlashes("Assets/" + file.substr(folder.size() + 1));
}

void TransformUtil::LogMissingObject() {
    TransformUtilLog()->error("[ERROR] go is null");
}

// Tells FindSceneRoot whether a search is worthwhile, logging a different message for each reason
// to refuse. Validity and loading are checked before the roots are asked for.
bool TransformUtil::CheckSceneForRoot(const eng::Scene& scene) {
    if (!scene.isValid()) {
        TransformUtilLog()->error("scene.IsValid()");
        return false;
    }
    if (!scene.isLoaded()) {
        TransformUtilLog()->error("scene.isLoaded");
        return false;
    }
    for (eng::GameObject* root : scene.GetRootGameObjects()) {
        // One active root is enough here; whether a root has the wanted component is left to
        // FindSceneRoot, which logs that case separately.
        if (root != nullptr && root->activeInHierarchy()) return true;
    }
    TransformUtilLog()->error("activated_gameobjects.Count");
    return false;
}

void TransformUtil::LogMissingSceneRoot() {
    TransformUtilLog()->error("[GetBaseLoadingScene] : couldn't find BaseLoadingScene");
}

}  // namespace Brevik::Util
