#pragma once
// How to make a Runtime: the clock, the data folders and the application facts.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/runtime/clock.h"

namespace eng {

struct RuntimeOptions {
    // Null: a RealClock.
    std::shared_ptr<Clock> clock;
    // Created when set and missing. An empty temporaryCachePath means <persistent>/cache.
    std::filesystem::path persistentDataPath;
    std::filesystem::path temporaryCachePath;
    std::filesystem::path streamingAssetsPath;
    std::filesystem::path resourcesPath;
    std::string version = "0.0.0";
    std::string identifier = "com.example.app";
    std::string productName = "app";
    std::string platform = "Linux";
    float fixedDeltaTime = 0.02f;
    // Fixed steps a frame runs at most; the rest of a long frame is dropped.
    int maxFixedStepsPerFrame = 8;
    float maximumDeltaTime = 1.0f / 3.0f;
    // Frames taken as already run: lets a test start a run deep into its frame numbers.
    std::int64_t framesBefore = 0;
};

}  // namespace eng
