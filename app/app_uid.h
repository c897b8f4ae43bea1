#pragma once
// AppUid: the installation's identity, one text made once on the device (a random GUID,
// lower-case "8-4-4-4-12" hex) and kept in the device's save file under the entry "au2";
// cached for the run after the first Get or a Set. It keys the player's cloud nodes, so a
// text set from outside (account continuation) must be usable as one node name.
// Failures: a stored empty text, or one that cannot be read, is reported (an error naming
// "au2") and thrown, never replaced; a failed write is passed on. Frame-loop only.
#include <string>
#include <string_view>

namespace Brevik {

class AppUid {
  public:
    static constexpr const char* kStoreName = "SaveFile";
    static constexpr const char* kEntry = "au2";
    static constexpr std::size_t kMaxLength = 128;
    // The operator's uid, never a device's.
    static constexpr const char* kReserved = "gm";

    static std::string Get();
    // std::invalid_argument for an empty text, one over kMaxLength bytes, one with a path
    // character (/ . # $ [ ]) or a control character, or kReserved; nothing is cached or
    // written.
    static void Set(std::string_view id);
    // Whether Set accepts the text.
    static bool IsValid(std::string_view id);
    // A new random id text.
    static std::string Generate();
};

}  // namespace Brevik
