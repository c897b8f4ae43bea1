#pragma once
// Helpers for scene objects and their transforms: child lookup by slash path, get-or-add
// of components, re-parenting that keeps the world placement, pose reset, rotation of a
// point around a pivot, asset paths of files under the data folder, and the root
// component of a loaded scene. A missing object gives nullptr (and, where said, an error
// log), never a crash. Frame-loop only.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

namespace Brevik::Util {

class TransformUtil {
  public:
    // The object at the slash path below the object ("a/b"), or nullptr. `flag` has no
    // effect (kept for callers that pass it).
    static eng::GameObject* FindChild(const eng::GameObject* go, std::string_view path,
                                      bool flag = false);
    static eng::GameObject* FindChild(const eng::Component* component, std::string_view path,
                                      bool flag = false);

    // The object's T, added when it has none. No object: the error log "[ERROR] go is null"
    // and nullptr. With a child path that leads nowhere: nullptr.
    template <class T>
    static T* GetOrAddComponentAt(eng::GameObject* go);
    template <class T>
    static T* GetOrAddComponentAt(const eng::Component* component);
    template <class T>
    static T* GetOrAddComponentAt(eng::GameObject* go, std::string_view path);
    template <class T>
    static T* GetOrAddComponentAt(const eng::Component* component, std::string_view path);

    static void SetActive(const eng::Component* component, bool active);

    // Makes the object a child of the parent (nullptr: a root), keeping its world
    // position, rotation and scale.
    static void SetParent(eng::GameObject* go, eng::Transform* parent);
    static void SetParent(eng::GameObject* go, eng::GameObject* parent);
    static void SetParent(const eng::Component* component, eng::Transform* parent);
    static void SetParent(const eng::Component* component, eng::GameObject* parent);

    // World position (0, 0, 0), world rotation identity.
    static void ResetPose(eng::Transform* transform);
    static void ResetPose(const eng::Component* component);

    // Rotation(eulerAngles, degrees) applied to (point - pivot), plus pivot.
    static eng::Vector3 RotatePointAround(eng::Vector3 point, eng::Vector3 pivot,
                                          eng::Vector3 eulerAngles);

    // "Assets/" + the part of the path below the data folder, with forward slashes only.
    // The data folder is the one that holds the packed resources (the parent of the
    // run's resourcesPath). std::invalid_argument when the path is not inside it.
    static std::string ToAssetPath(std::string_view path);
    static std::string ToAssetPath(std::string_view path, std::string_view dataFolder);

    // The T component of the first active root object of the loaded scene that has one.
    // An invalid or unloaded scene, a scene without active roots, or no such component:
    // an error log and nullptr.
    template <class T>
    static T* FindSceneRoot(eng::Scene scene);

  private:
    static void LogMissingObject();
    static bool CheckSceneForRoot(const eng::Scene& scene);
    static void LogMissingSceneRoot();
};

template <class T>
T* TransformUtil::GetOrAddComponentAt(eng::GameObject* go) {
    if (go == nullptr) {
        LogMissingObject();
        return nullptr;
    }
    if (T* existing = go->GetComponent<T>()) return existing;
    return go->AddComponent<T>();
}

template <class T>
T* TransformUtil::GetOrAddComponentAt(const eng::Component* component) {
    return GetOrAddComponentAt<T>(component != nullptr ? component->gameObject() : nullptr);
}

template <class T>
T* TransformUtil::GetOrAddComponentAt(eng::GameObject* go, std::string_view path) {
    if (go == nullptr) {
        LogMissingObject();
        return nullptr;
    }
    eng::GameObject* child = FindChild(go, path);
    return child != nullptr ? GetOrAddComponentAt<T>(child) : nullptr;
}

template <class T>
T* TransformUtil::GetOrAddComponentAt(const eng::Component* component, std::string_view path) {
    return GetOrAddComponentAt<T>(component != nullptr ? component->gameObject() : nullptr, path);
}

template <class T>
T* TransformUtil::FindSceneRoot(eng::Scene scene) {
    if (!CheckSceneForRoot(scene)) return nullptr;
    for (eng::GameObject* root : scene.GetRootGameObjects()) {
        if (root == nullptr || !root->activeInHierarchy()) continue;
        if (T* found = root->GetComponent<T>()) return found;
    }
    LogMissingSceneRoot();
    return nullptr;
}

}  // namespace Brevik::Util
