#include "foundation/resources/game_resource_manager.h"

#include <exception>
#include <utility>

#include "app/routine_host.h"
#include "foundation/resources/delayed_despawns.h"
#include "foundation/resources/i_asset_loader.h"
#include "foundation/resources/pool_registry.h"
#include "foundation/resources/pooled_instance.h"
#include "foundation/resources/spawn_pool.h"
#include "foundation/util/stopwatch_scope.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/log/log.h"
#include "platform/reflect/type_name.h"
#include "platform/resources/resources.h"
#include "platform/runtime/runtime.h"
#include "platform/skel/skeleton_data_asset.h"
#include "platform/ui/sprite.h"
#include "platform/ui/sprite_atlas.h"
#include "platform/ui/texture.h"

namespace Brevik::Core {

namespace {

auto GameResourceManagerLog() {
    return eng::log::Get("GameResourceManager");
}

// Lets the old host go once the frame is over, releasing what nothing uses any more.
eng::Routine UnloadRoutine(eng::Ref<Util::RoutineHost> host) {
    co_await eng::EndOfFrame();
    if (eng::Runtime::Current() != nullptr) eng::Resources::UnloadUnusedAssets();
    if (Util::RoutineHost* h = host.get()) eng::Object::Destroy(h->gameObject());
}

}  // namespace

// The preload's routines. Each carries the run it belongs to and stops quietly once a
// Release or RecreatePool has cancelled that run.
struct GameResourceManager::Preload {
    static bool Live(const GameResourceManager* self, std::uint32_t run) {
        return self->preloadRun_ == run;
    }

    template <class T>
    static eng::Routine LoadInto(GameResourceManager* self, std::uint32_t run, IAssetLoader* loader,
                                 Cache<T> GameResourceManager::*cache, std::string name) {
        std::shared_ptr<T> asset;
        try {
            asset = loader->Load<T>(name);
        } catch (const std::exception&) {
            asset.reset();  // skipped; the pass goes on
        }
        if (!Live(self, run)) co_return;
        self->RegisterAsset(asset, name);
        auto& map = self->*cache;
        if (asset && map.find(name) == map.end()) map.emplace(name, std::move(asset));
        co_await eng::NextFrame();
    }

    static eng::Routine LoadSet(GameResourceManager* self, std::uint32_t run, StringListSet set,
                                IAssetLoader* loader) {
        if (loader == nullptr) co_return;
        auto scope =
            Util::StopwatchScope::Measure(eng::reflect::TypeName(std::type_index(typeid(*loader))));
        for (const auto& name : set.templates) {
            co_await LoadInto(self, run, loader, &GameResourceManager::templates_, name);
            if (!Live(self, run)) co_return;
        }
        for (const auto& name : set.audioClips) {
            co_await LoadInto(self, run, loader, &GameResourceManager::audioClips_, name);
            if (!Live(self, run)) co_return;
        }
        for (const auto& name : set.textures) {
            co_await LoadInto(self, run, loader, &GameResourceManager::textures_, name);
            if (!Live(self, run)) co_return;
        }
        for (const auto& name : set.skeletons) {
            co_await LoadInto(self, run, loader, &GameResourceManager::skeletons_, name);
            if (!Live(self, run)) co_return;
        }
        for (const auto& name : set.sprites) {
            co_await LoadInto(self, run, loader, &GameResourceManager::sprites_, name);
            if (!Live(self, run)) co_return;
        }
        for (const auto& name : set.atlases) {
            co_await LoadInto(self, run, loader, &GameResourceManager::atlases_, name);
            if (!Live(self, run)) co_return;
        }
    }

    static eng::Routine LoadSetsStep(GameResourceManager* self, std::uint32_t run) {
        co_await eng::NextFrame();
        if (!Live(self, run)) co_return;
        // Without a secondary loader the first set comes through the primary one.
        IAssetLoader* first = self->secondary_ != nullptr ? self->secondary_ : self->primary_;
        co_await LoadSet(self, run, self->firstSet_, first);
        if (!Live(self, run)) co_return;
        co_await LoadSet(self, run, self->secondSet_, self->primary_);
        if (!Live(self, run)) co_return;
        self->RunNext();
    }

