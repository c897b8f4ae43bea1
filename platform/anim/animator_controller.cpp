/*
 * Turns controller JSON, or parts built in code, into a checked AnimatorController that never
 * changes afterwards. FromJson collects parameters, then clips, then layers in a Builder,
 * replacing names by indices, and hands the result to the constructor. The constructor fills in
 * the hashes and checks the graph, so controllers built without JSON meet the same rules. Problems
 * are reported through Fail with a path of controller, layer, state and transition; LoadFile adds
 * the file's path. The lookups at run time are linear searches that return -1 or null when nothing
 * matches.
 */
#include "platform/anim/animator_controller.h"

#include <cstdint>
#include <stdexcept>
#include <unordered_set>

#include "platform/anim/json_fields.h"

namespace eng::anim {

using detail::Fail;
using detail::Json;

// The product wraps modulo 2^32, which is well defined for unsigned arithmetic. An empty name
// skips the loop and yields the starting value, -2128831035 as an int, so even an empty string has
// a nonzero hash.
int StringToHash(std::string_view name) {
    // FNV-1a, 32 bits.
    std::uint32_t h = 2166136261u;
    // Reading bytes as unsigned char matters for non-ASCII names: where char is signed, a byte
    // above 127 would sign-extend and flip the upper 24 bits, giving platform-dependent hashes.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    // About half of all hashes come out negative, so a negative hash is an ordinary value and
    // can't serve as a "not found" mark.
    return static_cast<int>(h);
}

const char* ToString(AnimatorControllerParameterType type) {
    switch (type) {
        case AnimatorControllerParameterType::Float:
            return "Float";
        case AnimatorControllerParameterType::Int:
            return "Int";
        case AnimatorControllerParameterType::Bool:
            return "Bool";
        case AnimatorControllerParameterType::Trigger:
            return "Trigger";
    }
    return "?";
}

// Tries the short name first, then strips "<layer>." and searches again. In layer "Base Layer",
// "Base Layer.idle" matches no short name, loses its first 11 characters and is found as "idle".
// The size test keeps the index of the dot in range and the remainder non-empty. Each recursion
// shortens the text, so it ends.
int AnimatorControllerLayer::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    // "Layer.State" full path.
    if (stateName.size() > name.size() + 1 && stateName.substr(0, name.size()) == name &&
        stateName[name.size()] == '.')
        return FindState(stateName.substr(name.size() + 1));
    return -1;
}

// Relies on hashes that the AnimatorController constructor fills in; before that they are 0, which
// is why the JSON builder searches by name. If two states share a hash, the lower index wins.
int AnimatorControllerLayer::FindStateByHash(int hash) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].nameHash == hash || states[i].fullPathHash == hash)
            return static_cast<int>(i);
    return -1;
}

namespace {

using PT = AnimatorControllerParameterType;
using CM = AnimatorConditionMode;

// Verifies one transition against its finished layer and the parameter list. The destination may
// be a later state, because the whole state vector exists by now.
void CheckTransition(const AnimatorStateTransition& t, const AnimatorControllerLayer& layer,
                     const std::vector<AnimatorControllerParameter>& params,
                     const std::string& where) {
    if (t.destinationState < 0 || t.destinationState >= static_cast<int>(layer.states.size()))
        Fail(where, "leads to no state of the layer");
    // A transition with neither would have nothing to wait for.
    if (t.conditions.empty() && !t.hasExitTime) Fail(where, "needs a condition or an exit time");
    // Written as a negated >= so that NaN is refused too; "duration < 0" would let it through. The
    // exit time below is tested the same way, but only when it is in use.
    if (!(t.duration >= 0)) Fail(where, "duration must be 0 or more");
    if (t.hasExitTime && !(t.exitTime >= 0)) Fail(where, "exit time must be 0 or more");
    for (const auto& c : t.conditions) {
        if (c.parameter < 0 || c.parameter >= static_cast<int>(params.size()))
            Fail(where, "a condition names no parameter of the controller");
        // The index is in range here because Fail does not return.
        const auto& p = params[static_cast<size_t>(c.parameter)];
        // Starts false so that a mode outside the enumerators is refused as well.
        bool ok = false;
        switch (c.mode) {
            case CM::If:
                ok = p.type == PT::Bool || p.type == PT::Trigger;
                break;
            // Triggers are left out: a transition can wait for a trigger to be set, but not for it
            // to be unset.
            case CM::IfNot:
                ok = p.type == PT::Bool;
                break;
            case CM::Greater:
            case CM::Less:
                ok = p.type == PT::Int || p.type == PT::Float;
                break;
            // Floats are refused for exact comparison. Mode "Equals" on a Float parameter such as
            // "mult" parses without complaint and fails here.
            case CM::Equals:
            case CM::NotEqual:
                ok = p.type == PT::Int;
                break;
        }
        if (!ok)
            Fail(where, "a condition's mode does not fit the " + std::string(ToString(p.type)) +
                            " parameter '" + p.name + "'");
    }
}

}  // namespace

