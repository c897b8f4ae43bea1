/*
 * Hands out and takes back pooled instances through one template pool per original. Each template
 * pool is reachable in two ways: by the original's address, which spawning from a template uses,
 * and by name, which the other spawns and the spread-out preload use. Despawning takes neither
 * route: it reads the marker on the instance, which leads straight to its template pool.
 */
#include "foundation/resources/spawn_pool.h"

#include <algorithm>

#include "foundation/resources/pooled_instance.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/log/log.h"
#include "platform/resources/game_object_template.h"
#include "platform/routine/routine.h"

namespace Brevik::Core {

namespace {

auto SpawnPoolLog() {
    return eng::log::Get("SpawnPool");
}

// Makes the rest of a preload, a share per frame.
eng::Routine PreloadOverFrames(eng::Ref<SpawnPool> pool, std::string name, int amount, int frames) {
    // Rounds up so the work fits in the given frames: 10 instances over 4 frames give (10 + 3) / 4
    // = 3 a frame, made as 3, 3, 3 and 1. The caller passes frames above zero, which the division
    // needs.
    const int perFrame = std::max(1, (amount + frames - 1) / frames);
    int left = amount;
    while (left > 0) {
        co_await eng::NextFrame();
        // The spawn pool or the template pool may have gone during the wait, so both are looked up
        // afresh after every frame instead of being held as pointers across it.
        if (!pool) co_return;
        TemplatePool* tp = pool->GetTemplatePool(name);
        if (tp == nullptr) co_return;
        const int made = tp->Precreate(std::min(perFrame, left));
        // Without this stop, a template pool that can make nothing more would leave `left`
        // unchanged and the loop would run on every frame.
        if (made == 0) co_return;
        left -= made;
    }
}

}  // namespace

SpawnPool::~SpawnPool() = default;

void SpawnPool::SetDontDestroyOnLoad(bool keep) {
    dontDestroyOnLoad_ = keep;
    // Only a root object is handed to the platform; under a parent just the flag is stored.
    // Passing false later clears the flag but does not undo the platform's mark.
    if (keep && gameObject() != nullptr && gameObject()->parentObject() == nullptr)
        eng::Object::DontDestroyOnLoad(gameObject());
}

TemplatePool* SpawnPool::FindByKey(const void* key) const {
    auto it = byKey_.find(key);
    return it != byKey_.end() ? it->second : nullptr;
}

TemplatePool* SpawnPool::GetTemplatePool(std::string_view name) const {
    for (const auto& p : pools_)
        if (p->name() == name) return p.get();
    return nullptr;
}

bool SpawnPool::HasTemplatePool(std::string_view name) const {
    return GetTemplatePool(name) != nullptr;
}

TemplatePool* SpawnPool::Add(std::string name, const void* key, TemplatePool::Factory make,
                             int preloadAmount, int preloadFrames) {
    auto pool = std::make_unique<TemplatePool>(*this, name, key, std::move(make));
    pool->SetPreload(preloadAmount, preloadFrames);
    // The raw pointer stays valid when the vector grows, since the vector moves the owning
    // pointers and not the template pools themselves.
    TemplatePool* raw = pool.get();
    pools_.push_back(std::move(pool));
    byKey_[key] = raw;
    if (preloadAmount > 0) {
        // Both lists are filled before this point because the routine finds its template pool by
        // name. With no frames to spread over, or with the pool's object inactive, the whole
        // amount is made at once; otherwise the first share comes on the next frame.
        if (preloadFrames <= 0 || !gameObject()->activeInHierarchy()) {
            raw->Precreate(preloadAmount);
        } else {
            StartCoroutine(PreloadOverFrames(eng::Ref<SpawnPool>(this), raw->name(), preloadAmount,
                                             preloadFrames));
        }
    }
    return raw;
}

TemplatePool* SpawnPool::CreateTemplatePool(std::shared_ptr<const eng::GameObjectTemplate> original,
                                            int preloadAmount, int preloadFrames) {
    if (!original) return nullptr;
    // One original has one template pool: a second call gets the existing one back, and its
    // preload amounts are ignored.
    if (TemplatePool* existing = FindByKey(original.get())) {
        SpawnPoolLog()->warn("template '{}' already has a pool in '{}'", existing->name(),
                             poolName_);
        return existing;
    }
    std::string name = original->path().empty() ? original->name() : original->path();
    const void* key = original.get();
    return Add(
        std::move(name), key,
        [original](eng::Transform* parent) { return original->Instantiate(parent); }, preloadAmount,
        preloadFrames);
}

TemplatePool* SpawnPool::CreateTemplatePool(eng::GameObject* original, int preloadAmount,
                                            int preloadFrames) {
    if (original == nullptr) return nullptr;
    if (TemplatePool* existing = FindByKey(original)) {
        SpawnPoolLog()->warn("object '{}' already has a pool in '{}'", existing->name(), poolName_);
        return existing;
    }
    // The original is only referenced, not owned: once it is destroyed the factory returns null.
    eng::Ref<eng::GameObject> source(original);
    return Add(
        original->name(), original,
        [source](eng::Transform* parent) -> eng::GameObject* {
            eng::GameObject* src = source.get();
            if (src == nullptr) return nullptr;
            eng::GameObject* copy = eng::Object::Instantiate(src, parent);
            // A clone copies the original's active flag: instances start active.
            if (copy != nullptr) copy->SetActive(true);
            return copy;
        },
        preloadAmount, preloadFrames);
}

eng::GameObject* SpawnPool::Spawn(const std::shared_ptr<const eng::GameObjectTemplate>& original,
                                  eng::Transform* parent) {
    if (!original) return nullptr;
    TemplatePool* pool = FindByKey(original.get());
    // First use of a template registers it with no preload, so the instance is made on demand. The
    // result is not null here, as the null original was turned away above.
    if (pool == nullptr) pool = CreateTemplatePool(original, 0, 0);
    return pool->Spawn(parent);
}

eng::GameObject* SpawnPool::Spawn(std::string_view templatePoolName, eng::Vector3 position,
                                  eng::Quaternion rotation) {
    TemplatePool* pool = GetTemplatePool(templatePoolName);
    if (pool == nullptr) {
        SpawnPoolLog()->warn("no template pool '{}' in '{}'", templatePoolName, poolName_);
        return nullptr;
    }
    // Spawned without a parent first, then placed in world space.
    eng::GameObject* go = pool->Spawn(nullptr);
    if (go != nullptr) {
        go->transform()->SetPosition(position);
        go->transform()->SetRotation(rotation);
    }
    return go;
}

eng::GameObject* SpawnPool::Spawn(std::string_view templatePoolName, eng::Transform* parent) {
    TemplatePool* pool = GetTemplatePool(templatePoolName);
    if (pool == nullptr) {
        SpawnPoolLog()->warn("no template pool '{}' in '{}'", templatePoolName, poolName_);
        return nullptr;
    }
    return pool->Spawn(parent);
}

PooledInstance* SpawnPool::SpawnedMarker(const eng::GameObject* instance) const {
    if (instance == nullptr) return nullptr;
    PooledInstance* marker = instance->GetComponent<PooledInstance>();
    // The spawned test comes first because it also proves the template pool pointer is set, which
    // the owner check below dereferences. Parked instances, copies and instances of another spawn
    // pool all give null.
    if (marker == nullptr || !marker->isSpawned()) return nullptr;
    return &marker->templatePool()->owner() == this ? marker : nullptr;
}

TemplatePool* SpawnPool::Owner(const eng::GameObject* instance) const {
    PooledInstance* marker = SpawnedMarker(instance);
    return marker != nullptr ? marker->templatePool() : nullptr;
}

bool SpawnPool::IsSpawned(const eng::GameObject* instance) const {
    return SpawnedMarker(instance) != nullptr;
}

void SpawnPool::Despawn(eng::GameObject* instance) {
    PooledInstance* marker = SpawnedMarker(instance);
    // A second despawn of the same instance ends here too, as a parked one has no spawned marker;
    // it is warned about and left alone.
    if (marker == nullptr) {
        if (instance != nullptr)
            SpawnPoolLog()->warn("'{}' was not spawned by '{}'; left as it is", instance->name(),
                                 poolName_);
        return;
    }
    marker->templatePool()->Despawn(*marker);
}

void SpawnPool::Despawn(PooledInstance& marker) {
    // Unlike the overload taking an object, a marker with no pool or from another spawn pool is
    // passed over without a warning.
    if (TemplatePool* tp = marker.templatePool(); tp != nullptr && &tp->owner() == this)
        tp->Despawn(marker);
}

void SpawnPool::DestroyInstances() {
    for (auto& p : pools_) p->DestroyInstances();
}

void SpawnPool::OnDestroy() {
    DestroyInstances();
    StopAllCoroutines();
}

}  // namespace Brevik::Core
