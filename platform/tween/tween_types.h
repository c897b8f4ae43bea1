#pragma once
// Small enumerations shared by the tween kit.

namespace eng::tween {

enum class LoopType {
    Restart,      // every cycle runs start → end
    Yoyo,         // odd cycles run end → start (the ease mirrored in time)
    Incremental,  // every cycle moves start and end on by (end − start)
};

enum class UpdateType {
    Normal,  // stepped by the frame loop (FramePhase::Tweens)
    Manual,  // stepped only by TweenManager::ManualUpdate
};

enum class RotateMode {
    Fast,           // shortest way, never more than 180 degrees per axis
    FastBeyond360,  // straight from the current angles to the given ones (0 → 720 spins twice)
    WorldAxisAdd,   // adds the given angles to the rotation, in world axes
    LocalAxisAdd,   // adds the given angles to the rotation, in local axes
};

enum class PathType { Linear, CatmullRom };

// How a path tween orients its target when a look-ahead is set.
enum class PathMode {
    Ignore,
    Full3D,          // forward (+z) along the path
    TopDown2D,       // rotation about z only: right (+x) along the path in the xy plane
    Sidescroller2D,  // same as TopDown2D
};

enum class LogBehaviour { ErrorsOnly, Default, Verbose };

}  // namespace eng::tween
