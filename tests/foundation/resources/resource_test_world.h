#pragma once
// A Runtime over a scratch resource root, stepped with a fixed frame time, for the tests
// of the resource manager, the pools, the asset cache and the sound player.
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "platform/runtime/clock.h"
#include "platform/runtime/runtime.h"

namespace Brevik::testing {

class ScratchFolder {
  public:
    ScratchFolder() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("brevik-res-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Writes <root>/<relative> (folders made as needed).
    void Write(const std::string& relative, const std::string& text) const {
        const auto file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
    }
    void Remove(const std::string& relative) const {
        std::error_code ec;
        std::filesystem::remove(path_ / relative, ec);
    }

  private:
    std::filesystem::path path_;
};

inline eng::RuntimeOptions OptionsFor(const std::filesystem::path& resources,
                                      std::shared_ptr<eng::ManualClock> clock) {
    eng::RuntimeOptions o;
    o.clock = std::move(clock);
    o.resourcesPath = resources;
    return o;
}

// An effect template: a root with one child, placed off the origin so a reused instance
// shows whether it got its pose back.
inline std::string EffectTemplate(const std::string& name) {
    return R"({"name": ")" + name +
           R"(", "transform": {"position": [1, 2, 0]}, "children": [{"name": "glow"}]})";
}

}  // namespace Brevik::testing
