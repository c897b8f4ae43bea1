/*
 * Resolves marked fields through reflection in two stages. A per-type list of bindable fields is
 * built on first use and kept for the process; each bind then walks that list, finds the named
 * object, gets or adds the component there, applies defaults and stores the pointer in the field.
 * A field whose object or component can't be had keeps its old value, and the walk goes on to the
 * next. The button helpers share one get-or-add step, so a sound setting has a component to land
 * on.
 */
#include "foundation/util/ui_binder.h"

#include <mutex>
#include <unordered_map>
#include <vector>

#include "foundation/ui/common_button_action.h"
#include "foundation/util/game_util.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/log/log.h"
#include "platform/reflect/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace Brevik::Util {

namespace {

using eng::reflect::FieldInfo;
using eng::reflect::TypeInfo;

// The declaring type is kept beside the field because SetObject needs a pointer to that part of
// the object, which BindComponents gets by upcasting.
struct Bindable {
    const TypeInfo* owner;  // the type (this or a base) that lists the field
    const FieldInfo* field;
};

// Types are code: one table for the process, like the registry itself.
const std::vector<Bindable>& BindablesOf(const TypeInfo& type) {
    static std::mutex mutex;
    static std::unordered_map<const TypeInfo*, std::vector<Bindable>> cache;
    // The lock ends on return, yet the returned reference stays valid: entries are never erased,
    // and unordered_map keeps element addresses through a rehash.
    std::lock_guard lock(mutex);
    auto it = cache.find(&type);
    if (it != cache.end()) return it->second;
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = &type; t; t = t->hasBase() ? t->base() : nullptr) chain.push_back(t);
    std::vector<Bindable> out;
    // Base fields first, as the member table lists them.
    for (auto c = chain.rbegin(); c != chain.rend(); ++c) {
        for (const FieldInfo& f : (*c)->ownFields()) {
            // A field with no marker, or with more than one, is left out.
            if (f.binds().size() != 1) continue;
            if (f.kind() != eng::reflect::FieldKind::ObjectRef) continue;
            const auto* target = f.type().object;
            // The type must offer find; add is optional, so a type without it binds only to a
            // component already present.
            if (!target || !target->component || !target->find || f.readOnly()) continue;
            out.push_back({*c, &f});
        }
    }
    return cache.emplace(&type, std::move(out)).first->second;
}

std::shared_ptr<spdlog::logger> UiBinderLog() {
    return eng::log::Get("UiBinder");
}

}  // namespace

void UiBinder::BindComponents(eng::Component& component) {
    const TypeInfo* type = eng::reflect::Registry::TypeOf(component);
    if (!type) return;
    void* self = type->Cast(component);
    if (!self) return;
    eng::GameObject* host = component.gameObject();
    for (const Bindable& b : BindablesOf(*type)) {
        const auto& marker = b.field->binds().front();
        const std::string_view name = marker.Target(b.field->name());
        eng::GameObject* found = nullptr;
        if (marker.searchChildren) {
            // Without a host, found stays null and the field takes the missing-object path.
            if (host)
                if (eng::Transform* t = host->transform()->Find(name)) found = t->gameObject();
        } else {
            found = eng::GameObject::Find(name);
        }
        if (!found) {
            if (marker.logMissing) UiBinderLog()->error("can't find in {}", name);
            continue;
        }
        const auto& target = *b.field->type().object;
        eng::Component* c = target.find(*found);
        // The lookup comes first, so binding again reuses the component an earlier call added.
        if (!c && target.add) c = target.add(*found);
        if (c && marker.applyDefaults) ApplyDefaults(target.name, *c);
        // Unlike a missing object, this is logged whatever the marker says.
        if (!c) {
            UiBinderLog()->error("can't find componnet {} {}", name, target.name);
            continue;
        }
        void* owner = type->Upcast(self, *b.owner);
        if (owner) b.field->SetObject(owner, c);
    }
}

void UiBinder::ApplyDefaults(std::string_view typeName, eng::Component& component) {
    // The simple name, without any namespace.
    const auto colon = typeName.rfind(':');
    // "eng::ui::Text" has its last colon at 8, so substr(9) leaves "Text"; a name without a colon
    // stays whole.
    if (colon != std::string_view::npos) typeName = typeName.substr(colon + 1);
    if (typeName == "Button") {
        // The cast guards against another type that shares the simple name.
        if (auto* b = dynamic_cast<eng::ui::Button*>(&component)) GetOrAddButtonAction(*b);
    } else if (typeName == "Text") {
        if (auto* t = dynamic_cast<eng::ui::Text*>(&component)) GameUtil::SetFontForLanguage(t);
    }
}

Common::CommonButtonAction* UiBinder::GetOrAddButtonAction(eng::ui::Button& button) {
    eng::GameObject* go = button.gameObject();
    if (!go) return nullptr;
    if (auto* a = go->GetComponent<Common::CommonButtonAction>()) return a;
    return go->AddComponent<Common::CommonButtonAction>();
}

void UiBinder::DisableClickSound(eng::ui::Button& button) {
    if (auto* a = GetOrAddButtonAction(button)) a->SetClickSoundOnOff(false);
}

void UiBinder::SetClickSound(eng::ui::Button& button, Core::SoundEffectId id) {
    if (auto* a = GetOrAddButtonAction(button)) a->ChangeClickSe(Core::SoundEffectName(id));
}

}  // namespace Brevik::Util
