#pragma once
// AnimatorController: the state-machine asset an Animator plays. Parameters (float, int,
// bool, trigger), clips, and layers of states; each state plays one clip (or none) at a
// speed and leaves through transitions on parameter conditions and/or an exit time.
// Immutable once made; held by AnimatorControllerPtr and shared by every Animator that
// plays it. JSON form (".controller.json"; "layers" may be left out for one layer, with
// "states", "defaultState" and "anyState" at the top):
//   {"name": "panel",
//    "parameters": [{"name": "show", "type": "Trigger"}, {"name": "on", "type": "Bool"},
//                   {"name": "level", "type": "Int", "default": 2}, {"name": "mult", "type":
//                   "Float"}],
//    "clips": [{"name": "idle", "length": 1, "loop": true}, {"name": "show", "length": 0.5}],
//    "layers": [{"name": "Base Layer", "defaultState": "idle",
//      "states": [{"name": "idle", "clip": "idle", "speed": 1, "speedParameter": "mult", "tag":
//      "rest",
//                  "transitions": [{"to": "show", "conditions": [{"parameter": "show"}]}]},
//                 {"name": "show", "clip": "show",
//                  "transitions": [{"to": "idle", "exitTime": 1, "duration": 0.1}]}],
//      "anyState": [{"to": "idle", "conditions": [{"parameter": "level", "mode": "Less",
//      "threshold": 1}]}]}]}
// Condition modes: If / IfNot (bool; If for a trigger, the default for both), Greater /
// Less (int, float), Equals / NotEqual (int). A transition's "exitTime" (normalized, < 1
// repeats every loop) makes it wait for that point; "duration" is in seconds unless
// "fixedDuration" is false (then a fraction of the source state); "offset" is the
// normalized start of the destination. A state clip is the name of an entry of "clips"
// or a clip object of its own. A state without a clip runs as if it were 1 s long.
#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animation_clip.h"

namespace eng::anim {

// The engine's name hash (states, parameters, tags): stable across runs.
int StringToHash(std::string_view name);

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };
const char* ToString(AnimatorControllerParameterType type);

struct AnimatorControllerParameter {
    std::string name;
    int nameHash = 0;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    int parameter = -1;  // index into the controller's parameters
    float threshold = 0;
};

struct AnimatorStateTransition {
    int destinationState = -1;  // index into the layer's states
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    bool hasFixedDuration = true;
    float duration = 0;
    float offset = 0;
    bool canTransitionToSelf = true;  // any-state transitions only
};

struct AnimatorState {
    std::string name;
    int nameHash = 0;
    int fullPathHash = 0;  // of "<layer>.<state>"
    std::string tag;
    int tagHash = 0;
    AnimationClipPtr motion;  // may be null
    float speed = 1;
    int speedParameter = -1;  // a float parameter multiplying the speed, or -1
    std::vector<AnimatorStateTransition> transitions;

    // The clip's length, or 1 for a state without a clip or with an empty one.
    float length() const { return motion && motion->length() > 0 ? motion->length() : 1.0f; }
    bool loop() const { return motion && motion->isLooping(); }
};

struct AnimatorControllerLayer {
    std::string name;
    std::vector<AnimatorState> states;
    int defaultState = 0;
    std::vector<AnimatorStateTransition> anyStateTransitions;

    // Index of the state with this name or this short / full-path hash, or -1.
    int FindState(std::string_view name) const;
    int FindStateByHash(int hash) const;
};

class AnimatorController {
  public:
    // Checks the whole graph; throws std::invalid_argument naming the problem.
    AnimatorController(std::string name, std::vector<AnimatorControllerParameter> parameters,
                       std::vector<AnimatorControllerLayer> layers,
                       std::vector<AnimationClipPtr> clips);

    const std::string& name() const { return name_; }
    const std::vector<AnimatorControllerParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorControllerLayer>& layers() const { return layers_; }
    // Every clip of the controller, in declaration order (the engine's animationClips).
    const std::vector<AnimationClipPtr>& animationClips() const { return clips_; }

    int FindParameter(std::string_view name) const;
    int FindParameterByHash(int hash) const;
    // The first clip of that name, or null.
    AnimationClipPtr FindClip(std::string_view name) const;

    // `name` is used when the JSON has none. Throws std::invalid_argument naming the
    // problem.
    static std::shared_ptr<const AnimatorController> FromJson(const nlohmann::json& j,
                                                              std::string name = {});
    // "<name>.controller.json"; throws std::runtime_error naming the file.
    static std::shared_ptr<const AnimatorController> LoadFile(const std::filesystem::path& path);

  private:
    std::string name_;
    std::vector<AnimatorControllerParameter> parameters_;
    std::vector<AnimatorControllerLayer> layers_;
    std::vector<AnimationClipPtr> clips_;
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;
// The engine's name for what an Animator plays.
using RuntimeAnimatorController = AnimatorController;

}  // namespace eng::anim
