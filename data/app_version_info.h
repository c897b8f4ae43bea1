#pragma once
// The app's version: its number (compared with the least version a gift asks for) and its
// version text (the platform's, "0.0.0" without a running game).
#include <string>

namespace Brevik {

struct AppVersionInfo {
    static constexpr int kVersionNumber = 0;
    static std::string VersionText();
};

}  // namespace Brevik
