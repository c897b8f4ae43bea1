/*
 * Turns a JSON description into a checked plan of nodes and builds live object trees from it.
 * Compile parses the whole tree before it checks field values, because a reference may name a node
 * that comes later in the JSON. Make works in two similar steps: Build creates objects and
 * components and queues the components as Pending entries, then Make walks that queue to set the
 * fields once their targets exist. Instantiating leaves the plan unchanged, so one template can
 * serve many instances. A nested template stays a separate plan with its own assets and reference
 * scope.
 */
#include "platform/resources/game_object_template.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "platform/core/core.h"
#include "platform/log/log.h"
#include "platform/reflect/reflect.h"
#include "platform/resources/asset_error.h"
#include "platform/resources/asset_source.h"

namespace eng {

using Json = nlohmann::json;

// One planned object. An unset optional means the JSON had no such key, so a nested template's
// value or the constructed default stays in place.
struct GameObjectTemplate::Node {
    struct Part {
        // Non-null once ParsePart returns; CheckFields, Build and Make dereference it unchecked.
        const reflect::TypeInfo* type = nullptr;
        std::optional<bool> enabled;
        Json fields = Json::object();
        std::string where;  // "dlg/head components[0] Label", for messages
    };

    std::string name;
    // Tells a name written in the JSON from a derived one: Build renames a nested instance when
    // this is set.
    bool nameGiven = false;
    std::string where;
    std::optional<bool> active;
    std::optional<std::string> tag;
    std::optional<int> layer;
    bool rect = false;
    std::optional<Vector3> position, rotation, scale;
    std::optional<Vector2> anchoredPosition, sizeDelta, anchorMin, anchorMax, pivot, offsetMin,
        offsetMax;
    std::vector<Part> parts;
    std::vector<Node> children;
    // Shared, not copied: the node keeps the nested plan alive, and the root of that plan stands
    // for the same object as this node.
    std::shared_ptr<const GameObjectTemplate> nested;
};

// Work that Build leaves for Make. The first entry has a null component and part and carries the
// new root in scope; the later ones stand for one component each. The part pointers lead into the
// plan's vectors, which must not change while the list is in use.
struct GameObjectTemplate::Pending {
    Component* component;
    const Node::Part* part;
    GameObject* scope;  // references resolve below this object
    // The template that wrote the part, whose assets and path Make uses; for a nested part it is
    // not the one being instantiated.
    const GameObjectTemplate* owner;
};

struct GameObjectTemplate::Placement {
    Vector3 position;
    Quaternion rotation;
};

using Node = GameObjectTemplate::Node;

// Structure queries and the load-time checks (a friend: it reads nested templates).
class TemplateCompiler {
  public:
    TemplateCompiler(const AssetSource& source, GameObjectTemplate& out)
        : source_(source), out_(out) {}

    void Run(const Json& j) {
        out_.root_ = std::make_unique<Node>();
        ParseNode(j, *out_.root_, {}, false, true);
        CheckFields(*out_.root_);
    }

    // Transform::Find rules over the planned tree: a nested template's own children come
    // before the ones the node adds.
    static const Node* FindNode(const Node& from, std::string_view path) {
        while (!path.empty() && path.front() == '/') path.remove_prefix(1);
        // An empty path, or one of slashes alone, names the starting node itself.
        if (path.empty()) return &from;
        size_t slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        std::string_view rest =
            slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Siblings may share a name, so a match that lacks the rest of the path does not end the
        // search. For "a/c" with two children named "a", of which the second holds "c", the first
        // returns null from the recursion and the loop goes on to the second.
        auto visit = [&](const std::vector<Node>& kids) -> const Node* {
            for (const Node& k : kids) {
                if (k.name != head) continue;
                // A trailing slash leaves no rest, so "a/" finds the same node as "a".
                if (rest.empty()) return &k;
                if (const Node* n = FindNode(k, rest)) return n;
            }
            return nullptr;
        };
        if (from.nested)
            if (const Node* n = visit(from.nested->root_->children)) return n;
        return visit(from.children);
    }

