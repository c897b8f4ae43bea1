/*
 * Builds the tweens behind the DO calls. Each property shortcut supplies the end value and either
 * a getter and setter pair or ready-made keyframes, and a shared builder (Make, Rotate, Keyframed
 * or Path) turns them into a core owned by the current manager. Register then adopts the core and
 * tags it with the target object, which is how the kill, complete, pause and play calls at the end
 * find it. Anything that depends on where the target stands when the tween begins is worked out in
 * a startup hook, not when the tween is created.
 */
#include "platform/tween/transform_shortcuts.h"

#include <cmath>
#include <memory>

#include "platform/core/rect_transform.h"
#include "platform/core/transform.h"
#include "platform/tween/keyframe_tween_core.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/tween_path.h"

namespace eng::tween {
namespace {

// Wraps a getter and setter for an object into the target-free form the core expects. The setter
// looks the object up through the Ref at each write and skips the write once it is gone.
template <class T, class Obj, class Get, class Set>
std::shared_ptr<detail::ValueTweenCore<T>> MakeCore(Obj& target, Get get, Set set, T end,
                                                    float duration) {
    Ref<Obj> ref(&target);
    return TweenManager::Current().New<detail::ValueTweenCore<T>>([ref, get] { return get(*ref); },
                                                                  [ref, set](T v) {
                                                                      if (Obj* o = ref.get())
                                                                          set(*o, v);
                                                                  },
                                                                  end, duration);
}

// Adoption comes first because SetTarget is a call on the handle. Rotate, Keyframed and Path
// finish setting hooks or flags on the core before they call this.
Tweener Register(const std::shared_ptr<detail::TweenCore>& core, const Object& target) {
    Tweener tw(TweenManager::Current().Adopt(core));
    tw.SetTarget(target);
    return tw;
}

// The builder for plain properties, which need no startup hook: the getter gives the start value
// and `end` is used as passed.
template <class T, class Obj, class Get, class Set>
Tweener Make(Obj& target, Get get, Set set, T end, float duration, bool snapping = false) {
    Tweener tw = Register(MakeCore<T>(target, get, set, end, duration), target);
    if (snapping) tw.SetSnapping(true);
    return tw;
}

// Shortest turn per axis (never more than 180 degrees).
float ShortestEnd(float start, float end) {
    // fmod keeps the sign of its first argument, so d lies strictly between -360 and 360 and one
    // correction is enough. From 350 to 10: d is -340, becomes 20, and the result is 370, a turn
    // of 20 degrees forward. The result may lie outside 0..360 on purpose, since the tween
    // interpolates plain numbers.
    float d = std::fmod(end - start, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return start + d;
}

// Two schemes share this function. The axis-add modes tween an offset that starts at zero and
// combine it with the starting rotation; the other modes tween the euler angles themselves.
Tweener Rotate(Transform& target, Vector3 end, float duration, RotateMode mode, bool local) {
    if (mode == RotateMode::WorldAxisAdd || mode == RotateMode::LocalAxisAdd) {
        // Shared ownership because the startup hook writes this quaternion and the setter reads
        // it, and each lambda holds its own copy of its captures.
        auto start = std::make_shared<Quaternion>();
        const bool world = mode == RotateMode::WorldAxisAdd;
        // The getter returns zero, so the tweened value is the rotation added so far and not the
        // target's current angles.
        auto core = MakeCore<Vector3>(
            target, [](Transform&) { return Vector3{}; },
            [start, world, local](Transform& t, Vector3 v) {
                Quaternion add = Quaternion::Euler(v);
                // Quaternion order picks the axes: with `add` on the left the turn is about the
                // fixed outer axes, on the right about the object's own turned axes. When `local`
                // is set, the outer axes are the parent's.
                Quaternion q = world ? add * *start : *start * add;
                if (local) {
                    t.SetLocalRotation(q);
                } else {
                    t.SetRotation(q);
                }
            },
            end, duration);
        Ref<Transform> ref(&target);
        // The base rotation is read at startup, so turns made between creating the tween and its
        // start are kept. The setter needs this value before its first write.
        core->startupHook = [start, ref, local](detail::ValueTweenCore<Vector3>&) {
            *start = local ? ref->localRotation() : ref->rotation();
        };
        return Register(core, target);
    }
    // Here the euler angles are interpolated per axis and turned into a quaternion at each write.
    auto core = MakeCore<Vector3>(
        target, [local](Transform& t) { return local ? t.localEulerAngles() : t.eulerAngles(); },
        [local](Transform& t, Vector3 v) {
            if (local) {
                t.SetLocalRotation(Quaternion::Euler(v));
            } else {
                t.SetRotation(Quaternion::Euler(v));
            }
        },
        end, duration);
    // Needs the core's startValue, so it runs as a hook and rewrites endValue there. From 10 to
    // 730 in Fast mode the difference of 720 reduces to 0 and nothing turns; without the hook the
    // target would make two full turns.
    if (mode == RotateMode::Fast) {
        core->startupHook = [](detail::ValueTweenCore<Vector3>& c) {
            c.endValue = {ShortestEnd(c.startValue.x, c.endValue.x),
                          ShortestEnd(c.startValue.y, c.endValue.y),
                          ShortestEnd(c.startValue.z, c.endValue.z)};
        };
    }
    return Register(core, target);
}

// Shared by punches and shakes. Values of `property` other than 0 and 1 are handled as euler
// angles, in both the getter and the setter, so a new property needs a branch in each.
Tweener Keyframed(Transform& target, detail::Keyframes keys, float duration, int property,
                  bool snapping) {
    // property: 0 local position, 1 local scale, 2 local euler angles
    Ref<Transform> ref(&target);
    auto getter = [ref, property]() -> Vector3 {
        Transform& t = *ref;
        return property == 0   ? t.localPosition()
               : property == 1 ? t.localScale()
                               : t.localEulerAngles();
    };
    // Does its own lookup through the Ref because this core is not built by MakeCore, which would
    // add the check for a destroyed target.
    auto setter = [ref, property](Vector3 v) {
        Transform* t = ref.get();
        if (!t) return;
        if (property == 0) {
            t->SetLocalPosition(v);
        } else if (property == 1) {
            t->SetLocalScale(v);
        } else {
            t->SetLocalRotation(Quaternion::Euler(v));
        }
    };
    // The keys are moved into the core, so `keys` must not be used after this point.
    auto core = TweenManager::Current().New<detail::KeyframeTweenCore>(getter, setter,
                                                                       std::move(keys), duration);
    core->snapping = snapping;
    return Register(core, target);
}

// Returns a reference so that draws made through it advance the chosen generator. A copy would
// start from the same state each time, and successive shakes would repeat.
std::mt19937& RandomOr(std::mt19937* random) {
    return random ? *random : TweenManager::Current().random();
}

// Builds three perpendicular axes from the direction and the up hint, then converts that matrix to
// a quaternion. `forward` must not be zero; Orient filters out that case. Forward +Z with up +Y
// gives the unit axes, trace 3, s = 0.25 and the identity rotation (0, 0, 0, 1).
Quaternion LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    Vector3 r = Vector3::Cross(up, f).normalized();
    // When `up` is parallel to the direction, the cross product vanishes and gives no right axis.
    // The Z axis is tried instead, and if the direction runs along Z as well, X is perpendicular
    // to it.
    if (r.sqrMagnitude() < 1e-12f) r = Vector3::Cross(Vector3{0, 0, 1}, f).normalized();
    if (r.sqrMagnitude() < 1e-12f) r = Vector3{1, 0, 0};
    Vector3 u = Vector3::Cross(f, r);
    // The right, up and forward axes are the columns of the matrix; the first index is the row.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // A positive trace means w is above one half, so dividing by it is numerically stable. Here s
    // equals 1 / (4w), which makes 0.25 / s equal to w.
    if (trace > 0) {
        float s = 0.5f / std::sqrt(trace + 1.0f);
        // With w small, the largest of x, y and z is found from the diagonal and used as the
        // divisor instead. In these three branches s is four times that component.
        q = {(m21 - m12) * s, (m02 - m20) * s, (m10 - m01) * s, 0.25f / s};
    } else if (m00 > m11 && m00 > m22) {
        float s = 2.0f * std::sqrt(1.0f + m00 - m11 - m22);
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        // A half turn about Y lands here: forward -Z and up +Y give the diagonal -1, 1, -1, so s =
        // 4, y = 1 and w = 0.
        float s = 2.0f * std::sqrt(1.0f + m11 - m00 - m22);
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = 2.0f * std::sqrt(1.0f + m22 - m00 - m11);
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    // Takes out the rounding error left by the conversion.
    return q.normalized();
}

// What a path tween's setter and startup hook share. The waypoints are kept from creation until
// startup, when they are turned into `path`.
struct PathState {
    TweenPath path;
    std::vector<Vector3> waypoints;
    PathOptions options;
    bool local = false;
};

// Turns the target along the chord between two points of the path, not along its actual movement,
// so the result depends only on `pct`.
void Orient(Transform& t, const PathState& s, float pct) {
    const float ahead = s.options.lookAhead;
    float a = pct, b = pct + ahead;
    // Near the end the window slides back instead of shrinking, so the direction stays defined up
    // to the last frame. With ahead 0.1 and pct 0.95, b would be 1.05, so the chord runs from 0.9
    // to 1. A look-ahead above 1 uses the whole path.
    if (b > 1.0f) {
        b = 1.0f;
        a = std::max(0.0f, 1.0f - ahead);
    }
    Vector3 dir = s.path.PointAt(b) - s.path.PointAt(a);
    // Coinciding points give no direction, so the present rotation is kept.
    if (dir.sqrMagnitude() < 1e-12f) return;
    Quaternion q;
    if (s.options.mode == PathMode::Full3D) {
        q = LookRotation(dir, s.options.up);
    } else {
        // Flat modes turn about Z only, so that the target's X axis points along the path: a
        // direction of (0, 1) gives 90 degrees.
        q = Quaternion::Euler(0, 0, std::atan2(dir.y, dir.x) * Mathf::Rad2Deg);
    }
    if (s.local) {
        t.SetLocalRotation(q);
    } else {
        t.SetRotation(q);
    }
}

// Path states are reused once no tween holds them (path tweens start at every shot, and
// a steady frame allocates nothing). Per thread: tweens live on their run's frame thread.
std::shared_ptr<PathState> AcquirePathState() {
    // Limits what the pool keeps, not how many paths can run. States made beyond it work the same
    // but are freed with their last holder.
    constexpr std::size_t kMaxPooled = 1024;
    thread_local std::vector<std::shared_ptr<PathState>> pool;
    // The search resumes after the slot handed out last, since states handed out recently are the
    // likeliest to be still in use.
    thread_local std::size_t cursor = 0;
    for (std::size_t n = 0; n < pool.size(); ++n) {
        cursor = (cursor + 1) % pool.size();
        // A count of 1 means only the pool holds the state. It comes back with its old contents,
        // so the caller must overwrite every field.
        if (pool[cursor].use_count() == 1) return pool[cursor];
    }
    auto state = std::make_shared<PathState>();
    if (pool.size() < kMaxPooled) pool.push_back(state);
    return state;
}

// Tweens a share of the path from 0 to 1 and lets the setter turn that share into a point.
Tweener Path(Transform& target, std::span<const Vector3> waypoints, float duration,
             const PathOptions& options, bool local) {
    auto state = AcquirePathState();
    // Copies the points into the vector's existing capacity, so the caller's span need only live
    // until this call returns.
    state->waypoints.assign(waypoints.begin(), waypoints.end());
    state->options = options;
    state->local = local;
    auto core = MakeCore<float>(
        target, [](Transform&) { return 0.0f; },
        [state](Transform& t, float pct) {
            Vector3 p = state->path.PointAt(pct);
            if (state->local) {
                t.SetLocalPosition(p);
            } else {
                t.SetPosition(p);
            }
            // A negative look-ahead or the Ignore mode leaves the rotation untouched.
            if (state->options.lookAhead >= 0 && state->options.mode != PathMode::Ignore)
                Orient(t, *state, pct);
        },
        1.0f, duration);
    Ref<Transform> ref(&target);
    // The path is built from the position at startup, so a tween that starts late sets out from
    // where the target is by then. The setter depends on this step: until it runs, a reused state
    // still holds the previous path.
    core->startupHook = [state, ref](detail::ValueTweenCore<float>&) {
        state->path.Assign(state->local ? ref->localPosition() : ref->position(), state->waypoints,
                           state->options.type, state->options.resolution);
    };
    return Register(core, target);
}

// Look-ahead stays at its default of -1, so the overloads that take separate arguments move the
// target without turning it.
PathOptions Options(PathType type, PathMode mode, int resolution) {
    PathOptions o;
    o.type = type;
    o.mode = mode;
    o.resolution = resolution;
    return o;
}

}  // namespace

// Writes all three components, so it overwrites what a single-axis tween of the same transform
// wrote just before.
Tweener DOMove(Transform& target, Vector3 end, float duration, bool snapping) {
    return Make<Vector3>(
        target, [](Transform& t) { return t.position(); },
        [](Transform& t, Vector3 v) { t.SetPosition(v); }, end, duration, snapping);
}

// The setter reads the position afresh at each write and replaces one component, so X, Y and Z
// tweens can run together on one transform. At (1, 2, 3), a value of 5 writes (5, 2, 3).
Tweener DOMoveX(Transform& target, float end, float duration, bool snapping) {
    return Make<float>(
        target, [](Transform& t) { return t.position().x; },
        [](Transform& t, float v) {
            Vector3 p = t.position();
            p.x = v;
            t.SetPosition(p);
        },
        end, duration, snapping);
}

Tweener DOMoveY(Transform& target, float end, float duration, bool snapping) {
    return Make<float>(
        target, [](Transform& t) { return t.position().y; },
        [](Transform& t, float v) {
            Vector3 p = t.position();
            p.y = v;
            t.SetPosition(p);
        },
        end, duration, snapping);
}

Tweener DOMoveZ(Transform& target, float end, float duration, bool snapping) {
    return Make<float>(
        target, [](Transform& t) { return t.position().z; },
        [](Transform& t, float v) {
            Vector3 p = t.position();
            p.z = v;
            t.SetPosition(p);
        },
        end, duration, snapping);
}

// Works in the parent's space, so the target still follows a parent that moves during the tween.
Tweener DOLocalMove(Transform& target, Vector3 end, float duration, bool snapping) {
    return Make<Vector3>(
        target, [](Transform& t) { return t.localPosition(); },
        [](Transform& t, Vector3 v) { t.SetLocalPosition(v); }, end, duration, snapping);
}

Tweener DOLocalMoveX(Transform& target, float end, float duration, bool snapping) {
    return Make<float>(
        target, [](Transform& t) { return t.localPosition().x; },
        [](Transform& t, float v) {
            Vector3 p = t.localPosition();
            p.x = v;
            t.SetLocalPosition(p);
        },
        end, duration, snapping);
}

Tweener DOLocalMoveY(Transform& target, float end, float duration, bool snapping) {
    return Make<float>(
        target, [](Transform& t) { return t.localPosition().y; },
        [](Transform& t, float v) {
            Vector3 p = t.localPosition();
            p.y = v;
            t.SetLocalPosition(p);
        },
        end, duration, snapping);
}

Tweener DOLocalMoveZ(Transform& target, float end, float duration, bool snapping) {
    return Make<float>(
        target, [](Transform& t) { return t.localPosition().z; },
        [](Transform& t, float v) {
            Vector3 p = t.localPosition();
            p.z = v;
            t.SetLocalPosition(p);
        },
        end, duration, snapping);
}

Tweener DOScale(Transform& target, Vector3 end, float duration) {
    return Make<Vector3>(
        target, [](Transform& t) { return t.localScale(); },
        [](Transform& t, Vector3 v) { t.SetLocalScale(v); }, end, duration);
}

// Each axis runs from its own start to the shared end: a scale of (1, 2, 4) with end 2 finishes at
// (2, 2, 2).
Tweener DOScale(Transform& target, float end, float duration) {
    return DOScale(target, Vector3{end, end, end}, duration);
}

Tweener DOScaleX(Transform& target, float end, float duration) {
    return Make<float>(
        target, [](Transform& t) { return t.localScale().x; },
        [](Transform& t, float v) {
            Vector3 s = t.localScale();
            s.x = v;
            t.SetLocalScale(s);
        },
        end, duration);
}

Tweener DOScaleY(Transform& target, float end, float duration) {
    return Make<float>(
        target, [](Transform& t) { return t.localScale().y; },
        [](Transform& t, float v) {
            Vector3 s = t.localScale();
            s.y = v;
            t.SetLocalScale(s);
        },
        end, duration);
}

Tweener DOScaleZ(Transform& target, float end, float duration) {
    return Make<float>(
        target, [](Transform& t) { return t.localScale().z; },
        [](Transform& t, float v) {
            Vector3 s = t.localScale();
            s.z = v;
            t.SetLocalScale(s);
        },
        end, duration);
}

Tweener DORotate(Transform& target, Vector3 end, float duration, RotateMode mode) {
    return Rotate(target, end, duration, mode, false);
}

Tweener DOLocalRotate(Transform& target, Vector3 end, float duration, RotateMode mode) {
    return Rotate(target, end, duration, mode, true);
}

// The duration is passed twice, to lay out the keys and to set the tween's length; the two must
// stay equal.
Tweener DOPunchPosition(Transform& target, Vector3 punch, float duration, int vibrato,
                        float elasticity, bool snapping) {
    return Keyframed(target, detail::MakePunch(duration, punch, vibrato, elasticity), duration, 0,
                     snapping);
}

Tweener DOPunchScale(Transform& target, Vector3 punch, float duration, int vibrato,
                     float elasticity) {
    return Keyframed(target, detail::MakePunch(duration, punch, vibrato, elasticity), duration, 1,
                     false);
}

// `punch` is in degrees per axis, as the setter for property 2 reads the values as euler angles.
Tweener DOPunchRotation(Transform& target, Vector3 punch, float duration, int vibrato,
                        float elasticity) {
    return Keyframed(target, detail::MakePunch(duration, punch, vibrato, elasticity), duration, 2,
                     false);
}

// MakeShake runs during this call and not at startup, so shakes that share a generator draw from
// it in the order they are created.
Tweener DOShakePosition(Transform& target, float duration, float strength, int vibrato,
                        float randomness, bool snapping, bool fadeOut, std::mt19937* random) {
    auto keys = detail::MakeShake(duration, Vector3{strength, strength, strength}, false, vibrato,
                                  randomness, fadeOut, RandomOr(random));
    return Keyframed(target, std::move(keys), duration, 0, snapping);
}

// Differs from the single-strength overload in the flag given to MakeShake: true here, where each
// axis has its own strength, and false where one value is copied to all three.
Tweener DOShakePosition(Transform& target, float duration, Vector3 strength, int vibrato,
                        float randomness, bool snapping, bool fadeOut, std::mt19937* random) {
    auto keys =
        detail::MakeShake(duration, strength, true, vibrato, randomness, fadeOut, RandomOr(random));
    return Keyframed(target, std::move(keys), duration, 0, snapping);
}

Tweener DOShakeScale(Transform& target, float duration, float strength, int vibrato,
                     float randomness, bool fadeOut, std::mt19937* random) {
    auto keys = detail::MakeShake(duration, Vector3{strength, strength, strength}, false, vibrato,
                                  randomness, fadeOut, RandomOr(random));
    return Keyframed(target, std::move(keys), duration, 1, false);
}

Tweener DOShakeRotation(Transform& target, float duration, float strength, int vibrato,
                        float randomness, bool fadeOut, std::mt19937* random) {
    auto keys = detail::MakeShake(duration, Vector3{strength, strength, strength}, false, vibrato,
                                  randomness, fadeOut, RandomOr(random));
    return Keyframed(target, std::move(keys), duration, 2, false);
}

// The vector is this function's own and dies on return, which is fine because Path copies the
// points.
Tweener DOPath(Transform& target, std::vector<Vector3> waypoints, float duration, PathType type,
               PathMode mode, int resolution) {
    return Path(target, waypoints, duration, Options(type, mode, resolution), false);
}

Tweener DOPath(Transform& target, std::vector<Vector3> waypoints, float duration,
               const PathOptions& options) {
    return Path(target, waypoints, duration, options, false);
}

Tweener DOPath(Transform& target, std::span<const Vector3> waypoints, float duration,
               const PathOptions& options) {
    return Path(target, waypoints, duration, options, false);
}

// Waypoints, starting point and any facing are all in the parent's space.
Tweener DOLocalPath(Transform& target, std::vector<Vector3> waypoints, float duration,
                    PathType type, PathMode mode, int resolution) {
    return Path(target, waypoints, duration, Options(type, mode, resolution), true);
}

Tweener DOLocalPath(Transform& target, std::vector<Vector3> waypoints, float duration,
                    const PathOptions& options) {
    return Path(target, waypoints, duration, options, true);
}

Tweener DOAnchorPos(RectTransform& target, Vector2 end, float duration, bool snapping) {
    return Make<Vector2>(
        target, [](RectTransform& t) { return t.anchoredPosition(); },
        [](RectTransform& t, Vector2 v) { t.SetAnchoredPosition(v); }, end, duration, snapping);
}

// Like the single-axis moves, changes one component of a freshly read value, so X and Y can be
// tweened side by side.
Tweener DOAnchorPosX(RectTransform& target, float end, float duration, bool snapping) {
    return Make<float>(
        target, [](RectTransform& t) { return t.anchoredPosition().x; },
        [](RectTransform& t, float v) {
            Vector2 p = t.anchoredPosition();
            p.x = v;
            t.SetAnchoredPosition(p);
        },
        end, duration, snapping);
}

Tweener DOAnchorPosY(RectTransform& target, float end, float duration, bool snapping) {
    return Make<float>(
        target, [](RectTransform& t) { return t.anchoredPosition().y; },
        [](RectTransform& t, float v) {
            Vector2 p = t.anchoredPosition();
            p.y = v;
            t.SetAnchoredPosition(p);
        },
        end, duration, snapping);
}

Tweener DOSizeDelta(RectTransform& target, Vector2 end, float duration, bool snapping) {
    return Make<Vector2>(
        target, [](RectTransform& t) { return t.sizeDelta(); },
        [](RectTransform& t, Vector2 v) { t.SetSizeDelta(v); }, end, duration, snapping);
}

// Matches on the object set by Register, so one call reaches the move, scale, rotation and path
// tweens of a transform together.
int DOKill(const Object& target, bool complete) {
    return TweenManager::Current().Kill(target, complete);
}

int DOComplete(const Object& target, bool withCallbacks) {
    return TweenManager::Current().Complete(target, withCallbacks);
}

// Asks the manager that is current at the time of this call, which must be the one the tweens were
// created on.
int DOPause(const Object& target) {
    return TweenManager::Current().Pause(target);
}

int DOPlay(const Object& target) {
    return TweenManager::Current().Play(target);
}

}  // namespace eng::tween