AnimatorController::AnimatorController(std::string name,
                                       std::vector<AnimatorControllerParameter> parameters,
                                       std::vector<AnimatorControllerLayer> layers,
                                       std::vector<AnimationClipPtr> clips)
    : name_(std::move(name)),
      parameters_(std::move(parameters)),
      layers_(std::move(layers)),
      clips_(std::move(clips)) {
    // Uses the member, since the argument of the same purpose has been moved from.
    const std::string where = "animator controller '" + name_ + "'";
    std::unordered_set<std::string> seen;
    for (auto& p : parameters_) {
        if (p.name.empty()) Fail(where, "a parameter has no name");
        if (!seen.insert(p.name).second)
            Fail(where, "parameter '" + p.name + "' is declared twice");
        // Overwrites whatever hash the caller supplied, so name and hash can't disagree.
        p.nameHash = StringToHash(p.name);
    }
    if (layers_.empty()) Fail(where, "has no layer");
    // Reused for layer names; without the clear, a layer could not share its name with a
    // parameter.
    seen.clear();
    for (auto& layer : layers_) {
        const std::string lw = where + " layer '" + layer.name + "'";
        if (!seen.insert(layer.name).second)
            Fail(where, "layer '" + layer.name + "' is declared twice");
        if (layer.states.empty()) Fail(lw, "has no state");
        if (layer.defaultState < 0 || layer.defaultState >= static_cast<int>(layer.states.size()))
            Fail(lw, "its default state is not one of its states");
        // One set per layer: two layers may each have an "idle", told apart by the full-path hash.
        std::unordered_set<std::string> states;
        for (auto& s : layer.states) {
            const std::string sw = lw + " state '" + s.name + "'";
            if (s.name.empty()) Fail(lw, "a state has no name");
            if (!states.insert(s.name).second) Fail(lw, "state '" + s.name + "' is declared twice");
            s.nameHash = StringToHash(s.name);
            s.fullPathHash = StringToHash(layer.name + "." + s.name);
            // An untagged state gets the hash of the empty string, not 0.
            s.tagHash = StringToHash(s.tag);
            // Any negative index means no speed parameter. The upper bound is tested first and the
            // sign second, so the subscript is evaluated only for a valid index.
            if (s.speedParameter >= static_cast<int>(parameters_.size()) ||
                (s.speedParameter >= 0 &&
                 parameters_[static_cast<size_t>(s.speedParameter)].type != PT::Float))
                Fail(sw, "its speed parameter must be a float parameter of the controller");
            for (size_t i = 0; i < s.transitions.size(); ++i)
                CheckTransition(s.transitions[i], layer, parameters_,
                                sw + " transition " + std::to_string(i));
        }
        for (size_t i = 0; i < layer.anyStateTransitions.size(); ++i)
            CheckTransition(layer.anyStateTransitions[i], layer, parameters_,
                            lw + " any-state transition " + std::to_string(i));
    }
    // FindClip dereferences each entry without a test, so nulls must stop here. A state's motion,
    // by contrast, may be null.
    for (const auto& c : clips_)
        if (!c) Fail(where, "has a null clip");
}

