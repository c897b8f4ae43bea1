#pragma once
// Where field values find the things JSON can only name: objects by slash path (a
// template resolves them inside the tree it built) and assets by resource path. While a
// template is checked before any object exists, `checking()` is true: references are only
// checked against the planned tree, and values are read into scratch copies.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

namespace eng {
class GameObject;
}

namespace eng::reflect {

class TypeInfo;

class ReadContext {
  public:
    virtual ~ReadContext() = default;

    virtual bool checking() const { return false; }
    // The object at `path` from the context's root ("" is the root itself), or null. The
    // default has no root and throws FieldError.
    virtual GameObject* FindObject(std::string_view path);
    // While checking: whether `path` names an object of the planned tree.
    virtual bool HasObject(std::string_view path);
    // While checking: whether the planned object at `path` will have a component of `type`
    // (or derived). The default cannot tell and says yes.
    virtual bool HasComponent(std::string_view path, const TypeInfo& type);
    // The asset of exactly `type` at resource `path`; throws FieldError when there is none.
    // The default has no asset source and throws.
    virtual std::shared_ptr<void> LoadAsset(std::type_index type, std::string_view path);
};

// A context without objects or assets: plain values only.
ReadContext& NoContext();

class WriteContext {
  public:
    virtual ~WriteContext() = default;
    // How a reference to `object` is written ("a/b" for "@a/b"), or nullopt when the
    // object lies outside what the context can name.
    virtual std::optional<std::string> PathOf(const GameObject& object) const;
};

// Resolves and writes references relative to one root object (Transform::Find rules:
// each step a direct child by name, inactive ones included).
class ObjectContext : public ReadContext, public WriteContext {
  public:
    explicit ObjectContext(GameObject& root) : root_(&root) {}

    GameObject* FindObject(std::string_view path) override;
    bool HasObject(std::string_view path) override { return FindObject(path) != nullptr; }
    std::optional<std::string> PathOf(const GameObject& object) const override;

  private:
    GameObject* root_;
};

}  // namespace eng::reflect
