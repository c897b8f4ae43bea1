/*
 * Holds the run's facts, copied from the options at construction, and turns quit, pause and focus
 * requests into notifications sent only on a change.
 */
#include "platform/runtime/application.h"

#include "platform/core/world.h"
#include "platform/runtime/runtime_options.h"

namespace eng {

Application::Application(World& world, const RuntimeOptions& options)
    : world_(&world),
      persistentDataPath_(options.persistentDataPath),
      streamingAssetsPath_(options.streamingAssetsPath),
      temporaryCachePath_(options.temporaryCachePath),
      resourcesPath_(options.resourcesPath),
      version_(options.version),
      identifier_(options.identifier),
      productName_(options.productName),
      platform_(options.platform) {
    // Only an empty cache path is derived: with persistent path /data it becomes /data/cache; with
    // both empty it stays empty.
    if (temporaryCachePath_.empty() && !persistentDataPath_.empty())
        temporaryCachePath_ = persistentDataPath_ / "cache";
}

void Application::Quit(int exitCode) {
    if (quitRequested_) return;
    // Set before the event, so a handler that calls Quit again returns at once and the first exit
    // code stands.
    quitRequested_ = true;
    exitCode_ = exitCode;
    quittingEvent_.Invoke();
}

void Application::SetPaused(bool paused) {
    if (paused_ == paused) return;
    // Stored before the broadcast, so behaviours and subscribers that ask isPaused() see the new
    // state.
    paused_ = paused;
    world_->BroadcastApplicationPause(paused);
    pauseChanged_.Invoke(paused);
}

void Application::SetFocus(bool focused) {
    if (focused_ == focused) return;
    focused_ = focused;
    world_->BroadcastApplicationFocus(focused);
    focusChanged_.Invoke(focused);
}

}  // namespace eng
