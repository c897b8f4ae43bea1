#pragma once
// What the start-up benchmarks share: the built package, the resources, a scratch data
// folder per process and a runtime on a manual clock over it.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/runtime/clock.h"
#include "platform/runtime/runtime.h"

namespace bench_boot {

inline const std::filesystem::path kPackage =
    std::filesystem::path(BREVIK_BINARY_DIR) / "StreamingAssets";
inline const std::filesystem::path kResources =
    std::filesystem::path(BREVIK_SOURCE_DIR) / "assets" / "Resources";

inline std::filesystem::path Scratch(const std::string& bench, const std::string& name) {
    return std::filesystem::temp_directory_path() /
           ("bench-" + bench + "-" + name + "-" + std::to_string(::getpid()));
}

inline std::unique_ptr<eng::Runtime> MakeRuntime(const std::filesystem::path& persistent) {
    eng::RuntimeOptions options;
    options.persistentDataPath = persistent;
    options.streamingAssetsPath = kPackage;
    options.resourcesPath = kResources;
    options.clock = std::make_shared<eng::ManualClock>();
    return std::make_unique<eng::Runtime>(options);
}

}  // namespace bench_boot
