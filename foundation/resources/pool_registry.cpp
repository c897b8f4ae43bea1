/*
 * Keeps a list of references to spawn pools and finds them by name with a linear search. Entries
 * whose pool is gone or being destroyed are passed over by lookup and count, so a name can be
 * reused before its old entry is removed.
 */
#include "foundation/resources/pool_registry.h"

#include <stdexcept>

#include "foundation/resources/spawn_pool.h"
#include "platform/core/game_object.h"
#include "platform/log/log.h"
#include "platform/runtime/runtime.h"

namespace Brevik::Core {

PoolRegistry& PoolRegistry::Current() {
    eng::Runtime* runtime = eng::Runtime::Current();
    if (runtime == nullptr) throw std::logic_error("PoolRegistry needs a running Runtime");
    return runtime->Service<PoolRegistry>();
}

SpawnPool* PoolRegistry::Get(std::string_view name) const {
    for (const auto& p : pools_)
        if (SpawnPool* pool = p.get();
            pool != nullptr && !pool->isBeingDestroyed() && pool->poolName() == name)
            return pool;
    return nullptr;
}

SpawnPool* PoolRegistry::Create(std::string name) {
    if (SpawnPool* existing = Get(name)) {
        eng::log::Get("SpawnPool")->warn("a pool named '{}' exists already", name);
        return existing;
    }
    // Entries whose pool is already gone are swept out here, so the list does not grow with each
    // create and destroy.
    std::erase_if(pools_, [](const eng::Ref<SpawnPool>& p) { return !p; });
    eng::GameObject* go = eng::GameObject::Create(name);
    auto* pool = go->AddComponent<SpawnPool>();
    pool->SetPoolName(std::move(name));
    pools_.emplace_back(pool);
    return pool;
}

void PoolRegistry::DestroyAll() {
    for (auto& p : pools_) {
        if (SpawnPool* pool = p.get()) {
            // Instances go first, explicitly, because a spawned one may sit under a parent outside
            // the pool's object.
            pool->DestroyInstances();
            eng::Object::Destroy(pool->gameObject());
        }
    }
    pools_.clear();
}

std::size_t PoolRegistry::count() const {
    std::size_t n = 0;
    for (const auto& p : pools_)
        if (p && !p->isBeingDestroyed()) ++n;
    return n;
}

}  // namespace Brevik::Core
