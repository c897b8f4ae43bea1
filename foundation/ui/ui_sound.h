#pragma once
// UiSound: where the screens' own sounds (dialog open and close, button clicks) go: the
// run's SoundPlayer once one is given, nowhere before. Per Runtime; frame-loop only.
#include <string_view>

namespace Brevik::Core {

class SoundPlayer;

class UiSound {
  public:
    static constexpr int kChannel = 100;
    // The player must outlive the run or be unset first; null unsets.
    static void SetPlayer(SoundPlayer* player);
    static SoundPlayer* Player();
    // Unsets the player if it is this one; safe while the run is being torn down.
    static void Release(SoundPlayer* player);
    // An effect on channel 100, not looped, from the built-in source.
    static void Play(std::string_view clip);
};

}  // namespace Brevik::Core
