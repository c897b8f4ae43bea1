/*
 * Keeps the base scale, the named requests and the scene probe in one record per Runtime and
 * writes the resulting scale to the engine's time. Adding or removing a request recomputes the
 * minimum over all that remain; the clearing calls write the scale directly, as there is nothing
 * left to compare. Reading the scale asks the engine, not the record.
 */
#include "foundation/time/time_scale_control.h"

#include <map>
#include <stdexcept>
#include <utility>

#include "platform/runtime/runtime.h"

namespace Brevik::Util {

namespace {

struct TimeScaleState {
    float baseScale = 1.0f;
    // The transparent comparison lets a string_view be looked up without building a string.
    std::map<std::string, float, std::less<>> requests;
    TimeScaleControl::SceneChangeProbe sceneChanging;
};

eng::Runtime& CurrentRuntime() {
    eng::Runtime* runtime = eng::Runtime::Current();
    if (runtime == nullptr) throw std::logic_error("TimeScaleControl needs a running Runtime");
    return *runtime;
}

TimeScaleState& State() {
    return CurrentRuntime().Service<TimeScaleState>();
}

}  // namespace

void TimeScaleControl::SetRequest(std::string_view name, float scale) {
    TimeScaleState& state = State();
    // A refused call changes nothing, so an earlier request of the same name keeps its old scale.
    if (scale < 1.0f && state.sceneChanging && state.sceneChanging()) return;
    auto it = state.requests.find(name);
    if (it == state.requests.end()) {
        state.requests.emplace(std::string(name), scale);
    } else {
        it->second = scale;
    }
    Apply();
}

void TimeScaleControl::RemoveRequest(std::string_view name) {
    TimeScaleState& state = State();
    auto it = state.requests.find(name);
    if (it == state.requests.end()) return;
    state.requests.erase(it);
    Apply();
}

void TimeScaleControl::ClearRequests() {
    TimeScaleState& state = State();
    state.requests.clear();
    CurrentRuntime().time().SetTimeScale(state.baseScale);
}

void TimeScaleControl::ResetTo(float scale) {
    State().requests.clear();
    // Lasts until the next write: with base 1, after ResetTo(0.5) a new request of 0.8 gives 0.8,
    // because Apply starts from the base.
    CurrentRuntime().time().SetTimeScale(scale);
}

void TimeScaleControl::SetBaseScale(float scale) {
    TimeScaleState& state = State();
    state.baseScale = scale;
    if (state.requests.empty()) CurrentRuntime().time().SetTimeScale(scale);
}

float TimeScaleControl::GetTimeScale() {
    return CurrentRuntime().time().timeScale();
}

float TimeScaleControl::BaseScale() {
    return State().baseScale;
}

bool TimeScaleControl::HasRequest(std::string_view name) {
    const TimeScaleState& state = State();
    return state.requests.find(name) != state.requests.end();
}

void TimeScaleControl::SetSceneChangeProbe(SceneChangeProbe probe) {
    State().sceneChanging = std::move(probe);
}

void TimeScaleControl::Apply() {
    const TimeScaleState& state = State();
    // Starting from the base means that a request above it has no effect. Base 1 with requests
    // 0.5, 0 and 2 gives 0; once the 0 is removed, 0.5.
    float scale = state.baseScale;
    for (const auto& [name, requested] : state.requests) {
        if (requested < scale) scale = requested;
    }
    CurrentRuntime().time().SetTimeScale(scale);
}

}  // namespace Brevik::Util