int AnimatorController::FindParameter(std::string_view n) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == n) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameterByHash(int hash) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].nameHash == hash) return static_cast<int>(i);
    return -1;
}

// Clip names may repeat, since a state can carry its own clip object with a name already in the
// list; the earliest entry wins.
AnimationClipPtr AnimatorController::FindClip(std::string_view n) const {
    for (const auto& c : clips_)
        if (c->name() == n) return c;
    return nullptr;
}

namespace {

// Matching is case-sensitive: "float" is refused. Fail must not return, as there is no value to
// give back after it; the same holds for ParseConditionMode.
PT ParseParameterType(const std::string& s, const std::string& where) {
    if (s == "Float") return PT::Float;
    if (s == "Int") return PT::Int;
    if (s == "Bool") return PT::Bool;
    if (s == "Trigger") return PT::Trigger;
    Fail(where, "type '" + s + "' is not Float, Int, Bool or Trigger");
}

CM ParseConditionMode(const std::string& s, const std::string& where) {
    if (s == "If") return CM::If;
    if (s == "IfNot") return CM::IfNot;
    if (s == "Greater") return CM::Greater;
    if (s == "Less") return CM::Less;
    if (s == "Equals") return CM::Equals;
    if (s == "NotEqual") return CM::NotEqual;
    Fail(where, "mode '" + s + "' is not If, IfNot, Greater, Less, Equals or NotEqual");
}

// Working state of one FromJson call. Fill `where`, the parameters and the clips before calling
// Layer, which resolves names against them. An entry of "clips" goes into both clip lists, while a
// clip object inside a state goes only into `clips`, so other states can't refer to it by name.
struct Builder {
    std::string where;
    std::vector<AnimatorControllerParameter> params;
    std::vector<AnimationClipPtr> clips;
    std::vector<AnimationClipPtr> named;  // the "clips" entries, which states refer to

    int ParamIndex(const std::string& name, const std::string& at) const {
        for (size_t i = 0; i < params.size(); ++i)
            if (params[i].name == name) return static_cast<int>(i);
        Fail(at, "parameter '" + name + "' is not declared");
    }

    // The parameter is resolved before the mode because its type decides whether the mode may be
    // omitted. {"parameter": "show"} on a trigger becomes If, whereas an Int such as "level" must
    // state its mode. Whether a given mode fits the type is left to CheckTransition.
    AnimatorCondition Condition(const Json& j, const std::string& at) const {
        AnimatorCondition c;
        std::string param = detail::RequireString(j, "parameter", at);
        c.parameter = ParamIndex(param, at);
        auto type = params[static_cast<size_t>(c.parameter)].type;
        if (detail::Member(j, "mode", at)) {
            c.mode = ParseConditionMode(detail::RequireString(j, "mode", at), at);
        } else if (type == PT::Bool || type == PT::Trigger) {
            c.mode = CM::If;
        } else {
            Fail(at, "needs a \"mode\" for the " + std::string(ToString(type)) + " parameter '" +
                         param + "'");
        }
        c.threshold = static_cast<float>(detail::OptNumber(j, "threshold", at, 0));
        return c;
    }

    // Takes the raw "states" array because the layer's own vector is still being filled: while
    // "idle" (0) is parsed, its target "show" (1) has not been built yet. The JSON index is valid
    // as a state index because Layer appends exactly one state per element, in order.
    AnimatorStateTransition Transition(const Json& j, const Json& states,
                                       const std::string& at) const {
        AnimatorStateTransition t;
        std::string to = detail::RequireString(j, "to", at);
        // The is_object test guards value(), which throws on other JSON types. Only the short name
        // matches here, not "<layer>.<state>".
        for (size_t i = 0; i < states.size(); ++i)
            if (states[i].is_object() && states[i].value("name", std::string()) == to)
                t.destinationState = static_cast<int>(i);
        if (t.destinationState < 0)
            Fail(at, "leads to '" + to + "', which is no state of the layer");
        // Giving "exitTime" turns waiting on unless "hasExitTime" says otherwise. {"to": "idle",
        // "exitTime": 1, "duration": 0.1} waits for the end of the state; with only conditions,
        // hasExitTime is false and the default exitTime of 1 is unused.
        t.hasExitTime =
            detail::OptBool(j, "hasExitTime", at, detail::Member(j, "exitTime", at) != nullptr);
        t.exitTime = static_cast<float>(detail::OptNumber(j, "exitTime", at, 1));
        t.hasFixedDuration = detail::OptBool(j, "fixedDuration", at, true);
        t.duration = static_cast<float>(detail::OptNumber(j, "duration", at, 0));
        t.offset = static_cast<float>(detail::OptNumber(j, "offset", at, 0));
        t.canTransitionToSelf = detail::OptBool(j, "canTransitionToSelf", at, true);
        if (detail::Member(j, "conditions", at)) {
            const auto& list = detail::RequireArray(j, "conditions", at);
            for (size_t i = 0; i < list.size(); ++i)
                t.conditions.push_back(Condition(list[i], at + " condition " + std::to_string(i)));
        }
        return t;
    }