    // Whether `node` (with what a nested template gives it) gets a component of `type`.
    static bool Plans(const Node& node, const reflect::TypeInfo& type) {
        // IsA lets a part of a derived type satisfy a reference to its base type.
        for (const auto& part : node.parts)
            if (part.type->IsA(type)) return true;
        return node.nested && Plans(*node.nested->root_, type);
    }

    // The outermost flag that was given wins, and true is the default. With no flag here and false
    // on the nested root the result is false; true here over false there gives true.
    static bool EffectiveActive(const Node& n) {
        if (n.active) return *n.active;
        return n.nested ? EffectiveActive(*n.nested->root_) : true;
    }

  private:
    // Being noreturn lets Value end in its catch block without returning anything.
    [[noreturn]] static void Fail(const std::string& where, const std::string& what) {
        throw AssetError("at '" + where + "': " + what);
    }

    static bool Allowed(const std::string& key, std::initializer_list<const char*> keys) {
        for (const char* k : keys)
            if (key == k) return true;
        return false;
    }

    // Separates a missing key, which gives nullopt, from a malformed value, which fails with a
    // message that starts like "transform.position: ".
    template <class V>
    static std::optional<V> Value(const Json& holder, const char* key, const std::string& where,
                                  const char* group) {
        auto it = holder.find(key);
        if (it == holder.end()) return std::nullopt;
        try {
            return reflect::ParseValue<V>(*it);
        } catch (const reflect::FieldError& e) {
            Fail(where, std::string(group) + "." + key + ": " + e.what());
        }
    }

    // The order matters. The nested template is loaded first because the default name and the
    // transform kind come from it. The name is next because node.where is built from it, so errors
    // before that point can name just the parent. Children come last since they inherit node.rect.
    void ParseNode(const Json& j, Node& node, const std::string& parentWhere, bool parentRect,
                   bool isRoot) {
        if (!j.is_object())
            Fail(parentWhere.empty() ? "(root)" : parentWhere,
                 "a node must be a JSON object, got " + reflect::DescribeJson(j));

        if (auto t = j.find("template"); t != j.end()) {
            if (!t->is_string())
                Fail(parentWhere.empty() ? "(root)" : parentWhere,
                     "\"template\" must be a resource path");
            const std::string path = t->get<std::string>();
            try {
                node.nested = source_.Require<GameObjectTemplate>(path);
            } catch (const AssetError& e) {
                // Wrapping the inner error at each level makes the message lead from the outer
                // node to the nested template's own fault.
                Fail(parentWhere.empty() ? "(root)" : parentWhere,
                     "nested template '" + path + "': " + e.what());
            }
        }
        if (auto n = j.find("name"); n != j.end()) {
            if (!n->is_string() || n->get_ref<const std::string&>().empty())
                Fail(parentWhere.empty() ? "(root)" : parentWhere,
                     "\"name\" must be a non-empty string");
            node.name = n->get<std::string>();
            node.nameGiven = true;
        } else if (node.nested) {
            node.name = node.nested->rootName();
        } else {
            // A root loaded from "Dialog/UGUI/dlg_ok" is called "dlg_ok" by default; an unnamed
            // child, or a root whose source has no name, becomes "GameObject".
            node.name = isRoot && !source_.name().empty() ? source_.name() : "GameObject";
        }
        node.where = parentWhere.empty() ? node.name : parentWhere + "/" + node.name;

        for (auto it = j.begin(); it != j.end(); ++it)
            if (!Allowed(it.key(), {"name", "active", "tag", "layer", "transform", "rect",
                                    "components", "children", "template", "comment"}))
                Fail(node.where, "unknown key '" + it.key() + "'");

        if (auto a = j.find("active"); a != j.end()) {
            if (!a->is_boolean()) Fail(node.where, "\"active\" must be true or false");
            node.active = a->get<bool>();
        }
        if (auto t = j.find("tag"); t != j.end()) {
            if (!t->is_string()) Fail(node.where, "\"tag\" must be a string");
            node.tag = t->get<std::string>();
        }
        if (auto l = j.find("layer"); l != j.end()) {
            // The range is tested on 64 bits before the value is narrowed: 4294967296 is refused
            // here, where a 32-bit int could have wrapped to 0. A value written as 2.0 is refused
            // too, as it is not an integer in JSON terms.
            if (!l->is_number_integer() || l->get<std::int64_t>() < 0 ||
                l->get<std::int64_t>() > 31)
                Fail(node.where, "\"layer\" must be a whole number from 0 to 31");
            node.layer = l->get<int>();
        }

        const bool hasRect = j.contains("rect"), hasTransform = j.contains("transform");
        if (hasRect && hasTransform)
            Fail(node.where, "give either \"transform\" or \"rect\", not both");
        if (node.nested) {
            // The nested root has already fixed the kind. A "transform" is still accepted on a
            // rect template, since position, rotation and scale apply to both kinds.
            node.rect = node.nested->isRect();
            if (hasRect && !node.rect)
                Fail(node.where, "\"rect\" on a template whose root has a plain Transform");
        } else {
            // With neither key the parent's kind is taken: below a rect node an empty child is a
            // rect, while one with "transform" is plain and passes plain on to its own children.
            node.rect = hasRect || (!hasTransform && parentRect);
        }
        if (hasTransform) ParseTransform(j["transform"], node, "transform", false);
        if (hasRect) ParseTransform(j["rect"], node, "rect", true);

        if (auto c = j.find("components"); c != j.end()) {
            if (!c->is_array()) Fail(node.where, "\"components\" must be an array");
            for (size_t i = 0; i < c->size(); ++i)
                node.parts.push_back(ParsePart((*c)[i], node, i));
        }
        if (auto c = j.find("children"); c != j.end()) {
            if (!c->is_array()) Fail(node.where, "\"children\" must be an array");
            // Sized once before the recursion, so the reference handed to ParseNode stays valid
            // while that child is filled in.
            node.children.resize(c->size());
            for (size_t i = 0; i < c->size(); ++i)
                ParseNode((*c)[i], node.children[i], node.where, node.rect, false);
        }
    }

