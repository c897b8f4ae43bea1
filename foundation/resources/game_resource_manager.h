#pragma once
// GameResourceManager: the object pool for what battles create and throw away in numbers
// (effects, damage texts, actors, missiles, coins), the templates loaded for it, and the
// asset caches its preload fills. One per run, held by the game context.
//  - Init(primary, secondary) once: a host object "plain_mono_ingame_resource" (kept
//    across scene loads, carrying a RoutineHost) and the pool as its child. Init again
//    does nothing until Release.
//  - Spawn(path, parent) loads the template through the primary loader once per path and
//    takes an instance from the pool (a despawned one first). None for an empty path, a
//    path that does not load, or without a pool.
//  - Despawn now, DespawnAfter in scaled time (stops at time scale 0), DespawnAfterUnscaled
//    in real time. A delayed despawn of an instance destroyed meanwhile does nothing;
//    one of an instance despawned or spawned again meanwhile is dropped.
//  - RecreatePool: a new empty pool (earlier instances are destroyed, pending delayed
//    despawns and routines on the host end, templates stay cached).
//  - Release: destroys the pool, empties every cache and the preload sets, and lets the
//    host go at the end of the frame (the unused assets are then released); the manager
//    is back to its created state at once, and a later Init builds a new host and pool.
//  - PreloadStageObjects(done): loads the two preload sets (SetPreloadSets) into the
//    caches, one name per frame, then pre-creates one pooled instance per cached
//    template, and calls `done`. It keeps the host, the loaders and the sets; it empties
//    the caches and renews the pool first. Release or RecreatePool cancel it.
// Loaders are borrowed: they must outlive the manager's use of them. Frame-loop only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/master_views/string_list_set.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/routine/routine.h"

namespace eng {
class GameObject;
class GameObjectTemplate;
class Transform;
namespace ui {
class Sprite;
class SpriteAtlas;
struct Texture;
}  // namespace ui
namespace skel {
class SkeletonDataAsset;
}
namespace audio {
class AudioClip;
}
}  // namespace eng

namespace Brevik::Util {
class RoutineHost;
}

namespace Brevik::Core {

class DelayedDespawns;
class IAssetLoader;
class SpawnPool;

class GameResourceManager {
  public:
    static constexpr const char* kHostName = "plain_mono_ingame_resource";
    static constexpr const char* kPoolName = "ingame_pool";

    GameResourceManager();
    ~GameResourceManager();
    GameResourceManager(const GameResourceManager&) = delete;
    GameResourceManager& operator=(const GameResourceManager&) = delete;

    void Init(IAssetLoader* primary, IAssetLoader* secondary);
    void RecreatePool();
    void Release();
    bool IsInitialized() const { return initialised_; }

    eng::GameObject* Spawn(std::string_view path, eng::Transform* parent = nullptr);
    void Despawn(eng::GameObject* instance, bool parkUnderHost = false);
    void DespawnAfter(eng::GameObject* instance, float seconds);
    void DespawnAfterUnscaled(eng::GameObject* instance, float seconds);
    bool IsSpawned(const eng::GameObject* instance) const;

    Util::RoutineHost* GetHost() const;
    void SetHost(Util::RoutineHost* host);
    // The current pool, or null.
    SpawnPool* GetPool() const;

    bool HasTemplatePool(std::string_view path) const;
    // Registers a template pool pre-creating `amount` instances over one frame; an
    // original that is itself an instance out of the pool is ignored, as is any call
    // without a pool.
    void CreateTemplatePool(const std::shared_ptr<const eng::GameObjectTemplate>& original,
                            int amount);
    void CreateTemplatePool(eng::GameObject* original, int amount);
    // From an existing template pool: at the world origin with the template's rotation,
    // at a position, at a position and rotation, or under a parent. None without one.
    eng::GameObject* SpawnPooled(std::string_view path);
    eng::GameObject* SpawnPooled(std::string_view path, eng::Vector3 position);
    eng::GameObject* SpawnPooled(std::string_view path, eng::Vector3 position,
                                 eng::Quaternion rotation);
    eng::GameObject* SpawnPooled(std::string_view path, eng::Transform* parent);

    // Cached assets by name; none when not cached.
    std::shared_ptr<const eng::ui::Texture> GetTexture(std::string_view name) const;
    std::shared_ptr<const eng::ui::Sprite> GetSprite(std::string_view name) const;
    std::shared_ptr<const eng::ui::SpriteAtlas> GetSpriteAtlas(std::string_view name) const;
    std::shared_ptr<const eng::skel::SkeletonDataAsset> GetSkeletonData(
        std::string_view name) const;
    std::shared_ptr<const eng::audio::AudioClip> GetAudioClip(std::string_view name) const;
    bool HasCachedTemplate(std::string_view path) const;

    // What the preload loads: `first` through the secondary loader (the primary one when
    // there is none), `second` through the primary loader.
    void SetPreloadSets(StringListSet first, StringListSet second);
    const StringListSet& firstPreloadSet() const { return firstSet_; }
    const StringListSet& secondPreloadSet() const { return secondSet_; }
    void PreloadStageObjects(std::function<void()> done);
    bool IsPreloadDone() const { return preloadDone_; }
    // A hook for every asset the preload loads; it does nothing.
    void RegisterAsset(const std::shared_ptr<const void>& asset, std::string_view name);

    template <class T>
    using Cache = std::map<std::string, std::shared_ptr<const T>, std::less<>>;

  private:
    struct Preload;
    friend struct Preload;

    void DestroyPool();
    void CreatePool();
    void ClearCaches();
    void DestroyHostChildren();
    void CancelPreload();
    void RunNext();
    void OnDelayElapsed(eng::GameObject& instance, bool realtime);
    eng::GameObject* Taken(eng::GameObject* instance);
    DelayedDespawns* Timers() const;

    eng::Ref<SpawnPool> pool_;
    Cache<eng::GameObjectTemplate> templates_;
    Cache<eng::skel::SkeletonDataAsset> skeletons_;
    Cache<eng::ui::Texture> textures_;
    Cache<eng::ui::Sprite> sprites_;
    Cache<eng::ui::SpriteAtlas> atlases_;
    Cache<eng::audio::AudioClip> audioClips_;

    std::function<void()> doneAction_;
    bool preloadDone_ = false;
    std::vector<std::function<eng::Routine()>> preloadSteps_;
    std::size_t nextStep_ = 0;
    std::uint32_t preloadRun_ = 0;  // bumped to cancel a running preload
    StringListSet firstSet_;
    StringListSet secondSet_;

    IAssetLoader* secondary_ = nullptr;
    IAssetLoader* primary_ = nullptr;
    bool initialised_ = false;
    eng::Ref<Util::RoutineHost> host_;
    eng::Ref<DelayedDespawns> timers_;  // the host's, kept: every spawn and despawn asks
};

}  // namespace Brevik::Core
