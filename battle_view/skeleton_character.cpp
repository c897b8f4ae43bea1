/*
 * Sets up a skeletal animation component on its object and keeps the collider and the event hooks
 * tied to it. Init with data chooses the skin, hands over the asset and passes on to
 * SetAnimationEvent, which subscribes to rebuilds, forces a build and then connects the hooks to
 * the resulting state. A rebuild runs OnRebuild, which fits the collider and calls the owner back.
 * Playback and bone lookups go through the bound component and fall back to a null, a default
 * position or no action when it is absent.
 */
#include "battle_view/skeleton_character.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/log/log.h"
#include "platform/physics2d/box_collider_2d.h"
#include "platform/render/mesh_renderer.h"
#include "platform/runtime/runtime.h"
#include "platform/skel/skeleton.h"
#include "platform/skel/skeleton_animation.h"

namespace Brevik {

namespace {

// The skeleton kit's default shader; its textures carry premultiplied alpha.
constexpr const char* kSkeletonShader = "Skeleton/Skeleton";

// The (skeleton, animation) pairs already reported missing in this run.
struct MissingAnimations {
    // Holds own copies of the names, because the views passed to Add may not outlive the call.
    std::vector<std::pair<std::string, std::string>> reported;
    // Returns true only the first time a pair is seen: ("a", "run") gives true, the same pair
    // again false, and ("a", "walk") true.
    bool Add(std::string_view skeleton, std::string_view animation) {
        for (const auto& r : reported)
            if (r.first == skeleton && r.second == animation) return false;
        reported.emplace_back(std::string(skeleton), std::string(animation));
        return true;
    }
};

// Returns a view into the caller's text, valid only as long as that text. For two spaces, "idle"
// and a newline, first is 2 and last is 5, so 4 characters are kept. Text of nothing but
// whitespace gives an empty view.
std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n\f\v");
    return s.substr(first, last - first + 1);
}

}  // namespace

// The event connections cannot be carried over, as their callbacks capture the source object's
// this.
SkeletonCharacter::SkeletonCharacter(const SkeletonCharacter& other)
    : eng::Behaviour(other), speed_(other.speed_) {}

SkeletonCharacter::~SkeletonCharacter() = default;

SkeletonCharacter* SkeletonCharacter::Gen(eng::skel::SkeletonDataAssetPtr data) {
    auto* c = eng::GameObject::Create("SkeletonCharacter")->AddComponent<SkeletonCharacter>();
    c->Init(std::move(data), {}, nullptr);
    return c;
}

eng::skel::SkeletonAnimation* SkeletonCharacter::BindComponent() {
    auto* component = gameObject()->GetComponent<eng::skel::SkeletonAnimation>();
    if (!component) component = gameObject()->AddComponent<eng::skel::SkeletonAnimation>();
    return component;
}

// Makes no subscriptions and forces no build, so by itself it leads to no collider, onReady call
// or animation hooks.
void SkeletonCharacter::Init() {
    auto* component = BindComponent();
    anim_ = eng::Ref<eng::skel::SkeletonAnimation>(component);
    meshRenderer_ = eng::Ref<eng::render::MeshRenderer>(component->meshRenderer());
}

void SkeletonCharacter::Init(eng::skel::SkeletonDataAssetPtr data, std::string_view skin,
                             std::function<void()> onReady) {
    auto* component = BindComponent();
    // Stored before the build, since the rebuild it sets off may already call it.
    onReady_ = std::move(onReady);
    // The skin is worn before the build so the collider fits what is drawn.
    const bool hasSkin = !skin.empty() && data && data->GetSkeletonData()->FindSkin(skin);
    // A skin the data lacks turns into an empty name. The lookup has to be finished before data is
    // moved away on the next step.
    component->SetInitialSkinName(hasSkin ? std::string(skin) : std::string());
    component->SetSkeletonDataAsset(std::move(data));
    SetAnimationEvent(component);
}

void SkeletonCharacter::SetAnimationEvent(eng::skel::SkeletonAnimation* component) {
    if (!component) return;
    anim_ = eng::Ref<eng::skel::SkeletonAnimation>(component);
    meshRenderer_ = eng::Ref<eng::render::MeshRenderer>(component->meshRenderer());
    // A new subscription replaces (and so disconnects) the previous one.
    rebuild_ = component->onRebuild().Subscribe(
        [this](eng::skel::SkeletonComponent& c) { OnRebuild(c); });
    // Comes after the rebuild subscription, so a rebuild raised in here already reaches OnRebuild,
    // and before state() is read, so the hooks attach to the newly built state.
    component->Initialize(true);
    eng::skel::AnimationState* state = component->state();
    // Without a state the four hooks are disconnected from any earlier one. The rebuild
    // subscription stays, so a later build can still fit the collider.
    if (!state) {
        start_ = {};
        end_ = {};
        complete_ = {};
        event_ = {};
        return;
    }
    event_ = state->onEvent().Subscribe(
        [this](eng::skel::TrackEntry& e, const eng::skel::Event& ev) { OnAnimationEvent(e, ev); });
    start_ = state->onStart().Subscribe([this](eng::skel::TrackEntry& e) { OnAnimationStart(e); });
    end_ = state->onEnd().Subscribe([this](eng::skel::TrackEntry& e) { OnAnimationEnd(e); });
    complete_ =
        state->onComplete().Subscribe([this](eng::skel::TrackEntry& e) { OnAnimationComplete(e); });
    // Leaves the state with no animation playing; one starts when SetAnimation or AddAnimation is
    // called.
    state->ClearTracks();
}

