// The battle screen's floating texts: spawning from the pool, the per-side live counts
// that fan simultaneous texts out, and the world point under the coin counter.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <vector>

#include "battle_view/battle_main_canvas.h"
#include "battle_view/go_damage_text.h"
#include "data/game_context.h"
#include "foundation/resources/game_resource_manager.h"
#include "platform/camera/camera.h"
#include "platform/camera/camera_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/runtime/runtime.h"

namespace Brevik {

namespace {

constexpr const char* kTextTemplate = "Battle/GoDamageText";
constexpr const char* kCriticalPrefix = "Critical\n";

// The run's battle screen, its text layer and the UI camera, found once and kept weakly;
// a failed search is not repeated within the frame (hits stay cheap in a full scene).
struct CanvasLookup {
    eng::Ref<BattleMainCanvas> canvas;
    std::int64_t missedFrame = -1;
    eng::Ref<eng::GameObject> worldUi;
    std::int64_t worldUiMissed = -1;
    eng::Ref<eng::camera::Camera> uiCamera;
    std::int64_t uiCameraMissed = -1;
    std::vector<eng::camera::Camera*> cameras;  // reused by the search
};

template <class T, class Find>
T* Cached(eng::Ref<T>& ref, std::int64_t& missed, Find find) {
    if (T* t = ref.get()) return t;
    eng::Runtime* rt = eng::Runtime::Current();
    const std::int64_t frame = rt ? rt->time().frameCount() : 0;
    if (missed == frame) return nullptr;
    T* found = find();
    if (!found) {
        missed = frame;
        return nullptr;
    }
    ref = eng::Ref<T>(found);
    return found;
}

CanvasLookup* Lookup() {
    eng::Runtime* rt = eng::Runtime::Current();
    return rt ? &rt->Service<CanvasLookup>() : nullptr;
}

// The UI camera draws the screen; without one (headless set-ups) world points are used.
eng::camera::Camera* UiCamera(CanvasLookup* l) {
    if (!l) return nullptr;
    // Among the live cameras, not by a walk of the whole scene: a set-up without one
    // searches again every frame that shows a text.
    return Cached(l->uiCamera, l->uiCameraMissed, [l]() -> eng::camera::Camera* {
        auto* registry = eng::camera::CameraRegistry::Find();
        if (!registry) return nullptr;
        registry->CamerasInDrawOrder(l->cameras);
        for (eng::camera::Camera* c : l->cameras)
            if (c->gameObject()->name() == "UICamera") return c;
        return nullptr;
    });
}

eng::GameObject* WorldUi(CanvasLookup* l) {
    if (!l) return nullptr;
    return Cached(l->worldUi, l->worldUiMissed, [] { return eng::GameObject::Find("world_ui"); });
}

// A world point of the battle view as a world point of the UI camera.
eng::Vector3 ToUiWorld(eng::Vector3 world, CanvasLookup* l) {
    eng::camera::Camera* main = eng::camera::Camera::main();
    eng::camera::Camera* ui = UiCamera(l);
    if (!main || !ui || main == ui) return world;
    return ui->ViewportToWorldPoint(main->WorldToViewportPoint(world));
}

}  // namespace

BattleMainCanvas* BattleMainCanvas::Find() {
    CanvasLookup* l = Lookup();
    if (!l) return nullptr;
    return Cached(l->canvas, l->missedFrame,
                  [] { return eng::Object::FindObjectOfType<BattleMainCanvas>(); });
}

GoDamageText* BattleMainCanvas::TakeDamageText(eng::Vector3 world) {
    // The type table is the process's: registered once, not locked for every hit.
    static const bool registered = (GoDamageText::RegisterType(), true);
    (void)registered;
    CanvasLookup* l = Lookup();
    eng::GameObject* world_ui = WorldUi(l);
    eng::GameObject* go = GameContext::ResourceManager().Spawn(
        kTextTemplate, world_ui ? world_ui->transform() : transform());
    if (!go) return nullptr;
    go->transform()->SetPosition(ToUiWorld(world, l));
    auto* text = go->GetComponent<GoDamageText>();
    return text ? text : go->AddComponent<GoDamageText>();
}

void BattleMainCanvas::SpawnDamageText(bool isPlayer, int damage, eng::Vector3 world,
                                       eng::Color colour, bool critical, bool spread) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, damage).ptr;
    SpawnDamageText(isPlayer, std::string_view(digits, static_cast<std::size_t>(end - digits)),
                    world, colour, critical, spread);
}

void BattleMainCanvas::SpawnDamageText(bool isPlayer, std::string_view text, eng::Vector3 world,
                                       eng::Color colour, bool critical, bool spread) {
    GoDamageText* t = TakeDamageText(world);
    if (!t) return;
    int& count = isPlayer ? playerTextCount : enemyTextCount;
    ++count;
    t->SetCounted(true);
    if (critical) {
        // Kept in a member so a steady stream of criticals reuses its storage.
        textScratch_.assign(kCriticalPrefix);
        textScratch_.append(text);
        t->Init(textScratch_, colour, count, isPlayer, true, spread);
    } else {
        t->Init(text, colour, count, isPlayer, false, spread);
    }
}

void BattleMainCanvas::SpawnHealText(bool isPlayer, int amount, eng::Vector3 world) {
    GoDamageText* t = TakeDamageText(world);
    if (!t) return;
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, amount).ptr;
    t->SetCounted(false);
    t->Init(std::string_view(digits, static_cast<std::size_t>(end - digits)),
            eng::Color(0, 1, 0, 1), 0, isPlayer, false, true);
}

void BattleMainCanvas::OnDespawndDamageText(GoDamageText& text) {
    // Heal texts never raised a count, so their return lowers none.
    if (!text.counted()) return;
    text.SetCounted(false);
    int& count = text.isPlayer() ? playerTextCount : enemyTextCount;
    count = std::max(count - 1, 0);
}

void BattleMainCanvas::ResetTextCounters() {
    playerTextCount = 0;
    enemyTextCount = 0;
}

eng::Vector3 BattleMainCanvas::GetPosGoldByWorld() const {
    eng::Transform* gold = transform()->Find("goldTrm");
    const eng::Vector3 p = gold ? gold->position() : transform()->position();
    eng::camera::Camera* ui = UiCamera(Lookup());
    eng::camera::Camera* main = eng::camera::Camera::main();
    if (!main || !ui || main == ui) return p;
    return main->ViewportToWorldPoint(ui->WorldToViewportPoint(p));
}

}  // namespace Brevik
