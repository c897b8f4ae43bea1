#pragma once
// GoAppWatcher: the app's last recorded action (crash reports read it) and the stream of
// app pauses. One per run (a Runtime service).
#include <string>
#include <string_view>

#include "platform/rx/subject.h"

namespace Brevik {

class GoAppWatcher {
  public:
    static GoAppWatcher& Current();

    // Keeps the text as the app's last recorded action.
    static void Log(std::string_view action);
    const std::string& LastAction() const { return lastAction_; }

    // One value each time the app goes to the background.
    eng::rx::Observable<bool> OnAppPause() const { return pause_; }
    void NotifyPause(bool paused) { pause_.OnNext(paused); }

  private:
    std::string lastAction_;
    eng::rx::Subject<bool> pause_;
};

}  // namespace Brevik