    // A name returns the shared clip from "clips", so several states can hold the same object; a
    // clip object creates a new one. Without "clip" the state has a null motion.
    AnimationClipPtr StateClip(const Json& j, const std::string& at) {
        const Json* clip = detail::Member(j, "clip", at);
        if (!clip) return nullptr;
        if (clip->is_string()) {
            const auto& name = clip->get_ref<const std::string&>();
            for (const auto& c : named)
                if (c->name() == name) return c;
            Fail(at, "clip '" + name + "' is not among the controller's clips");
        }
        if (!clip->is_object()) Fail(at, "\"clip\" must be a clip name or a clip object");
        // Caught and raised again through Fail so that the message also says which state holds the
        // faulty clip.
        try {
            auto c = std::make_shared<const AnimationClip>(AnimationClip::FromJson(*clip));
            // Keeps the clip visible in animationClips(), after all entries of "clips", which were
            // parsed earlier.
            clips.push_back(c);
            return c;
        } catch (const std::invalid_argument& e) {
            Fail(at, e.what());
        }
    }

    // `hasName`: the layer object carries its own name (not so for the one-layer form).
    AnimatorControllerLayer Layer(const Json& j, const std::string& defaultName, bool hasName) {
        AnimatorControllerLayer layer;
        // In the one-layer form `j` is the whole controller, whose "name" (say "panel") must not
        // become the layer's name, as that would change each full path and its hash.
        layer.name = hasName ? detail::OptString(j, "name", where, defaultName) : defaultName;
        const std::string lw = where + " layer '" + layer.name + "'";
        const Json& states = detail::RequireArray(j, "states", lw);
        for (size_t i = 0; i < states.size(); ++i) {
            const Json& s = states[i];
            AnimatorState state;
            state.name = detail::RequireString(s, "name", lw + " state " + std::to_string(i));
            const std::string sw = lw + " state '" + state.name + "'";
            state.motion = StateClip(s, sw);
            state.speed = static_cast<float>(detail::OptNumber(s, "speed", sw, 1));
            state.tag = detail::OptString(s, "tag", sw);
            if (detail::Member(s, "speedParameter", sw))
                state.speedParameter =
                    ParamIndex(detail::RequireString(s, "speedParameter", sw), sw);
            if (detail::Member(s, "transitions", sw)) {
                const auto& list = detail::RequireArray(s, "transitions", sw);
                for (size_t k = 0; k < list.size(); ++k)
                    state.transitions.push_back(
                        Transition(list[k], states, sw + " transition " + std::to_string(k)));
            }
            layer.states.push_back(std::move(state));
        }
        // Resolved after the loop because FindState needs the finished states; it also accepts
        // "<layer>.<state>". If left out, the default stays at index 0, the first state.
        if (detail::Member(j, "defaultState", lw)) {
            std::string def = detail::RequireString(j, "defaultState", lw);
            layer.defaultState = layer.FindState(def);
            if (layer.defaultState < 0)
                Fail(lw, "default state '" + def + "' is not one of its states");
        }
        if (detail::Member(j, "anyState", lw)) {
            const auto& list = detail::RequireArray(j, "anyState", lw);
            for (size_t k = 0; k < list.size(); ++k)
                layer.anyStateTransitions.push_back(
                    Transition(list[k], states, lw + " any-state transition " + std::to_string(k)));
        }
        return layer;
    }
};

}  // namespace

