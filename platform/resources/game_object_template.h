#pragma once
// GameObjectTemplate: a tree of objects described in JSON ("<path>.prefab.json"), checked
// when loaded and built into live objects by Instantiate. A node:
//   {"name": "dlg", "active": true, "tag": "Untagged", "layer": 0,
//    "transform": {"position": [x,y,z], "rotation": [ex,ey,ez], "scale": [x,y,z]},
//    "rect": {"anchoredPosition": [x,y], "sizeDelta": [w,h], "anchorMin": [x,y],
//             "anchorMax": [x,y], "pivot": [x,y], "offsetMin": [x,y], "offsetMax": [x,y],
//             "rotation": [...], "scale": [...]},
//    "components": [{"type": "TypeName", "enabled": true, "fields": {"speed": 2}}],
//    "children": [ ...nodes... ]}
// or a nested template {"template": "Common/Button", ...} whose name, active flag, tag,
// layer, transform/rect may be overridden and which may get more components and children.
// A "comment" key is ignored wherever a node or component allows keys; JSON comments too.
// A node with "rect" gets a RectTransform, one with "transform" a plain Transform, one
// with neither the kind of its parent (the root: plain). The root's default name is the
// file's. Field values go through the reflection tables; references name objects of the
// template by path from its root ("@a/b", "@" for the root, or {"ref": "a/b",
// "component": "TypeName"}), and a nested template's own references stay inside it.
// Loading checks everything it can (unknown keys, component types and fields, values,
// reference paths, nested templates and assets, cycles) and fails with one clear error.
// Instantiate builds the whole tree inactive, adds the components, sets every field, then
// activates the root: Awake and OnEnable see finished objects, in the object model's order.
// The instantiated root is named "<name>(Clone)".
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/math.h"

namespace eng {

class AssetSource;
class GameObject;
class Transform;

class GameObjectTemplate {
  public:
    ~GameObjectTemplate();
    GameObjectTemplate(const GameObjectTemplate&) = delete;
    GameObjectTemplate& operator=(const GameObjectTemplate&) = delete;

    // Reads and checks a template; nested templates and assets come through `source`.
    // Throws AssetError.
    static std::shared_ptr<GameObjectTemplate> Load(const AssetSource& source);
    // A template made in code, without nested templates or asset references.
    static std::shared_ptr<GameObjectTemplate> FromJson(const nlohmann::json& j,
                                                        std::string name = "template");

    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    const std::string& rootName() const;
    bool isRect() const;

    // A new tree under `parent` (local values from the template), or a root of the active
    // scene. Null (and an error log) when building fails; a field that cannot be set is
    // logged and left as constructed.
    GameObject* Instantiate(Transform* parent = nullptr) const;
    // The same, then placed at a world position and rotation before it activates.
    GameObject* Instantiate(Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr) const;

    struct Node;

  private:
    GameObjectTemplate();
    struct Pending;
    struct Placement;
    GameObject* Make(Transform* parent, const Placement* placement) const;
    GameObject* Build(const Node& node, Transform* parent, GameObject* scope,
                      std::vector<Pending>& pending, bool top) const;
    static std::shared_ptr<GameObjectTemplate> Compile(const nlohmann::json& j,
                                                       const AssetSource& source);

    friend class TemplateCompiler;
    friend class TemplateContext;
    std::string name_;
    std::string path_;
    std::unique_ptr<Node> root_;
    // Assets the fields name, loaded with the template (it holds them like its children).
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> assets_;
};

GameObject* Instantiate(const GameObjectTemplate& original, Transform* parent = nullptr);
// Null template: null.
GameObject* Instantiate(const std::shared_ptr<GameObjectTemplate>& original,
                        Transform* parent = nullptr);
GameObject* Instantiate(const std::shared_ptr<const GameObjectTemplate>& original,
                        Transform* parent = nullptr);

}  // namespace eng
