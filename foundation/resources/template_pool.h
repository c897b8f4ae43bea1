#pragma once
// TemplatePool: the instances of one template inside a SpawnPool. Spawning takes the
// parked instance despawned last (or makes a new one: the newest is the cheapest to move
// out of the pool's object), moves it out of the pool and activates it;
// despawning deactivates it and parks it under the pool's object. Spawning and
// despawning allocate nothing once the pool has grown to its working size. Instances
// destroyed by someone else are skipped and forgotten. Frame-loop only.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

namespace Brevik::Core {

class PooledInstance;
class SpawnPool;

class TemplatePool {
  public:
    // Makes a new, active instance under the parent (null: a root of the active scene).
    using Factory = std::function<eng::GameObject*(eng::Transform* parent)>;

    TemplatePool(SpawnPool& owner, std::string name, const void* key, Factory make);
    ~TemplatePool();
    TemplatePool(const TemplatePool&) = delete;
    TemplatePool& operator=(const TemplatePool&) = delete;

    const std::string& name() const { return name_; }
    const void* key() const { return key_; }
    SpawnPool& owner() const { return *owner_; }

    int preloadAmount() const { return preloadAmount_; }
    int preloadFrames() const { return preloadFrames_; }
    void SetPreload(int amount, int frames) {
        preloadAmount_ = amount;
        preloadFrames_ = frames;
    }

    // An instance placed under the parent (null: a root of the active scene) with the
    // template's own local position, rotation and scale, active. Null when the template
    // cannot be built.
    eng::GameObject* Spawn(eng::Transform* parent);
    // Returns the instance to the pool; false (nothing done) when it is not out of here.
    bool Despawn(PooledInstance& instance);
    // Makes `count` parked instances now; gives how many were made.
    int Precreate(int count);
    // Destroys every instance, out or parked, and forgets them.
    void DestroyInstances();

    std::size_t spawnedCount() const { return spawned_.size(); }
    std::size_t parkedCount() const { return parked_.size(); }
    // Instances made by this pool and not destroyed since.
    std::size_t totalCount() const { return total_; }

  private:
    friend class PooledInstance;
    // A new instance; `made` (when given) gets its marker.
    eng::GameObject* Make(eng::Transform* parent, PooledInstance** made = nullptr);
    PooledInstance* TakeParked();
    void PushParked(PooledInstance& instance);
    void MarkSpawned(PooledInstance& instance);
    void RemoveSpawned(std::size_t slot);   // swap-remove
    void Forget(PooledInstance& instance);  // the instance is being destroyed

    SpawnPool* owner_;
    std::string name_;
    const void* key_;
    Factory make_;
    int preloadAmount_ = 0;
    int preloadFrames_ = 0;

    // The pose a new instance has under its parent; reused ones get it back.
    bool hasPose_ = false;
    eng::Vector3 localPosition_;
    eng::Quaternion localRotation_;
    eng::Vector3 localScale_{1, 1, 1};

    std::vector<eng::Ref<PooledInstance>> spawned_;
    // Parked instances, the last despawned at the back.
    std::vector<eng::Ref<PooledInstance>> parked_;
    std::size_t total_ = 0;
};

}  // namespace Brevik::Core
