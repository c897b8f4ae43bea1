// The network loading overlay: a Hide with nothing shown, and the show scope.
#include "app/network_loading_indicator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/runtime/clock.h"
#include "platform/runtime/runtime.h"

namespace Brevik {
namespace {

std::unique_ptr<eng::Runtime> MakeRun() {
    eng::RuntimeOptions options;
    options.resourcesPath = std::filesystem::path(BREVIK_SOURCE_DIR) / "assets" / "Resources";
    options.clock = std::make_shared<eng::ManualClock>();
    return std::make_unique<eng::Runtime>(options);
}

TEST(NetworkLoadingIndicator, HideWithNothingShownDoesNothingAndTheScopeHidesAtItsEnd) {
    auto run = MakeRun();
    NetworkLoadingIndicator overlay;
    EXPECT_NO_THROW(overlay.Hide()) << "a clean-up before any show goes on";
    EXPECT_FALSE(overlay.IsShowing());
    {
        auto lock = overlay.Lock();
        EXPECT_TRUE(overlay.IsShowing());
        overlay.Hide();  // hidden early by someone else: the scope's end is harmless
        EXPECT_FALSE(overlay.IsShowing());
    }
    {
        auto lock = overlay.Lock();
        EXPECT_TRUE(overlay.IsShowing());
    }
    EXPECT_FALSE(overlay.IsShowing());
}

}  // namespace
}  // namespace Brevik
