/*
 * Moves a time along a timeline and calls the behaviours of the clips it falls in. Build makes a
 * ClipRun per clip, AnimTick moves time_ and applies the wrap mode, and Run makes the leave, enter
 * and process calls. Those call-backs may stop, restart or destroy the director, so Run and Stop
 * hold a Ref to it, and Run also compares generation_ to notice a Stop. bindings_ matches the
 * asset's tracks by index, and ClipRuns point into the asset, so both are tied to the current
 * asset_.
 */
#include "platform/anim/playable_director.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "platform/core/component.h"
#include "platform/log/log.h"

namespace eng::anim {

namespace {

// A behaviour that throws is logged and skipped, as an animator's event receivers are:
// the director and the other clips go on.
template <class Fn>
void Contained(const Ref<PlayableDirector>& self, const char* what, Fn&& fn) {
    // Called only after a throw, and through the Ref, since the behaviour may have destroyed the
    // director by then.
    auto where = [&] { return self ? self->name() : std::string("(destroyed)"); };
    try {
        fn();
    } catch (const std::exception& e) {
        log::Get("Timeline")->error("{} of a playable behaviour on '{}' threw: {}", what, where(),
                                    e.what());
    } catch (...) {
        log::Get("Timeline")->error("{} of a playable behaviour on '{}' threw", what, where());
    }
}

}  // namespace

PlayableDirector::PlayableDirector() = default;

// Time, clip runs and event listeners start fresh. The bindings name the source's objects until
// OnAfterClone maps them.
PlayableDirector::PlayableDirector(const PlayableDirector& other)
    : Behaviour(other),
      detail::AnimTickable(),
      asset_(other.asset_),
      bindings_(other.bindings_),
      playOnAwake_(other.playOnAwake_),
      wrap_(other.wrap_),
      updateMode_(other.updateMode_) {}

PlayableDirector::~PlayableDirector() = default;

void PlayableDirector::OnAfterClone(const CloneContext& ctx) {
    for (auto& b : bindings_) b = ctx.Map(b);
}

void PlayableDirector::SetPlayableAsset(TimelineAssetPtr asset) {
    if (asset == asset_) return;
    // Must come before the swap, because the clip runs point at clips of the old asset.
    Stop();
    asset_ = std::move(asset);
    // An index means nothing in another asset, so old bindings are dropped, not carried over.
    bindings_.assign(asset_ ? asset_->tracks().size() : 0, Ref<Object>());
}

bool PlayableDirector::SetGenericBinding(const TimelineTrack* track, Object* value) {
    if (!asset_ || !track) return false;
    const auto& tracks = asset_->tracks();
    for (size_t i = 0; i < tracks.size(); ++i)
        if (&tracks[i] == track) {
            if (!track->Accepts(value)) {
                log::Get("Timeline")
                    ->warn("SetGenericBinding on '{}': track '{}' of type '{}' cannot bind '{}'",
                           name(), track->name, track->type, value->name());
                return false;
            }
            if (bindings_.size() < tracks.size()) bindings_.resize(tracks.size());
            bindings_[i] = Ref<Object>(value);
            return true;
        }
    log::Get("Timeline")
        ->warn("SetGenericBinding on '{}': the track is not of its timeline", name());
    return false;
}

bool PlayableDirector::SetGenericBinding(std::string_view trackName, Object* value) {
    const TimelineTrack* track = asset_ ? asset_->FindTrack(trackName) : nullptr;
    if (!track) return false;
    return SetGenericBinding(track, value);
}

// Null for a foreign track, for one never bound, and for a bound object that has since been
// destroyed.
Object* PlayableDirector::GetGenericBinding(const TimelineTrack* track) const {
    if (!asset_) return nullptr;
    const auto& tracks = asset_->tracks();
    for (size_t i = 0; i < tracks.size() && i < bindings_.size(); ++i)
        if (&tracks[i] == track) return bindings_[i].get();
    return nullptr;
}

// Needs asset_ to be set, which Play and Evaluate check. Runs are stored track by track, and that
// is the order in which Run calls them.
void PlayableDirector::Build() {
    clips_.clear();
    const auto& tracks = asset_->tracks();
    for (size_t t = 0; t < tracks.size(); ++t)
        for (const auto& clip : tracks[t].clips) {
            ClipRun run;
            run.clip = &clip;
            run.track = t;
            // A clip without a factory is still entered and left, but nothing is called for it.
            if (clip.createBehaviour) run.behaviour = clip.createBehaviour();
            clips_.push_back(std::move(run));
        }
    built_ = true;
}

void PlayableDirector::Play() {
    if (!asset_) {
        log::Get("Timeline")->warn("Play on '{}': the director has no timeline", name());
        return;
    }
    // After a Pause the runs are still built, so playing goes on from the same time with the same
    // behaviours.
    if (!built_) Build();
    if (playing_) return;
    playing_ = true;
    // On an inactive object only playing_ is set; OnEnable registers it later.
    if (isActiveAndEnabled()) AnimRegister(true);
    played_.Invoke(*this);
}

void PlayableDirector::Play(TimelineAssetPtr asset) {
    SetPlayableAsset(std::move(asset));
    Play();
}

void PlayableDirector::Pause() {
    if (!playing_) return;
    // Stays registered, with AnimTick returning early. Active clips stay active and get no
    // OnBehaviourPause.
    playing_ = false;
    paused_.Invoke(*this);
}

void PlayableDirector::Resume() {
    Play();
}

void PlayableDirector::Stop() {
    // Evaluate builds runs without playing, so those need stopping too.
    if (!built_ && !playing_) return;
    // Raised before any call-back, so a Run further up the stack gives up its loop.
    ++generation_;
    playing_ = false;
    AnimUnregister();
    Ref<PlayableDirector> self(this);
    // Moved out so that a call-back may call Play and build new runs without disturbing the loop
    // below.
    std::vector<ClipRun> leaving = std::move(clips_);
    clips_.clear();
    built_ = false;
    time_ = 0;
    for (auto& c : leaving)
        if (c.active && c.behaviour) {
            c.active = false;
            // time_ is already 0, so a clip starting at 0 or later reports a localTime of 0 here,
            // not the place where it was stopped.
            const FrameData f = Frame(c, 0);
            Contained(self, "OnBehaviourPause", [&] { c.behaviour->OnBehaviourPause(f); });
            if (!self) return;
        }
    // Stop may have been called from inside one of these behaviours; freeing it now would destroy
    // an object whose method is still running.
    if (running_) {
        for (auto& c : leaving) retired_.push_back(std::move(c));
    }
    stopped_.Invoke(*this);
}

FrameData PlayableDirector::Frame(const ClipRun& c, double dt) const {
    FrameData f;
    f.duration = c.clip->duration;
    // A clip at 2 lasting 3 gives 2 at time 4, and 3 at time 6 when it is left late.
    f.localTime = std::clamp(time_ - c.clip->start, 0.0, c.clip->duration);
    f.deltaTime = dt;
    f.clip = c.clip;
    return f;
}

void PlayableDirector::Run(double dt, bool holdingEnd) {
    // A behaviour that calls Evaluate from its own call-back gets nothing instead of a nested run.
    if (running_) return;
    running_ = true;
    const int gen = generation_;
    Ref<PlayableDirector> self(this);
    auto inside = [&](const TimelineClip& clip) {
        // The end is excluded, so of clips 0 to 2 and 2 to 4 only the second runs at time 2.
        // Holding at 4 includes the end, or the last clip would be left.
        return time_ >= clip.start && (time_ < clip.end() || (holdingEnd && time_ <= clip.end()));
    };
    // Clips left first, then the ones under the play head, each in track order.
    for (int pass = 0; pass < 2 && gen == generation_; ++pass) {
        for (size_t i = 0; i < clips_.size(); ++i) {
            ClipRun& c = clips_[i];
            const bool in = inside(*c.clip);
            // Taken out before the calls: after a Stop inside one, `c` no longer refers to a live
            // run, while retired_ keeps the behaviour itself.
            PlayableBehaviour* b = c.behaviour.get();
            const FrameData f = Frame(c, dt);
            if (pass == 0) {
                if (in || !c.active) continue;
                // Cleared before the call, so a Stop from inside it does not pause this clip
                // twice.
                c.active = false;
                if (b) Contained(self, "OnBehaviourPause", [&] { b->OnBehaviourPause(f); });
            } else {
                if (!in) continue;
                Object* binding = c.track < bindings_.size() ? bindings_[c.track].get() : nullptr;
                if (!c.active) {
                    // Set before the call, so a Stop from inside it still sends the matching
                    // OnBehaviourPause.
                    c.active = true;
                    if (b) Contained(self, "OnBehaviourPlay", [&] { b->OnBehaviourPlay(f); });
                    if (!self) return;
                    if (gen != generation_) break;
                }
                if (b)
                    Contained(self, "ProcessFrame", [&] { b->ProcessFrame(f, binding); });
            }
            if (!self) return;
            if (gen != generation_) break;
        }
    }
    running_ = false;
    // No behaviour's method is on the stack from this run any more, so the stopped ones can be
    // freed.
    retired_.clear();
}

void PlayableDirector::Evaluate() {
    if (!asset_) return;
    if (!built_) Build();
    // The step is 0, and a director held at its end keeps its last clip active.
    Run(0, wrap_ == DirectorWrapMode::Hold && time_ >= duration());
}

void PlayableDirector::AnimTick(float scaledDt, float unscaledDt) {
    if (!playing_ || updateMode_ == DirectorUpdateMode::Manual) return;
    const double dt = updateMode_ == DirectorUpdateMode::UnscaledGameTime ? unscaledDt : scaledDt;
    time_ += dt;
    const double d = duration();
    if (time_ < d) return Run(dt, false);
    switch (wrap_) {
        case DirectorWrapMode::None:
            // The step that reaches the end runs no ProcessFrame; active clips only get
            // OnBehaviourPause.
            Stop();
            return;
        case DirectorWrapMode::Hold:
            time_ = d;
            Run(dt, true);
            return;
        case DirectorWrapMode::Loop:
            // With a duration of 4, time 4.5 becomes 0.5; a duration of 0 would make fmod return
            // NaN. A clip under the play head both before and after the wrap is neither left nor
            // entered again.
            time_ = d > 0 ? std::fmod(time_, d) : 0.0;
            Run(dt, false);
            return;
    }
}

void PlayableDirector::OnEnable() {
    // Play was called while the object was inactive, so only the registration is still to be done.
    if (playing_) AnimRegister(true);
    if (playOnAwake_ && asset_ && !playing_) Play();
}

void PlayableDirector::OnDisable() {
    Stop();
    AnimUnregister();
}

}  // namespace eng::anim