    void ParseTransform(const Json& x, Node& node, const char* group, bool rect) {
        if (!x.is_object()) Fail(node.where, std::string("\"") + group + "\" must be an object");
        for (auto it = x.begin(); it != x.end(); ++it) {
            bool ok =
                rect ? Allowed(it.key(), {"anchoredPosition", "sizeDelta", "anchorMin", "anchorMax",
                                          "pivot", "offsetMin", "offsetMax", "rotation", "scale"})
                     : Allowed(it.key(), {"position", "rotation", "scale"});
            if (!ok)
                Fail(node.where,
                     std::string("unknown key '") + it.key() + "' in \"" + group + "\"");
        }
        const std::string& w = node.where;
        // For a rect the key check above has already refused "position", so it stays unset.
        if (auto v = Value<Vector3>(x, "position", w, group)) node.position = v;
        if (auto v = Value<Vector3>(x, "rotation", w, group)) node.rotation = v;
        if (auto v = Value<Vector3>(x, "scale", w, group)) node.scale = v;
        if (!rect) return;
        if (auto v = Value<Vector2>(x, "anchoredPosition", w, group)) node.anchoredPosition = v;
        if (auto v = Value<Vector2>(x, "sizeDelta", w, group)) node.sizeDelta = v;
        if (auto v = Value<Vector2>(x, "anchorMin", w, group)) node.anchorMin = v;
        if (auto v = Value<Vector2>(x, "anchorMax", w, group)) node.anchorMax = v;
        if (auto v = Value<Vector2>(x, "pivot", w, group)) node.pivot = v;
        if (auto v = Value<Vector2>(x, "offsetMin", w, group)) node.offsetMin = v;
        if (auto v = Value<Vector2>(x, "offsetMax", w, group)) node.offsetMax = v;
    }