// A subclass that overrides this must call it as well, or it loses both the collider and the
// onReady call, because BuildCollider is private.
void SkeletonCharacter::OnRebuild(eng::skel::SkeletonComponent&) {
    BuildCollider();
}

void SkeletonCharacter::BuildCollider() {
    eng::render::MeshRenderer* mesh = meshRenderer_.get();
    // Covers a renderer that was never bound, has gone or was set to null, by asking the component
    // for its own.
    if (!mesh) {
        auto* component = anim_.get();
        mesh = component ? component->meshRenderer() : nullptr;
        if (mesh) meshRenderer_ = eng::Ref<eng::render::MeshRenderer>(mesh);
    }
    if (!mesh) {
        eng::log::Get("SkeletonCharacter")->error("ms is null");
        // No box is fitted on this path and onReady is not called.
        return;
    }
    auto material = mesh->sharedMaterial();
    if (!material) {
        material = std::make_shared<eng::render::Material>();
        mesh->SetSharedMaterial(material);
    }
    // Written to the shared material itself, so everything drawn with that material takes this
    // shader.
    material->shaderName = kSkeletonShader;
    auto* box = gameObject()->GetComponent<eng::physics2d::BoxCollider2D>();
    if (!box) box = gameObject()->AddComponent<eng::physics2d::BoxCollider2D>();
    const auto size = mesh->bounds().size;
    box->SetSize({size.x, size.y});
    // Raises the box by half its height so that it stands on the object's origin. Bounds of 2 by 3
    // give a 2 by 3 box with offset (0, 1.5), reaching from y 0 to y 3.
    box->SetOffset({0.0f, size.y * 0.5f});
    collider_ = eng::Ref<eng::physics2d::BoxCollider2D>(box);
    // Called after every rebuild, not just the first, and only once collider_ is set, so the owner
    // can read it from the callback.
    if (onReady_) onReady_();
}

eng::skel::AnimationState* SkeletonCharacter::AnimationState() const {
    auto* component = anim_.get();
    return component ? component->state() : nullptr;
}

void SkeletonCharacter::ReportMissing(std::string_view name) const {
    auto* state = AnimationState();
    const std::string_view skeleton = state ? std::string_view(state->data().name) : "";
    auto* runtime = eng::Runtime::Current();
    // The list of reported pairs belongs to the runtime, so all characters share it. With no
    // current runtime nothing is remembered and each miss is logged.
    if (runtime && !runtime->Service<MissingAnimations>().Add(skeleton, name)) return;
    eng::log::Get("SkeletonCharacter")
        ->error("skeleton '{}' has no animation '{}'", skeleton, name);
}

eng::skel::TrackEntryPtr SkeletonCharacter::SetAnimation(std::string_view name, bool loop) {
    auto* state = AnimationState();
    if (!state) return nullptr;
    name = Trim(name);
    // The name is checked after trimming, so stray blanks around it do no harm, and before the
    // state is touched, so a missing animation leaves the current one playing.
    if (!state->data().FindAnimation(name)) {
        ReportMissing(name);
        return nullptr;
    }
    auto entry = state->SetAnimation(0, name, loop);
    // Only speeds above 1 are applied: 1.5 sets a time scale of 1.5, while 0.5 leaves the entry as
    // it is. A later SetSpeed does not change an entry already started.
    if (entry && speed_ > 1.0f) entry->SetTimeScale(speed_);
    return entry;
}

eng::skel::TrackEntryPtr SkeletonCharacter::AddAnimation(std::string_view name, bool loop,
                                                         float delay) {
    auto* state = AnimationState();
    if (!state) return nullptr;
    name = Trim(name);
    if (!state->data().FindAnimation(name)) {
        ReportMissing(name);
        return nullptr;
    }
    return state->AddAnimation(0, name, loop, delay);
}

eng::skel::Bone* SkeletonCharacter::FindBone(std::string_view name) const {
    auto* component = anim_.get();
    return component ? component->FindBone(name) : nullptr;
}

eng::Vector3 SkeletonCharacter::FindBonePosition(std::string_view name) const {
    auto* component = anim_.get();
    // A missing component or bone gives the object's own position; use FindBone to tell the two
    // cases apart.
    if (!component || !component->FindBone(name)) return transform()->position();
    return component->FindBonePosition(name);
}

void SkeletonCharacter::SetToSetupPose() {
    auto* component = anim_.get();
    if (component && component->skeleton()) {
        component->skeleton()->SetToSetupPose();
        // The setup pose resets the bones' local values, so the world transforms must be computed
        // again to match.
        component->skeleton()->UpdateWorldTransform();
    }
}

void SkeletonCharacter::AttachSprite(std::string_view slotName, eng::ui::SpritePtr sprite) {
    auto* component = anim_.get();
    if (component) component->AttachSprite(slotName, std::move(sprite));
}

// Used from the next collider build on, until Init or SetAnimationEvent binds the component's own
// renderer again.
void SkeletonCharacter::SetMeshRenderer(eng::render::MeshRenderer* renderer) {
    meshRenderer_ = eng::Ref<eng::render::MeshRenderer>(renderer);
}

}  // namespace Brevik
