#pragma once
// SpawnPool: a named pool of reusable instances, one TemplatePool per template. Spawn
// reuses a despawned instance of the same template (the last one) before making a new one;
// Despawn deactivates the instance and parks it under the pool's object. Template pools
// are keyed by their template and named after its resource path (an object original: its
// name). Destroying the pool destroys every instance it made, out or parked.
// Made by PoolRegistry::Create. Frame-loop only.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/resources/template_pool.h"
#include "platform/core/math.h"
#include "platform/routine/mono_behaviour.h"

namespace eng {
class GameObject;
class GameObjectTemplate;
class Transform;
}  // namespace eng

namespace Brevik::Core {

class PooledInstance;

class SpawnPool final : public eng::MonoBehaviour {
  public:
    SpawnPool() = default;
    ~SpawnPool() override;
    // A pool is not copied (an object holding one cannot be cloned).
    SpawnPool(const SpawnPool&) = delete;
    SpawnPool& operator=(const SpawnPool&) = delete;

    const std::string& poolName() const { return poolName_; }
    void SetPoolName(std::string name) { poolName_ = std::move(name); }

    bool dontDestroyOnLoad() const { return dontDestroyOnLoad_; }
    // Marks the pool's object to survive scene loads (a pool under another object follows
    // that object).
    void SetDontDestroyOnLoad(bool keep);

    // An instance of the template (its template pool made on first use) under the
    // parent, or a root of the active scene. Null for a null template.
    eng::GameObject* Spawn(const std::shared_ptr<const eng::GameObjectTemplate>& original,
                           eng::Transform* parent = nullptr);
    // From the template pool of that name: at the world position and rotation, or under
    // the parent. Null (and a warning) when there is no such template pool.
    eng::GameObject* Spawn(std::string_view templatePoolName, eng::Vector3 position,
                           eng::Quaternion rotation);
    eng::GameObject* Spawn(std::string_view templatePoolName, eng::Transform* parent);

    // Returns an instance this pool spawned; anything else is left alone (warning).
    void Despawn(eng::GameObject* instance);
    // True while the instance is out of this pool.
    bool IsSpawned(const eng::GameObject* instance) const;
    // The marker of an instance out of this pool, or null: one component look-up that a
    // caller asking and then despawning can keep.
    PooledInstance* SpawnedMarker(const eng::GameObject* instance) const;
    // Returns the instance of a marker SpawnedMarker gave (still out of this pool).
    void Despawn(PooledInstance& marker);

    bool HasTemplatePool(std::string_view name) const;
    TemplatePool* GetTemplatePool(std::string_view name) const;
    // Registers a template pool that pre-creates `preloadAmount` parked instances, spread
    // evenly over `preloadFrames` frames (0 or less: at once). An already registered
    // template keeps its pool (warning). Null for a null original.
    TemplatePool* CreateTemplatePool(std::shared_ptr<const eng::GameObjectTemplate> original,
                                     int preloadAmount, int preloadFrames);
    // The same with a live object as the original (instances are its clones).
    TemplatePool* CreateTemplatePool(eng::GameObject* original, int preloadAmount,
                                     int preloadFrames);

    int templatePoolCount() const { return static_cast<int>(pools_.size()); }
    // Destroys every instance of every template pool (also done when the pool goes).
    void DestroyInstances();

    void OnDestroy() override;

  private:
    TemplatePool* Add(std::string name, const void* key, TemplatePool::Factory make,
                      int preloadAmount, int preloadFrames);
    TemplatePool* FindByKey(const void* key) const;
    TemplatePool* Owner(const eng::GameObject* instance) const;

    std::string poolName_;
    bool dontDestroyOnLoad_ = false;
    std::vector<std::unique_ptr<TemplatePool>> pools_;
    std::unordered_map<const void*, TemplatePool*> byKey_;
};

}  // namespace Brevik::Core