    // Returns a part whose type exists, is a component and can be created, and whose field names
    // are known. Messages use the index, as in "components[0]", because the type may be the very
    // thing that is wrong.
    Node::Part ParsePart(const Json& c, const Node& node, size_t index) {
        Node::Part part;
        std::string at = "components[" + std::to_string(index) + "]";
        if (!c.is_object()) Fail(node.where, at + " must be an object");
        for (auto it = c.begin(); it != c.end(); ++it)
            if (!Allowed(it.key(), {"type", "enabled", "fields", "comment"}))
                Fail(node.where, at + ": unknown key '" + it.key() + "'");
        auto type = c.find("type");
        if (type == c.end() || !type->is_string()) Fail(node.where, at + " needs a \"type\"");
        const std::string& typeName = type->get_ref<const std::string&>();
        part.type = reflect::Registry::Find(typeName);
        if (!part.type) Fail(node.where, at + ": unknown component type '" + typeName + "'");
        if (!part.type->isComponent())
            Fail(node.where, at + ": '" + typeName + "' is not a component type");
        if (!part.type->creatable())
            Fail(node.where, at + ": '" + typeName + "' cannot be added by name");
        part.where = node.where + " " + at + " " + typeName;
        if (auto e = c.find("enabled"); e != c.end()) {
            if (!e->is_boolean()) Fail(node.where, at + ": \"enabled\" must be true or false");
            if (!part.type->isBehaviour())
                Fail(node.where, at + ": '" + typeName + "' has no enabled flag");
            part.enabled = e->get<bool>();
        }
        if (auto f = c.find("fields"); f != c.end()) {
            if (!f->is_object()) Fail(node.where, at + ": \"fields\" must be an object");
            // Just the names are checked here; values wait for CheckFields, when the paths in them
            // can be looked up in the full tree.
            for (auto it = f->begin(); it != f->end(); ++it) {
                const reflect::FieldInfo* field = nullptr;
                try {
                    field = part.type->FindField(it.key());
                } catch (const std::logic_error& e) {
                    Fail(node.where, at + ": " + e.what());
                }
                if (!field)
                    Fail(node.where, at + ": " + typeName + " has no field '" + it.key() + "'");
            }
            // A copy, because the plan outlives the JSON document it was parsed from.
            part.fields = *f;
        }
        return part;
    }

    // The plan is complete: values and reference paths can be checked, assets loaded.
    class CheckContext : public reflect::ReadContext {
      public:
        CheckContext(const Node& root, const AssetSource& source, GameObjectTemplate& out)
            : root_(root), source_(source), out_(out) {}
        bool checking() const override { return true; }
        bool HasObject(std::string_view path) override { return FindNode(root_, path) != nullptr; }
        bool HasComponent(std::string_view path, const reflect::TypeInfo& type) override {
            const Node* node = FindNode(root_, path);
            if (!node) return false;
            // Transform is not listed among a node's parts, so a request for it or one of its
            // bases is answered before Plans is asked.
            if (const reflect::TypeInfo* t = reflect::Registry::Find("Transform"))
                if (t->IsA(type)) return true;  // every object has one
            return Plans(*node, type);
        }
        std::shared_ptr<void> LoadAsset(std::type_index type, std::string_view path) override {
            try {
                auto asset = source_.RequireRaw(type, path);
                // Stored so that the asset lives as long as the template and TemplateContext can
                // find it later. The type is part of the key because one path may be asked for as
                // different types.
                out_.assets_[{type, std::string(path)}] = asset;
                return asset;
            } catch (const AssetError& e) {
                // Becomes a FieldError so that CheckFields can catch it and add the component's
                // place.
                throw reflect::FieldError(e.what());
            }
        }

      private:
        const Node& root_;
        const AssetSource& source_;
        GameObjectTemplate& out_;
    };

    void CheckFields(const Node& node) {
        // The context starts at the template's root even for a deep child, since reference paths
        // are written from there. Nodes of a nested template are not visited: they were checked
        // against their own root when that template was compiled.
        CheckContext ctx(*out_.root_, source_, out_);
        for (const auto& part : node.parts) {
            for (auto it = part.fields.begin(); it != part.fields.end(); ++it) {
                try {
                    // FindField cannot give null here, as ParsePart refused unknown names.
                    part.type->FindField(it.key())->Check(it.value(), ctx);
                } catch (const reflect::FieldError& e) {
                    throw AssetError("at '" + part.where + "': " + e.what());
                }
            }
        }
        for (const auto& child : node.children) CheckFields(child);
    }