    static eng::Routine PrecreatePools(GameResourceManager* self, std::uint32_t run,
                                       std::vector<std::string> names, int amount) {
        for (const auto& name : names) {
            auto it = self->templates_.find(name);
            if (it != self->templates_.end()) self->CreateTemplatePool(it->second, amount);
        }
        co_await eng::NextFrame();
        // The template pools fill over a frame; done means filled.
        while (Live(self, run)) {
            SpawnPool* pool = self->pool_.get();
            if (pool == nullptr || pool->routines().runningCount() == 0) break;
            co_await eng::NextFrame();
        }
    }

    static eng::Routine PoolStep(GameResourceManager* self, std::uint32_t run) {
        {
            auto scope = Util::StopwatchScope::Measure("PreloadStageObjects");
            std::vector<std::string> names;
            names.reserve(self->templates_.size());
            for (const auto& [name, tmpl] : self->templates_) names.push_back(name);
            co_await PrecreatePools(self, run, std::move(names), 1);
        }
        if (!Live(self, run)) co_return;
        self->RunNext();
    }
};

GameResourceManager::GameResourceManager() = default;

GameResourceManager::~GameResourceManager() {
    CancelPreload();
    if (DelayedDespawns* timers = Timers()) {
        timers->Clear();
        timers->SetHandler(nullptr);
    }
    if (Util::RoutineHost* host = host_.get()) {
        host->StopAllCoroutines();
        eng::Object::Destroy(host->gameObject());
    }
}

void GameResourceManager::Init(IAssetLoader* primary, IAssetLoader* secondary) {
    if (initialised_) return;
    eng::GameObject* go = eng::GameObject::Create(kHostName);
    eng::Object::DontDestroyOnLoad(go);
    SetHost(go->AddComponent<Util::RoutineHost>());
    primary_ = primary;
    secondary_ = secondary;
    CreatePool();
    initialised_ = true;
}

DelayedDespawns* GameResourceManager::Timers() const {
    // The component goes with its host, so the kept handle reads null with it.
    return host_ ? timers_.get() : nullptr;
}

void GameResourceManager::SetHost(Util::RoutineHost* host) {
    host_ = eng::Ref<Util::RoutineHost>(host);
    timers_.reset();
    if (host == nullptr) return;
    DelayedDespawns* timers = host->GetComponent<DelayedDespawns>();
    if (timers == nullptr) timers = host->gameObject()->AddComponent<DelayedDespawns>();
    timers_ = eng::Ref<DelayedDespawns>(timers);
    timers->SetHandler(
        [this](eng::GameObject& instance, bool realtime) { OnDelayElapsed(instance, realtime); });
}

Util::RoutineHost* GameResourceManager::GetHost() const {
    return host_.get();
}

SpawnPool* GameResourceManager::GetPool() const {
    return pool_.get();
}

void GameResourceManager::CreatePool() {
    SpawnPool* pool = PoolRegistry::Current().Create(kPoolName);
    if (Util::RoutineHost* host = host_.get())
        pool->transform()->SetParent(host->transform(), false);
    pool->SetDontDestroyOnLoad(true);
    pool_ = eng::Ref<SpawnPool>(pool);
}

void GameResourceManager::DestroyHostChildren() {
    Util::RoutineHost* host = host_.get();
    if (host == nullptr) return;
    eng::GameObject* go = host->gameObject();
    for (int i = 0; i < go->childCount(); ++i) eng::Object::Destroy(go->GetChildObject(i));
}

void GameResourceManager::DestroyPool() {
    if (eng::Runtime::Current() != nullptr) PoolRegistry::Current().DestroyAll();
    pool_.reset();
    DestroyHostChildren();
}

void GameResourceManager::CancelPreload() {
    ++preloadRun_;
    preloadSteps_.clear();
    nextStep_ = 0;
}

void GameResourceManager::RecreatePool() {
    Util::RoutineHost* host = host_.get();
    if (host == nullptr) return;
    CancelPreload();
    host->StopAllCoroutines();
    if (DelayedDespawns* timers = Timers()) timers->Clear();
    if (pool_) DestroyPool();
    CreatePool();
}

void GameResourceManager::ClearCaches() {
    templates_.clear();
    sprites_.clear();
    textures_.clear();
    audioClips_.clear();
    skeletons_.clear();
    atlases_.clear();
}

void GameResourceManager::Release() {
    if (!initialised_) return;
    CancelPreload();
    if (pool_) DestroyPool();
    ClearCaches();
    DestroyHostChildren();
    firstSet_ = StringListSet();
    secondSet_ = StringListSet();
    if (Util::RoutineHost* host = host_.get()) {
        host->StopAllCoroutines();
        if (DelayedDespawns* timers = Timers()) timers->Clear();
        // The old host goes at the end of the frame on its own; forgetting it now keeps a
        // new Init in this frame from losing its fresh host to the old one's removal.
        host->StartCoroutine(UnloadRoutine(host_));
    }
    host_.reset();
    timers_.reset();
    initialised_ = false;
}

eng::GameObject* GameResourceManager::Spawn(std::string_view path, eng::Transform* parent) {
    if (path.empty()) return nullptr;
    SpawnPool* pool = pool_.get();
    if (pool == nullptr) return nullptr;
    auto it = templates_.find(path);
    if (it == templates_.end()) {
        if (primary_ == nullptr) return nullptr;
        std::shared_ptr<const eng::GameObjectTemplate> tmpl =
            primary_->Load<eng::GameObjectTemplate>(path);
        if (!tmpl) return nullptr;
        it = templates_.emplace(std::string(path), std::move(tmpl)).first;
    }
    return Taken(pool->Spawn(it->second, parent));
}

eng::GameObject* GameResourceManager::Taken(eng::GameObject* instance) {
    // A reused instance must not be taken back by a delay its earlier use set.
    if (instance != nullptr)
        if (DelayedDespawns* timers = Timers()) timers->Cancel(instance);
    return instance;
}

void GameResourceManager::Despawn(eng::GameObject* instance, bool parkUnderHost) {
    if (instance == nullptr) return;
    if (DelayedDespawns* timers = Timers()) timers->Cancel(instance);
    if (parkUnderHost)
        if (Util::RoutineHost* host = host_.get())
            instance->transform()->SetParent(host->transform());
    if (SpawnPool* pool = pool_.get()) pool->Despawn(instance);
}

void GameResourceManager::OnDelayElapsed(eng::GameObject& instance, bool realtime) {
    // The pool parks its instance under its own object at once and sets its pose again on
    // the next spawn, so the stop on the way (a root for real-time delays, the host for
    // scaled ones) is made only where it shows: an instance not out of the pool stays
    // there, and one it would switch on for that moment (it sat under an inactive parent)
    // gets its OnEnable and OnDisable as before.
    Util::RoutineHost* host = host_.get();
    SpawnPool* pool = pool_.get();
    PooledInstance* marker = pool != nullptr ? pool->SpawnedMarker(&instance) : nullptr;
    const eng::GameObject* stop = realtime || host == nullptr ? nullptr : host->gameObject();
    const bool onAtStop = instance.activeSelf() && (stop == nullptr || stop->activeInHierarchy());
    if (marker == nullptr || onAtStop != instance.activeInHierarchy()) {
        if (realtime)
            instance.transform()->SetParent(nullptr);
        else if (host != nullptr)
            instance.transform()->SetParent(host->transform());
        Despawn(&instance, false);
        return;
    }
    if (DelayedDespawns* timers = Timers()) timers->Cancel(&instance);
    pool->Despawn(*marker);
}

void GameResourceManager::DespawnAfter(eng::GameObject* instance, float seconds) {
    DelayedDespawns* timers = Timers();
    if (timers == nullptr) {
        GameResourceManagerLog()->warn("DespawnAfter without a host: '{}' stays",
                                       instance ? instance->name() : "");
        return;
    }
    timers->Add(instance, seconds, false);
}

void GameResourceManager::DespawnAfterUnscaled(eng::GameObject* instance, float seconds) {
    DelayedDespawns* timers = Timers();
    if (timers == nullptr) {
        GameResourceManagerLog()->warn("DespawnAfterUnscaled without a host: '{}' stays",
                                       instance ? instance->name() : "");
        return;
    }
    timers->Add(instance, seconds, true);
}

bool GameResourceManager::IsSpawned(const eng::GameObject* instance) const {
    SpawnPool* pool = pool_.get();
    return pool != nullptr && pool->IsSpawned(instance);
}

bool GameResourceManager::HasTemplatePool(std::string_view path) const {
    SpawnPool* pool = pool_.get();
    return pool != nullptr && pool->HasTemplatePool(path);
}

void GameResourceManager::CreateTemplatePool(
    const std::shared_ptr<const eng::GameObjectTemplate>& original, int amount) {
    if (SpawnPool* pool = pool_.get()) pool->CreateTemplatePool(original, amount, 1);
}

void GameResourceManager::CreateTemplatePool(eng::GameObject* original, int amount) {
    SpawnPool* pool = pool_.get();
    if (pool == nullptr || original == nullptr || pool->IsSpawned(original)) return;
    pool->CreateTemplatePool(original, amount, 1);
}

eng::GameObject* GameResourceManager::SpawnPooled(std::string_view path) {
    SpawnPool* pool = pool_.get();
    if (pool == nullptr) return nullptr;
    TemplatePool* tp = pool->GetTemplatePool(path);
    if (tp == nullptr) return Taken(pool->Spawn(path, nullptr));  // logs the miss
    eng::GameObject* go = Taken(tp->Spawn(nullptr));
    if (go != nullptr) go->transform()->SetPosition(eng::Vector3{0, 0, 0});
    return go;
}

eng::GameObject* GameResourceManager::SpawnPooled(std::string_view path, eng::Vector3 position) {
    eng::GameObject* go = SpawnPooled(path);
    if (go != nullptr) go->transform()->SetPosition(position);
    return go;
}

eng::GameObject* GameResourceManager::SpawnPooled(std::string_view path, eng::Vector3 position,
                                                  eng::Quaternion rotation) {
    SpawnPool* pool = pool_.get();
    return pool != nullptr ? Taken(pool->Spawn(path, position, rotation)) : nullptr;
}

eng::GameObject* GameResourceManager::SpawnPooled(std::string_view path, eng::Transform* parent) {
    SpawnPool* pool = pool_.get();
    return pool != nullptr ? Taken(pool->Spawn(path, parent)) : nullptr;
}

namespace {
template <class Map>
auto Find(const Map& map, std::string_view name) -> typename Map::mapped_type {
    auto it = map.find(name);
    return it != map.end() ? it->second : nullptr;
}
}  // namespace

std::shared_ptr<const eng::ui::Texture> GameResourceManager::GetTexture(
    std::string_view name) const {
    return Find(textures_, name);
}
std::shared_ptr<const eng::ui::Sprite> GameResourceManager::GetSprite(std::string_view name) const {
    return Find(sprites_, name);
}
std::shared_ptr<const eng::ui::SpriteAtlas> GameResourceManager::GetSpriteAtlas(
    std::string_view name) const {
    return Find(atlases_, name);
}
std::shared_ptr<const eng::skel::SkeletonDataAsset> GameResourceManager::GetSkeletonData(
    std::string_view name) const {
    return Find(skeletons_, name);
}
std::shared_ptr<const eng::audio::AudioClip> GameResourceManager::GetAudioClip(
    std::string_view name) const {
    return Find(audioClips_, name);
}
bool GameResourceManager::HasCachedTemplate(std::string_view path) const {
    return templates_.find(path) != templates_.end();
}

void GameResourceManager::SetPreloadSets(StringListSet first, StringListSet second) {
    firstSet_ = std::move(first);
    secondSet_ = std::move(second);
}

void GameResourceManager::RegisterAsset(const std::shared_ptr<const void>& /*asset*/,
                                        std::string_view /*name*/) {}

void GameResourceManager::PreloadStageObjects(std::function<void()> done) {
    if (!initialised_ || !host_) {
        GameResourceManagerLog()->warn("PreloadStageObjects before Init: nothing preloaded");
        return;
    }
    doneAction_ = std::move(done);
    preloadDone_ = false;
    // A clean slate that keeps what the preload needs: the host, the loaders, the sets.
    ClearCaches();
    RecreatePool();  // also cancels an earlier preload
    const std::uint32_t run = preloadRun_;
    preloadSteps_.push_back([this, run] { return Preload::LoadSetsStep(this, run); });
    preloadSteps_.push_back([this, run] { return Preload::PoolStep(this, run); });
    nextStep_ = 0;
    RunNext();
}

void GameResourceManager::RunNext() {
    if (nextStep_ < preloadSteps_.size()) {
        auto make = preloadSteps_[nextStep_++];
        if (Util::RoutineHost* host = host_.get()) host->StartCoroutine(make());
        return;
    }
    preloadSteps_.clear();
    nextStep_ = 0;
    preloadDone_ = true;
    if (doneAction_) {
        auto done = std::move(doneAction_);
        doneAction_ = nullptr;
        done();
    }
}

}  // namespace Brevik::Core
