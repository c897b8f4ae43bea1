#pragma once
// ScreenHooks: the screens that the foundation's widgets and helpers open but that live on
// higher floors (the shop, the options). The composition root installs them when the game
// context of a run is made (one set per Runtime); a hook not installed logs and does nothing.
#include <functional>
#include <utility>

namespace Brevik::Core {

// The currency a store opens on (the shop's own focus, in the same order).
enum class StoreFocus { NONE = 0, COIN = 1, GEM = 2 };

class ScreenHooks {
  public:
    struct Hooks {
        std::function<void(StoreFocus)> openStore;
        std::function<void()> openOptions;
    };

    // The run's hooks (Runtime::Current()).
    static ScreenHooks& Current();

    void Install(Hooks hooks) { hooks_ = std::move(hooks); }
    bool IsInstalled() const { return hooks_.openStore && hooks_.openOptions; }

    void OpenStore(StoreFocus focus) const;
    void OpenOptions() const;

  private:
    Hooks hooks_;
};

}  // namespace Brevik::Core
