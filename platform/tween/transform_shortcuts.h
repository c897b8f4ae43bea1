#pragma once
// Shortcuts that tween a Transform (target: the transform, so Kill(transform) stops them).
// They run on TweenManager::Current(). Each tween holds the transform by Ref: once the
// transform is destroyed the tween dies quietly (safe mode) and never writes to it.
#include <random>
#include <span>
#include <vector>

#include "platform/core/math.h"
#include "platform/tween/tween_types.h"
#include "platform/tween/tweener.h"

namespace eng {
class Object;
class Transform;
class RectTransform;
}  // namespace eng

namespace eng::tween {

Tweener DOMove(Transform& target, Vector3 endValue, float duration, bool snapping = false);
Tweener DOMoveX(Transform& target, float endValue, float duration, bool snapping = false);
Tweener DOMoveY(Transform& target, float endValue, float duration, bool snapping = false);
Tweener DOMoveZ(Transform& target, float endValue, float duration, bool snapping = false);
Tweener DOLocalMove(Transform& target, Vector3 endValue, float duration, bool snapping = false);
Tweener DOLocalMoveX(Transform& target, float endValue, float duration, bool snapping = false);
Tweener DOLocalMoveY(Transform& target, float endValue, float duration, bool snapping = false);
Tweener DOLocalMoveZ(Transform& target, float endValue, float duration, bool snapping = false);

// Local scale.
Tweener DOScale(Transform& target, Vector3 endValue, float duration);
Tweener DOScale(Transform& target, float endValue, float duration);
Tweener DOScaleX(Transform& target, float endValue, float duration);
Tweener DOScaleY(Transform& target, float endValue, float duration);
Tweener DOScaleZ(Transform& target, float endValue, float duration);

// Euler angles in degrees; see RotateMode (FastBeyond360 turns past 360: 0 → 720 is two turns).
Tweener DORotate(Transform& target, Vector3 endValue, float duration,
                 RotateMode mode = RotateMode::Fast);
Tweener DOLocalRotate(Transform& target, Vector3 endValue, float duration,
                      RotateMode mode = RotateMode::Fast);

// Punches (local position, scale, euler angles): out by `punch` and back, `vibrato`
// swings per second, elasticity 0..1 how far past the start each swing goes back.
Tweener DOPunchPosition(Transform& target, Vector3 punch, float duration, int vibrato = 10,
                        float elasticity = 1.0f, bool snapping = false);
Tweener DOPunchScale(Transform& target, Vector3 punch, float duration, int vibrato = 10,
                     float elasticity = 1.0f);
Tweener DOPunchRotation(Transform& target, Vector3 punch, float duration, int vibrato = 10,
                        float elasticity = 1.0f);

// Shakes (local position, scale, euler angles): `vibrato` moves per second of size
// `strength`, each turning 180 ± `randomness` degrees from the last; with fadeOut they
// shrink to nothing. Randomness comes from `random`, or the manager's seeded source.
Tweener DOShakePosition(Transform& target, float duration, float strength = 1.0f, int vibrato = 10,
                        float randomness = 90.0f, bool snapping = false, bool fadeOut = true,
                        std::mt19937* random = nullptr);
Tweener DOShakePosition(Transform& target, float duration, Vector3 strength, int vibrato = 10,
                        float randomness = 90.0f, bool snapping = false, bool fadeOut = true,
                        std::mt19937* random = nullptr);
Tweener DOShakeScale(Transform& target, float duration, float strength = 1.0f, int vibrato = 10,
                     float randomness = 90.0f, bool fadeOut = true, std::mt19937* random = nullptr);
Tweener DOShakeRotation(Transform& target, float duration, float strength = 90.0f, int vibrato = 10,
                        float randomness = 90.0f, bool fadeOut = true,
                        std::mt19937* random = nullptr);

struct PathOptions {
    PathType type = PathType::Linear;
    PathMode mode = PathMode::Full3D;
    int resolution = 10;
    // When at least 0, the target turns to face the point this share of the path ahead.
    float lookAhead = -1.0f;
    Vector3 up = Vector3::up();
};
// Along the path from the current position through `waypoints` at constant speed.
Tweener DOPath(Transform& target, std::vector<Vector3> waypoints, float duration,
               PathType type = PathType::Linear, PathMode mode = PathMode::Full3D,
               int resolution = 10);
Tweener DOPath(Transform& target, std::vector<Vector3> waypoints, float duration,
               const PathOptions& options);
// The same from the caller's points, copied into reused storage (no allocation once warm).
Tweener DOPath(Transform& target, std::span<const Vector3> waypoints, float duration,
               const PathOptions& options);
Tweener DOLocalPath(Transform& target, std::vector<Vector3> waypoints, float duration,
                    PathType type = PathType::Linear, PathMode mode = PathMode::Full3D,
                    int resolution = 10);
Tweener DOLocalPath(Transform& target, std::vector<Vector3> waypoints, float duration,
                    const PathOptions& options);

// RectTransform layout values.
Tweener DOAnchorPos(RectTransform& target, Vector2 endValue, float duration, bool snapping = false);
Tweener DOAnchorPosX(RectTransform& target, float endValue, float duration, bool snapping = false);
Tweener DOAnchorPosY(RectTransform& target, float endValue, float duration, bool snapping = false);
Tweener DOSizeDelta(RectTransform& target, Vector2 endValue, float duration, bool snapping = false);

// The tweens whose target is `target` (transforms, graphics, any Object).
int DOKill(const Object& target, bool complete = false);
int DOComplete(const Object& target, bool withCallbacks = false);
int DOPause(const Object& target);
int DOPlay(const Object& target);

}  // namespace eng::tween
