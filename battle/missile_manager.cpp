/*
 * Hands out missiles from free lists and takes them back when their flight ends. Spawn reuses or
 * builds an object, leaves it with one movement component and appends it to the live list; Tick
 * flies that list, and Despawn moves an object from it to the free list it was drawn for. A flag
 * raised during Tick makes Despawn blank entries instead of erasing them.
 */
#include "battle/missile_manager.h"

#include <algorithm>

#include "battle_view/go_missile.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/resources/resources.h"

namespace Brevik {

using Move = GameDefine::MissileMoveType;

MissileManager::MissileManager(eng::Transform* root) : root_(root) {
    live_.reserve(128);
}

MissileManager::~MissileManager() = default;

namespace {
GoMissile* AddKind(eng::GameObject* object, Move kind) {
    switch (kind) {
        case Move::Trajectory:
            return object->AddComponent<GoMissileTrajectory>();
        case Move::Direct:
            return object->AddComponent<GoMissileDirect>();
        case Move::LinearPenetration:
            return object->AddComponent<GoMissileLinearPenetration>();
        default:
            return object->AddComponent<GoMissileLinear>();
    }
}
}  // namespace

GoMissile* MissileManager::Spawn(const std::string& name, Move moveType, eng::Vector3 position) {
    // Kinds without a component of their own become Linear before the lookup, so the pool key
    // agrees with the component that AddKind adds.
    const Move kind = moveType == Move::Trajectory || moveType == Move::Direct ||
                              moveType == Move::LinearPenetration
                          ? moveType
                          : Move::Linear;
    eng::GameObject* object = nullptr;
    // Map nodes stay put when other names are added, so the address kept in poolList holds for the
    // manager's lifetime.
    auto& free = pool_.try_emplace(name).first->second.try_emplace(kind).first->second;
    // Entries whose object is gone are dropped until a usable one turns up or the list is empty.
    while (!free.empty() && !object) {
        object = free.back().get();
        free.pop_back();
    }
    if (!object) {
        // A pool miss: a copy of the "Missile/<name>" template when the resources hold it.
        const std::string path = "Missile/" + name;
        if (auto templ = eng::Resources::Load<eng::GameObjectTemplate>(path))
            object = eng::Instantiate(templ, root_);
        if (object)
            object->SetName(path);
        else
            object = eng::GameObject::Create(path, root_);
        object->SetActive(false);
    }
    object->transform()->SetPosition(position);
    GoMissile* missile = object->GetComponent<GoMissile>();
    if (missile && missile->Kind() != kind) {
        eng::Object::DestroyImmediate(missile);  // one missile component, of the new kind
        missile = nullptr;
    }
    if (!missile) missile = AddKind(object, kind);
    missile->SetManager(this);
    missile->poolList = &free;
    object->SetActive(true);
    live_.emplace_back(missile);
    return missile;
}

void MissileManager::Despawn(GoMissile* missile) {
    if (!missile) return;
    missile->Halt();
    auto it =
        std::find_if(live_.begin(), live_.end(), [&](const auto& r) { return r.get() == missile; });
    if (it == live_.end()) return;  // already back in the pool
    // Erasing here would shift the later entries and make Tick's index loop skip a missile.
    if (ticking_)
        *it = nullptr;  // compacted after the tick
    else
        live_.erase(it);
    eng::GameObject* object = missile->gameObject();
    object->SetActive(false);
    if (missile->poolList) missile->poolList->emplace_back(object);
}

void MissileManager::ClearAll() {
    // Newest first, so each despawn erases the list's last entry.
    while (!live_.empty()) {
        // During a tick Despawn only blanks the last entry and the next pass pops it, so the loop
        // still ends.
        GoMissile* m = live_.back().get();
        if (m)
            Despawn(m);
        else
            live_.pop_back();
    }
}

void MissileManager::Tick(float dt) {
    ticking_ = true;
    // The size is read on each pass, so a missile spawned by another's tick is appended and flies
    // in this same frame.
    for (std::size_t i = 0; i < live_.size(); ++i)
        if (GoMissile* m = live_[i].get()) m->Tick(dt);
    ticking_ = false;
    std::erase_if(live_, [](const auto& r) { return r.get() == nullptr; });
}

int MissileManager::PooledCount() const {
    int n = 0;
    for (const auto& [name, kinds] : pool_)
        for (const auto& [kind, list] : kinds) n += static_cast<int>(list.size());
    return n;
}

}  // namespace Brevik