std::shared_ptr<const AnimatorController> AnimatorController::FromJson(const nlohmann::json& j,
                                                                       std::string name) {
    Builder b;
    b.where = "animator controller";
    if (!j.is_object()) Fail(b.where, "expects an object, got " + std::string(j.type_name()));
    // A name in the JSON wins over the argument, which serves only as the fallback.
    name = detail::OptString(j, "name", b.where, name);
    b.where = "animator controller '" + name + "'";
    if (detail::Member(j, "parameters", b.where)) {
        const auto& list = detail::RequireArray(j, "parameters", b.where);
        for (size_t i = 0; i < list.size(); ++i) {
            std::string at = b.where + " parameter " + std::to_string(i);
            AnimatorControllerParameter p;
            p.name = detail::RequireString(list[i], "name", at);
            // Once the name is known, messages quote it instead of the position.
            at = b.where + " parameter '" + p.name + "'";
            p.type = ParseParameterType(detail::RequireString(list[i], "type", at), at);
            // "default" is read according to the type, so an Int and a Float fill different
            // fields. For a trigger it is not read at all.
            switch (p.type) {
                case PT::Float:
                    p.defaultFloat =
                        static_cast<float>(detail::OptNumber(list[i], "default", at, 0));
                    break;
                case PT::Int:
                    p.defaultInt = detail::OptInt(list[i], "default", at, 0);
                    break;
                case PT::Bool:
                    p.defaultBool = detail::OptBool(list[i], "default", at, false);
                    break;
                case PT::Trigger:
                    break;
            }
            b.params.push_back(std::move(p));
        }
    }
    if (detail::Member(j, "clips", b.where)) {
        const auto& list = detail::RequireArray(j, "clips", b.where);
        for (size_t i = 0; i < list.size(); ++i) {
            AnimationClipPtr c;
            try {
                c = std::make_shared<const AnimationClip>(AnimationClip::FromJson(list[i]));
            } catch (const std::invalid_argument& e) {
                Fail(b.where, e.what());
            }
            // Repeated names are refused here because states refer to these clips by name; the
            // constructor does not check clip names.
            for (const auto& other : b.named)
                if (other->name() == c->name())
                    Fail(b.where, "clip '" + c->name() + "' is declared twice");
            b.named.push_back(c);
            b.clips.push_back(c);
        }
    }
    std::vector<AnimatorControllerLayer> layers;
    // When "layers" is present, "states", "defaultState" and "anyState" at the top are not read.
    // Unnamed layers become "Base Layer", "Layer 1", "Layer 2" and so on.
    if (detail::Member(j, "layers", b.where)) {
        const auto& list = detail::RequireArray(j, "layers", b.where);
        for (size_t i = 0; i < list.size(); ++i)
            layers.push_back(
                b.Layer(list[i], i == 0 ? "Base Layer" : "Layer " + std::to_string(i), true));
    } else {
        layers.push_back(b.Layer(j, "Base Layer", false));
    }
    // Hashes and the remaining graph checks come from the constructor, so this call can still
    // throw, for instance on duplicate state names.
    return std::make_shared<const AnimatorController>(std::move(name), std::move(b.params),
                                                      std::move(layers), std::move(b.clips));
}

std::shared_ptr<const AnimatorController> AnimatorController::LoadFile(
    const std::filesystem::path& path) {
    // Stays outside the try block, so a reading error leaves as it was thrown, without a second
    // prefix.
    Json j = detail::ReadJsonFile(path);
    try {
        return FromJson(j, detail::AssetNameOf(path, ".controller.json"));
    } catch (const std::invalid_argument& e) {
        // std::invalid_argument derives from std::logic_error, so without this conversion a caller
        // catching std::runtime_error would miss a malformed controller.
        throw std::runtime_error(path.string() + ": " + e.what());
    }
}

}  // namespace eng::anim
