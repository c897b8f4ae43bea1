/*
 * Gives service tests a Runtime that moves only when they call Tick, with its data in a temporary
 * folder removed at the end. Tests that need several runs, or a Runtime that ends early, use the
 * folder and the options on their own.
 */
#pragma once
// A Runtime on a manual clock with a fresh data folder, and its Services.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/runtime/clock.h"
#include "platform/runtime/runtime.h"
#include "platform/services/services.h"

namespace eng::services::test {

class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "brevik-services-XXXXXX").string();
        // mkdtemp writes the unique name over the X characters in pattern, so the string is the
        // real path only after this call.
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        // Gives the owner access back first, in case a test took it away. Errors go into ec
        // because a destructor must not throw.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would remove the same folder a second time.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

inline constexpr float kFrame = 1.0f / 64;  // exact in binary, so seconds add up exactly

inline RuntimeOptions OptionsFor(const std::filesystem::path& data,
                                 std::shared_ptr<ManualClock> clock) {
    RuntimeOptions options;
    options.clock = std::move(clock);
    options.persistentDataPath = data;
    options.version = "1.2.3";
    return options;
}

class ServicesTest : public ::testing::Test {
  protected:
    ServicesTest() : runtime_(OptionsFor(folder_.path() / "data", clock_)) {}

    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime_.Tick(kFrame);
    }
    int frame() const { return runtime_.time().frameCount(); }
    Services& services() { return Services::Of(runtime_); }

    // The order matters: runtime_ is built from the folder and the clock, so it comes last, and it
    // is destroyed first, before its folder is removed.
    ScratchFolder folder_;
    std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>();
    Runtime runtime_;
};

}  // namespace eng::services::test