    const AssetSource& source_;
    GameObjectTemplate& out_;
};

// Resolves references below the instance of the template that wrote them.
class TemplateContext : public reflect::ReadContext {
  public:
    TemplateContext(GameObject& scope, const GameObjectTemplate& owner)
        : scope_(scope), owner_(owner) {}
    GameObject* FindObject(std::string_view path) override {
        Transform* t = scope_.transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    std::shared_ptr<void> LoadAsset(std::type_index type, std::string_view path) override {
        // Instantiating loads nothing: the checking pass has stored what it loaded under the same
        // type and path. A miss costs one field, because Make logs the FieldError and goes on.
        auto it = owner_.assets_.find({type, std::string(path)});
        if (it == owner_.assets_.end())
            throw reflect::FieldError("the asset '" + std::string(path) +
                                      "' was not loaded with the template");
        return it->second;
    }

  private:
    GameObject& scope_;
    const GameObjectTemplate& owner_;
};

// Defined here, with the destructor, because Node is incomplete in the header and unique_ptr needs
// the full type to delete it.
GameObjectTemplate::GameObjectTemplate() = default;
GameObjectTemplate::~GameObjectTemplate() = default;

std::shared_ptr<GameObjectTemplate> GameObjectTemplate::Compile(const Json& j,
                                                                const AssetSource& source) {
    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<GameObjectTemplate> t(new GameObjectTemplate());
    t->name_ = source.name();
    t->path_ = source.path();
    TemplateCompiler(source, *t).Run(j);
    return t;
}

std::shared_ptr<GameObjectTemplate> GameObjectTemplate::Load(const AssetSource& source) {
    return Compile(source.ParseJson(), source);
}

std::shared_ptr<GameObjectTemplate> GameObjectTemplate::FromJson(const Json& j, std::string name) {
    // The name doubles as the path: "ui/dlg" gives path "ui/dlg", name "dlg" and, by default, a
    // root called "dlg". With the null provider a nested template or asset reference ends in
    // AssetError.
    AssetSource source(std::move(name), ".prefab.json", {}, "code", nullptr);
    return Compile(j, source);
}

const std::string& GameObjectTemplate::rootName() const {
    return root_->name;
}

bool GameObjectTemplate::isRect() const {
    return root_->rect;
}

GameObject* GameObjectTemplate::Instantiate(Transform* parent) const {
    return Make(parent, nullptr);
}

GameObject* GameObjectTemplate::Instantiate(Vector3 position, Quaternion rotation,
                                            Transform* parent) const {
    Placement placement{position, rotation};
    return Make(parent, &placement);
}

namespace {

// Runs once per plan node, so an object from a nested template passes here first with the nested
// root's values and then with the outer node's, which replace just what they give.
void ApplyObject(const Node& node, GameObject& go) {
    if (node.tag) go.SetTag(*node.tag);
    if (node.layer) go.SetLayer(*node.layer);
    Transform* t = go.transform();
    if (RectTransform* r = go.rectTransform()) {
        // Where setters affect the same layout values the later call wins: anchors and pivot come
        // first, and explicit offsets have the last word over size and position.
        if (node.anchorMin) r->SetAnchorMin(*node.anchorMin);
        if (node.anchorMax) r->SetAnchorMax(*node.anchorMax);
        if (node.pivot) r->SetPivot(*node.pivot);
        if (node.sizeDelta) r->SetSizeDelta(*node.sizeDelta);
        if (node.anchoredPosition) r->SetAnchoredPosition(*node.anchoredPosition);
        if (node.offsetMin) r->SetOffsetMin(*node.offsetMin);
        if (node.offsetMax) r->SetOffsetMax(*node.offsetMax);
    }
    if (node.position) t->SetLocalPosition(*node.position);
    if (node.rotation) t->SetLocalEulerAngles(*node.rotation);
    if (node.scale) t->SetLocalScale(*node.scale);
}

}  // namespace

// A null scope marks the root of a template, whose own object then becomes the scope for its parts
// and children. The top flag is passed down through nested roots but not to children, so one
// object per instance is held inactive for Make.
GameObject* GameObjectTemplate::Build(const Node& node, Transform* parent, GameObject* scope,
                                      std::vector<Pending>& pending, bool top) const {
    GameObject* go = nullptr;
    if (node.nested) {
        // The nested root becomes this node's object, with no wrapper between. The null scope and
        // the call on node.nested keep the nested template's references and assets its own.
        go = node.nested->Build(*node.nested->root_, parent, nullptr, pending, top);
        if (node.nameGiven) go->SetName(node.name);
        // Skipped at the top, where it could activate the root before its fields are set; Make
        // applies the flag at the end.
        if (node.active && !top) go->SetActive(*node.active);
    } else {
        go = node.rect ? GameObject::CreateUI(node.name, parent)
                       : GameObject::Create(node.name, parent);
        if (top) {
            // Everything below is built while the root is inactive: no Awake before the
            // fields are set.
            go->SetActive(false);
            // Pushed before any component is created, so the marker is at the front of the list
            // even when a later step throws.
            pending.push_back({nullptr, nullptr, go, this});  // marks the root for clean-up
        } else if (node.active && !*node.active) {
            go->SetActive(false);
        }
    }
    ApplyObject(node, *go);
    // If template A nests B, parts written in B resolve from B's root object, while parts that A
    // adds to that same object resolve from A's root.
    GameObject* partsScope = scope ? scope : go;
    for (const auto& part : node.parts) {
        Component* c = part.type->Create(*go);
        // Make catches this and destroys what has been built so far.
        if (!c) throw AssetError(part.where + ": the component could not be added");
        if (part.enabled)
            if (auto* b = dynamic_cast<Behaviour*>(c)) b->SetEnabled(*part.enabled);
        pending.push_back({c, &part, partsScope, this});
    }
    for (const auto& child : node.children)
        Build(child, go->transform(), partsScope, pending, false);
    return go;
}

GameObject* GameObjectTemplate::Make(Transform* parent, const Placement* placement) const {
    auto log = log::Get("Resources");
    std::vector<Pending> pending;
    Ref<GameObject> root;
    bool built = false;
    try {
        Build(*root_, parent, nullptr, pending, true);
        root = pending.front().scope;
        built = true;
        for (const auto& p : pending) {
            // The root marker has no part to read.
            if (!p.component) continue;
            TemplateContext ctx(*p.scope, *p.owner);
            void* self = p.part->type->Cast(*p.component);
            for (auto it = p.part->fields.begin(); it != p.part->fields.end(); ++it) {
                // A bad value is logged and the other fields are still set; an exception of
                // another type reaches the outer handler, which destroys the whole tree. The
                // message names the owner's path, so a fault in a nested template points there.
                try {
                    auto field = p.part->type->FieldOf(self, it.key());
                    if (field) field->Read(it.value(), ctx);
                } catch (const reflect::FieldError& e) {
                    log->error("template '{}': at '{}': {}", p.owner->path_, p.part->where,
                               e.what());
                }
            }
        }
        // Replaces the root's position and rotation from the template but leaves its scale, and
        // comes before activation so that components wake in the final place.
        if (placement) {
            root->transform()->SetPosition(placement->position);
            root->transform()->SetRotation(placement->rotation);
        }
        root->SetName(root->name() + "(Clone)");
        // Build left the root inactive whatever the plan said, so the flag is worked out here.
        // When it is false the caller gets an inactive tree.
        root->SetActive(TemplateCompiler::EffectiveActive(*root_));
    } catch (const std::exception& e) {
        log->error("cannot instantiate the template '{}': {}", path_, e.what());
        // Nothing ran yet when the build itself failed, so the raw root is still alive.
        if (!built && !pending.empty()) root = pending.front().scope;
        // The root is null if Build threw before pushing the marker.
        if (root) Object::DestroyImmediate(root.get());
        return nullptr;
    }
    return root.get();
}

GameObject* Instantiate(const GameObjectTemplate& original, Transform* parent) {
    return original.Instantiate(parent);
}

GameObject* Instantiate(const std::shared_ptr<GameObjectTemplate>& original, Transform* parent) {
    return original ? original->Instantiate(parent) : nullptr;
}

GameObject* Instantiate(const std::shared_ptr<const GameObjectTemplate>& original,
                        Transform* parent) {
    return original ? original->Instantiate(parent) : nullptr;
}

}  // namespace eng
