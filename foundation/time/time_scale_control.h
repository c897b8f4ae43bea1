#pragma once
// TimeScaleControl: the one owner of the engine's time scale. It keeps a base scale and
// named requests and sets the engine's scale to the smallest of them, so two owners that
// both stop time do not undo each other: a request stays until its owner removes it.
// Requests below 1 are refused while a scene change runs (the scene mover installs the
// probe that tells), and the mover drops every request when a change begins
// (ClearRequests), so nothing of the old scene can freeze the new one.
// Static API over per-run state: each Runtime starts with base 1 and no requests.
// Frame-loop only; every call needs a Runtime on the thread (std::logic_error otherwise).
#include <functional>
#include <string>
#include <string_view>

namespace Brevik::Util {

class TimeScaleControl {
  public:
    // Adds the request or replaces its scale, then applies. Ignored when the scale is
    // below 1 while a scene change runs.
    static void SetRequest(std::string_view name, float scale);
    // Removes the request and applies; a name without a request changes nothing.
    static void RemoveRequest(std::string_view name);
    // Drops every request; the engine's scale goes back to the base scale. The scene
    // mover calls this when a change begins.
    static void ClearRequests();
    // Drops every request and sets the engine's scale to `scale`; the base stays.
    static void ResetTo(float scale);
    // The new base applies at once when there is no request, else at the next change of
    // the requests or ClearRequests.
    static void SetBaseScale(float scale);

    static float GetTimeScale();
    static float BaseScale();
    static bool HasRequest(std::string_view name);

    // Whether a scene change runs; installed by the scene mover (none: never).
    using SceneChangeProbe = std::function<bool()>;
    static void SetSceneChangeProbe(SceneChangeProbe probe);

  private:
    static void Apply();
};

}  // namespace Brevik::Util
