#include "platform/reflect/read_context.h"

#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/reflect/field_error.h"

namespace eng::reflect {

GameObject* ReadContext::FindObject(std::string_view path) {
    throw FieldError("object references cannot be resolved here (no root object for '@" +
                     std::string(path) + "')");
}

bool ReadContext::HasObject(std::string_view) {
    return true;
}

bool ReadContext::HasComponent(std::string_view, const TypeInfo&) {
    return true;
}

std::shared_ptr<void> ReadContext::LoadAsset(std::type_index, std::string_view path) {
    throw FieldError("asset references cannot be resolved here (no asset source for '" +
                     std::string(path) + "')");
}

ReadContext& NoContext() {
    static ReadContext none;  // stateless
    return none;
}

std::optional<std::string> WriteContext::PathOf(const GameObject&) const {
    return std::nullopt;
}

GameObject* ObjectContext::FindObject(std::string_view path) {
    Transform* t = root_->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

std::optional<std::string> ObjectContext::PathOf(const GameObject& object) const {
    std::vector<const GameObject*> chain;
    for (const GameObject* g = &object; g; g = g->parentObject()) {
        if (g == root_) {
            std::string path;
            for (auto it = chain.rbegin(); it != chain.rend(); ++it)
                path += (path.empty() ? "" : "/") + (*it)->name();
            return path;
        }
        chain.push_back(g);
    }
    return std::nullopt;
}

}  // namespace eng::reflect
