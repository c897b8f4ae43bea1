/*
 * Runs the clock of a particle effect and decides when it is over. Restart arms the delay and the
 * emission, Advance uses up the delay and then moves time_, EndEmission fixes when the last
 * particle dies, and Finish ends the run once nothing is left. Frames reach Advance through
 * AnimTick, and Simulate calls it directly. After Stop, lingering_ keeps Advance working so that
 * particles already out can still expire.
 */
#include "platform/anim/particle_system.h"

#include <limits>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace eng::anim {

namespace {
// As liveUntil_, this keeps emitted particles alive for as long as emission has no known end.
constexpr double kNever = std::numeric_limits<double>::infinity();
}

ParticleSystem::ParticleSystem() = default;

// Listeners of stopped_ are not copied either, and AnimTickable starts fresh, so the copy is not
// tied to the source's registration.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Behaviour(other), detail::AnimTickable(), main_(other.main_), emission_(other.emission_) {}

ParticleSystem::~ParticleSystem() = default;

template <class Fn>
void ParticleSystem::ForSelfAndChildren(bool withChildren, Fn&& fn) {
    // Handles first: a call-back may destroy systems.
    std::vector<Ref<ParticleSystem>> others;
    if (withChildren && gameObject())
        for (auto* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(false))
            if (ps != this) others.emplace_back(ps);
    // This system goes first. Nothing after the call touches `this`, and each child is looked up
    // again just before its turn.
    fn(*this);
    for (auto& r : others)
        if (ParticleSystem* ps = r.get()) fn(*ps);
}

bool ParticleSystem::HasLiveParticles() const {
    return emittedAny_ && time_ < liveUntil_;
}

// A system waiting out its start delay or paused counts as alive, because Restart sets emitting_
// at once; isEmitting is false in both cases.
bool ParticleSystem::SelfAlive() const {
    if (state_ == State::Stopped && !lingering_) return false;
    return emitting_ || HasLiveParticles();
}

bool ParticleSystem::isEmitting() const {
    return state_ == State::Playing && emitting_ && delayLeft_ <= 0;
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (SelfAlive()) return true;
    if (!withChildren || !gameObject()) return false;
    for (auto* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(false))
        if (ps != this && ps->SelfAlive()) return true;
    return false;
}

void ParticleSystem::Restart() {
    time_ = 0;
    delayLeft_ = main_.startDelay;
    emitting_ = true;
    liveUntil_ = kNever;
    // Particles left from before a Stop stay counted through the new start delay, so lingering_
    // must be read before it is cleared.
    if (!lingering_) emittedAny_ = false;
    lingering_ = false;
    state_ = State::Playing;
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) {
        if (!ps.isActiveAndEnabled()) return;
        // Resumes where it stood, with time and remaining delay untouched.
        if (ps.state_ == State::Paused) {
            ps.state_ = State::Playing;
            return;
        }
        if (ps.state_ == State::Playing) return;
        ps.Restart();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) {
        if (ps.state_ == State::Playing) ps.state_ = State::Paused;
    });
}

void ParticleSystem::EndEmission() {
    // A second call must not push the end later: emission ending at 3 with a lifetime of 5 fixes
    // liveUntil_ at 8 for good.
    if (!emitting_) return;
    emitting_ = false;
    liveUntil_ = time_ + (emittedAny_ ? main_.startLifetime : 0.0);
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForSelfAndChildren(withChildren, [behavior](ParticleSystem& ps) {
        if (ps.state_ == State::Stopped && !ps.lingering_) return;
        ps.EndEmission();
        ps.state_ = State::Stopped;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) ps.emittedAny_ = false;
        // Comes last, as it depends on the end time set above and on whether the particles were
        // just cleared.
        ps.lingering_ = ps.HasLiveParticles();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) {
        // A system that is still emitting sets this again on its next step above 0.
        ps.emittedAny_ = false;
        ps.lingering_ = false;
    });
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
    ForSelfAndChildren(withChildren, [t, restart](ParticleSystem& ps) {
        if (restart || ps.state_ == State::Stopped) ps.Restart();
        // Advance ignores a paused system, so it plays for this one step and is paused again below
        // unless it finished.
        ps.state_ = State::Playing;
        ps.Advance(t);
        if (ps.state_ == State::Playing) ps.state_ = State::Paused;
    });
}

void ParticleSystem::AnimTick(float scaledDt, float unscaledDt) {
    Advance(main_.useUnscaledTime ? unscaledDt : scaledDt);
}

void ParticleSystem::Advance(double dt) {
    if (state_ != State::Playing && !lingering_) return;
    dt *= main_.simulationSpeed;
    if (dt < 0) dt = 0;
    if (delayLeft_ > 0) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return;
        // The part of the step beyond the delay counts as playing time: 0.25 left and a step of
        // 0.5 gives 0.25.
        dt = -delayLeft_;
        delayLeft_ = 0;
    }
    time_ += dt;
    if (emitting_) {
        if (emission_.enabled && dt > 0) emittedAny_ = true;
        if (!main_.loop && time_ >= main_.duration) {
            // Emission ends at the duration; what came out lives from there.
            const double over = time_ - main_.duration;
            // Lifetimes count from the duration, not from the frame that passed it. With duration
            // 5, lifetime 2 and time 5.5, liveUntil_ becomes 7 instead of 7.5, then the 0.5 is put
            // back.
            time_ = main_.duration;
            EndEmission();
            time_ += over;
        }
    }
    if (!emitting_ && !HasLiveParticles()) Finish();
}

void ParticleSystem::Finish() {
    const bool wasRunning = state_ == State::Playing || lingering_;
    // Reset before the stop action, so a call-back that calls Play finds a stopped system and
    // restarts it.
    state_ = State::Stopped;
    lingering_ = false;
    emittedAny_ = false;
    if (!wasRunning) return;
    switch (main_.stopAction) {
        case ParticleSystemStopAction::None:
            break;
        case ParticleSystemStopAction::Disable:
            if (gameObject()) gameObject()->SetActive(false);
            break;
        case ParticleSystemStopAction::Destroy:
            Object::Destroy(gameObject());
            break;
        case ParticleSystemStopAction::Callback:
            stopped_.Invoke(*this);
            break;
    }
}

void ParticleSystem::OnEnable() {
    AnimRegister();
    // Children are left out because each one starts from its own OnEnable.
    if (main_.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    AnimUnregister();
    state_ = State::Stopped;
    lingering_ = false;
    emitting_ = false;
    emittedAny_ = false;
}

}  // namespace eng::anim
